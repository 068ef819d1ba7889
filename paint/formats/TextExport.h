// TextExport: a grid as plain UTF-8 text, each glyph as the code page 437 character the
// tileset draws for it. Colours are left out.
#pragma once

#include <cstdint>
#include <string>

class tilemap;

// The Unicode character of code page 437 code `glyph`: the control range 1..31 and 127 as
// their pictures (smiley, hearts, arrows, house), 0 as a space, 255 as a no-break space.
char32_t Cp437Character(uint8_t glyph);

// Every row of the grid, top to bottom, its glyphs as UTF-8 and a "\n" after each row.
std::string GridToUtf8Text(const tilemap& grid);
