// The cell painter's fast rows against the rule pixel by pixel, on random texel rows (lit texels
// of any colour, white ones, unlit ones), every colour value in both layers, holes of any
// colour and every row width up to two and a half SIMD steps.
#include "engine/grid/canvas/CellPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A texel row as GlyphSheet keeps it: lit texels with alpha 255, unlit ones all zero; `white`
// makes every lit texel white.
std::vector<uint8_t> RandomTexels(std::mt19937& random, int width, bool white) {
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4, 0);
  for (int x = 0; x < width; ++x) {
    if (random() % 3 == 0) continue;
    for (int k = 0; k < 3; ++k) row[4 * x + k] = white ? 255 : static_cast<uint8_t>(random());
    row[4 * x + 3] = 255;
  }
  return row;
}

TEST(CellPainter, FastRowIsThePlainRule) {
  std::mt19937 random(77);
  for (int width = 1; width <= 10; ++width) {
    for (int value = 0; value < 256; ++value) {
      for (int kind = 0; kind < 4; ++kind) {
        CellRowColours colours;
        colours.fg_white = kind & 1;
        colours.bg_white = kind & 2;
        // Every value once as each channel of each colour, the rest random.
        const uint8_t v = static_cast<uint8_t>(value), r1 = static_cast<uint8_t>(random()),
                      r2 = static_cast<uint8_t>(random());
        colours.fg = CanvasPixel(v, r1, r2, 255);
        colours.bg = CanvasPixel(r2, v, r1, 255);
        colours.hole = CanvasPixel(r1, r2, v, 0);
        if (value % 2) std::swap(colours.fg, colours.bg);
        const std::vector<uint8_t> fg = RandomTexels(random, width, colours.fg_white);
        const std::vector<uint8_t> bg = RandomTexels(random, width, colours.bg_white);
        std::vector<uint8_t> fast(fg.size() + 8, 0xA5), plain(fg.size() + 8, 0xA5);
        PaintCellRow(fast.data(), fg.data(), bg.data(), width, colours);
        PaintCellRowPlain(plain.data(), fg.data(), bg.data(), width, colours);
        ASSERT_EQ(fast, plain) << "width " << width << ", value " << value << ", kind " << kind;
      }
    }
  }
}

// The plain rule itself: GL's modulate rounding and the layer order, on hand-picked pixels.
TEST(CellPainter, PlainRuleTintsTheTopLitLayer) {
  const uint8_t fg[] = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 128, 64, 1, 255};
  const uint8_t bg[] = {10, 20, 30, 255, 128, 128, 128, 255, 0, 0, 0, 0, 9, 9, 9, 255};
  CellRowColours colours;
  colours.fg = CanvasPixel(200, 100, 3, 255);  // bytes: 3, 100, 200, 255
  colours.bg = CanvasPixel(255, 254, 1, 255);  // bytes: 1, 254, 255, 255
  colours.hole = CanvasPixel(7, 8, 9, 0);
  uint8_t out[16];
  PaintCellRowPlain(out, fg, bg, 4, colours);
  const uint8_t expected[] = {3, 100, 200, 255,   // white foreground: its colour
                              1, 127, 128, 255,   // background: (128 * 254 + 127) / 255 = 127 ...
                              9, 8,   7,   0,     // lit in neither: the hole
                              2, 25,  1,   255};  // tinted foreground over a lit background
  EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
}

}  // namespace
