// tparticle: a short-lived overlay on one cell of a grid. While visible it replaces the glyph
// and colours of the cell under it (255 keeps the cell's own component); it never changes the
// grid's cells. Drawing moves and ages it; see tilemap::Draw.
#pragma once

#include <cstdint>

class tparticle {
 public:
  float x = 0;            // column position in cells of the grid
  float y = 0;            // row position in cells
  float xv = 0;           // added to x at every draw that ages the particle
  float yv = 0;           // added to y likewise
  int32_t blinkrate = 0;  // 0: always visible; else the length in draws of one blink period
  int32_t life = 0;       // remaining draws; negative: endless
  uint8_t char_ = 0;      // glyph shown; 255 leaves the cell's glyph
  uint8_t color = 0;      // foreground shown; 255 leaves the cell's foreground
  uint8_t bgcolor = 0;    // background shown; 255 leaves the cell's background
};
