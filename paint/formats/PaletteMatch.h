// PaletteMatch: true colours brought to the nearest colour number of a palette, for files that
// store RGB (REXPaint's .xp) read into a grid, whose cells hold colour numbers.
//
// A palette is a list of colours as 0xRRGGBB, its index the colour number; only the first 256
// entries count, as a cell's colour is one byte. Nearest means the smallest sum of squared
// differences of red, green and blue; of equally near entries the lowest number wins.
#pragma once

#include <cstdint>
#include <vector>

// The colour number nearest to rgb; -1 for an empty palette.
int NearestPaletteColour(uint32_t rgb, const std::vector<uint32_t>& palette);

// The same among the colours a grid paints: never 255 (no colour) nor `transparentcolor`, so a
// visible colour read from a file stays visible. -1 when the palette has no such colour.
int NearestPaintedColour(uint32_t rgb, const std::vector<uint32_t>& palette, int transparentcolor);
