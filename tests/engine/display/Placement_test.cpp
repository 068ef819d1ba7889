#include "engine/display/Placement.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const GridPlacement& p, std::ostream* os) {
  *os << "{x " << p.x << ", y " << p.y << ", scale " << p.scale << "}";
}

namespace {

// The game's grid: 96 x 40 cells of 6 x 12 pixels, 576 x 480 pixels at scale 1.
constexpr int64_t kGridW = 576, kGridH = 480;

TEST(PlaceGrid, LargestWholeScaleThatFitsCentredOddPixelsRightAndDown) {
  struct Case {
    const char* name;
    int64_t gridw, gridh, areaw, areah;
    GridPlacement expected;
  };
  const Case cases[] = {
      {"ExactFit", kGridW, kGridH, 1152, 960, {0, 0, 2}},
      {"ExactFitScale1", kGridW, kGridH, 576, 480, {0, 0, 1}},
      {"WiderBordersLeftAndRight", kGridW, kGridH, 2400, 1000, {624, 20, 2}},
      {"TallerBordersAboveAndBelow", kGridW, kGridH, 1200, 1500, {24, 270, 2}},
      {"FullScreen2560x1600", kGridW, kGridH, 2560, 1600, {416, 80, 3}},
      {"OnePixelShortOfScale3", kGridW, kGridH, 1727, 1440, {287, 240, 2}},
      // Narrower than the grid at scale 1: cut off at the right, never moved off the left.
      {"NarrowerThanTheGrid", kGridW, kGridH, 500, 900, {0, 210, 1}},
      {"SmallerThanTheGridAtScale1", kGridW, kGridH, 300, 200, {0, 0, 1}},
      {"OneOddPixelGoesRightAndDown", kGridW, kGridH, 577, 481, {0, 0, 1}},
      {"ThreeOddPixels", kGridW, kGridH, 579, 483, {1, 1, 1}},
      {"OddPixelsAtScale2", kGridW, kGridH, 1157, 963, {2, 1, 2}},
      {"ZeroArea", kGridW, kGridH, 0, 0, {0, 0, 1}},
      {"NegativeArea", kGridW, kGridH, -5, -480, {0, 0, 1}},
      {"ZeroGrid", 0, kGridH, 1152, 960, {0, 0, 1}},
      {"NegativeGrid", kGridW, -1, 1152, 960, {0, 0, 1}},
      {"OnePixelGrid", 1, 1, 1920, 1080, {420, 0, 1080}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceGrid(c.gridw, c.gridh, c.areaw, c.areah), c.expected) << c.name;
  }
}

TEST(PixelToPlacedCell, BorderIsInNoCellAndOriginZeroTruncatesTowardZero) {
  struct Case {
    int pixel, origin, cell, scale, expected;
  };
  const Case cases[] = {
      // At origin 0: 8 x 12 cells at scale 2, pixel (31, 47) is cell (1, 1), (32, 48) is (2, 2).
      {31, 0, 8, 2, 1},
      {47, 0, 12, 2, 1},
      {32, 0, 8, 2, 2},
      {48, 0, 12, 2, 2},
      {-1, 0, 8, 2, 0},  // just left of a picture at the window's edge: truncated to cell 0
      {-15, 0, 8, 2, 0},
      {-16, 0, 8, 2, -1},
      // A picture placed at 100: the border before it is in no cell.
      {0, 100, 8, 2, -1},
      {99, 100, 8, 2, -1},
      {100, 100, 8, 2, 0},
      {115, 100, 8, 2, 0},
      {116, 100, 8, 2, 1},
      {131, 100, 8, 2, 1},
      {132, 100, 8, 2, 2},
      // Left of a window whose border is narrower than a cell: still no cell.
      {-1, 3, 8, 2, -1},
      {-5, 100, 8, 2, -1},
      // Past the end of a 10-cell picture (100 ... 259): cells past the grid.
      {259, 100, 8, 2, 9},
      {260, 100, 8, 2, 10},
      {1000, 100, 8, 2, 56},
      // Display not open yet.
      {50, 10, 0, 2, 0},
      {50, 10, 8, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelToPlacedCell(c.pixel, c.origin, c.cell, c.scale), c.expected)
        << "pixel " << c.pixel << ", origin " << c.origin << ", cell " << c.cell << ", scale "
        << c.scale;
  }
}

}  // namespace
