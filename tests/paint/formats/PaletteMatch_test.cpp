// Matching true colours to palette entries: the nearest by squared distance, the lower number
// on a tie, and never no colour (255) nor the transparent colour for what is painted.
#include "paint/formats/PaletteMatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PaletteMatch, NearestColour) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                         0xFFFFFF, 0x808080, 0xFF0000};
  const std::pair<uint32_t, int> cases[] = {
      {0x000000, 0},                 // exact
      {0x808080, 5}, {0x7F8081, 5},  // near
      {0xFF0000, 1},                 // red, not the later copy of it
      {0xF01010, 1}, {0x00C000, 2}, {0x100F20, 0},
      {0xE0E0E0, 4}, {0x404040, 0},  // 3 * 64 * 64 to black, 3 * 64 * 64 to grey: the lower number
  };
  for (auto [rgb, n] : cases) EXPECT_EQ(NearestPaletteColour(rgb, palette), n) << std::hex << rgb;
  EXPECT_EQ(NearestPaletteColour(0x123456, {}), -1);
}

TEST(PaletteMatch, OnlyTheFirst256EntriesAreColourNumbers) {
  std::vector<uint32_t> palette(300, 0xFFFFFF);
  palette[299] = 0x000000;
  EXPECT_EQ(NearestPaletteColour(0x000000, palette), 0);
}

TEST(PaletteMatch, PaintedColoursSkipNoColourAndTheTransparentColour) {
  std::vector<uint32_t> palette(256, 0xFFFFFF);
  palette[9] = 0x000000;
  palette[255] = 0x010101;
  palette[20] = 0x202020;
  EXPECT_EQ(NearestPaletteColour(0x000000, palette), 9);
  EXPECT_EQ(NearestPaintedColour(0x000000, palette, 9), 20);
  EXPECT_EQ(NearestPaintedColour(0x000000, palette, 20), 9);
  EXPECT_EQ(NearestPaintedColour(0x000000, {0x0}, 0), -1);
}

}  // namespace
