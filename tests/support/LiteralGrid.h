// LiteralGrid: grid operations taken literally, one cell at a time through SetTile and
// GrabTile, as references for the engine's block-at-a-time versions. Unit tests and fuzz
// targets compare the engine against these on the same inputs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

class tilemap;

// InsertString: one character at a time. "@" toggles a colour code when colorcodes is on;
// character 255 goes to column x of the next row when newlines is on; every other character
// is written with its low 8 bits as glyph until a cell is outside the grid.
void LiteralInsertString(tilemap& map, int x, int y, const String& text, uint8_t fg, uint8_t bg,
                         int colorcodes, int force, int newlines);

// FloodFill: a queue of cells, neighbours dx outer and dy inner, a cell matching when it equals
// the seed at the moment it is considered, painting through SetTile. Returns the writes.
// `match` names the components compared with the seed (1 glyph, 2 foreground, 4 background).
int LiteralFill(tilemap& src, tilemap& dst, int x, int y, uint8_t ch, uint8_t fg, uint8_t bg,
                int diagonal, int paintall, int force, int match = 7);

// CopyRect: through a temporary grid when the rectangles overlap or touch within one grid,
// else cell by cell (columns outer) with the last read values carried over.
void LiteralCopyRect(const std::shared_ptr<tilemap>& src, int sx, int sy, int w, int h,
                     const std::shared_ptr<tilemap>& dst, int dx, int dy, int force);

// The cell-map checksum, one byte at a time: a = ((a + t) mod 65535) * 2 and b = -|b - t|,
// all arithmetic wrapping around in 32 bits; the result is a - b.
int32_t LiteralChecksum(const std::vector<uint8_t>& bytes);
