// BoxLines: lines drawn with the tileset's box-drawing glyphs (code page 437), single or double,
// whose corners, T-joins and crossings choose themselves from the cells around them.
//
// A box glyph is read as four arms (up, right, down, left), each absent, single or double.
// Code page 437 has a glyph for every set of arms in which the two horizontal arms share a
// stroke and the two vertical arms share one, so a cell's glyph follows from which arms it has
// and the stroke of each direction.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Geometry.h"

class tilemap;
struct Ink;

enum Side { kUp, kRight, kDown, kLeft };
// Stroke per side: 0 no arm, 1 single, 2 double.
using Arms = std::array<int, 4>;

// The arms of a box glyph; false for any other glyph.
bool ArmsOf(uint8_t glyph, Arms& arms);
// The glyph for a set of arms. Mixed strokes on one axis take the stroke of its first arm (up,
// right); a lone arm becomes the straight line of its axis; no arms give a single horizontal
// line.
uint8_t GlyphFor(const Arms& arms);

// Draws a box-line rectangle with corners a and b (a line when it is one cell wide or tall)
// with `stroke` 1 or 2: its cells get box glyphs (and the ink's colours where those apply), it
// joins the box lines it meets, and the box glyphs beside it grow arms towards it.
void DrawBoxLines(tilemap& grid, Cell a, Cell b, int stroke, const Ink& ink);
