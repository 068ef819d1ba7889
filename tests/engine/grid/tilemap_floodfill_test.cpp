#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/grid/tilemap.h"
#include "tests/support/GridText.h"

namespace {

// A grid from rows of glyphs ("|" between rows, "." for glyph 0), colours 0.
std::shared_ptr<tilemap> FromText(int w, int h, const std::string& rows) {
  auto map = tilemap::Create(w, h);
  int x = 0, y = 0;
  for (char c : rows) {
    if (c == '|') {
      x = 0, ++y;
      continue;
    }
    map->SetTile(x++, y, c == '.' ? 0 : static_cast<uint8_t>(c), 0, 0, 0);
  }
  return map;
}

struct FillCase {
  const char* name;
  int w, h;
  const char* before;
  int x, y, diagonal, paintall;
  int count;
  const char* after;  // glyphs after painting '#' into the grid itself
};

class FloodFillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillCases, PaintsAndCountsTheRegion) {
  const FillCase& c = GetParam();
  auto map = FromText(c.w, c.h, c.before);
  EXPECT_EQ(map->FloodFill(map, c.x, c.y, '#', 0, 0, c.diagonal, c.paintall, 0), c.count);
  EXPECT_EQ(GridText(*map), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FloodFillCases,
    ::testing::Values(
        // A uniform grid of two or more cells is painted whole, the seed included.
        FillCase{"Uniform", 3, 3, "aaa|aaa|aaa", 1, 1, 0, 0, 9, "###|###|###"},
        FillCase{"UniformPair", 2, 1, "aa", 0, 0, 0, 0, 2, "##"},
        // A lone seed is not its own neighbour: nothing is painted.
        FillCase{"OneByOne", 1, 1, "a", 0, 0, 1, 0, 0, "a"},
        FillCase{"IsolatedSeed", 3, 1, "bab", 1, 0, 0, 0, 0, "bab"},
        FillCase{"StopsAtOtherCells", 4, 2, "aaba|abba", 0, 0, 0, 0, 3, "##ba|#bba"},
        // Corner contact: four neighbours do not pass it, eight do.
        FillCase{"CornerBlocksEdgeFill", 2, 2, "ab|ba", 0, 0, 0, 0, 0, "ab|ba"},
        FillCase{"CornerPassesDiagonalFill", 2, 2, "ab|ba", 0, 0, 1, 0, 2, "#b|b#"},
        FillCase{"NegativeDiagonalConsidersNone", 2, 1, "aa", 0, 0, -1, 0, 0, "aa"},
        // paintall also paints the ring and counts it each time it is met.
        FillCase{"PaintAllRing", 3, 1, "aab", 0, 0, 0, 1, 3, "###"},
        FillCase{"PaintAllRingMetTwice", 3, 2, "aab|aab", 0, 0, 1, 1, 8, "###|###"},
        // A seed outside the grid matches cells of glyph 0 and colours 0.
        FillCase{"SeedOutside", 3, 1, "..a", -1, 0, 0, 0, 2, "##a"},
        FillCase{"SeedFarOutside", 2, 1, "..", INT_MIN, INT_MAX, 1, 0, 0, ".."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TilemapFloodFill, WritesIntoAnotherGridOfAnySize) {
  auto src = FromText(3, 2, "aab|abb");
  auto dst = FromText(2, 3, "..|..|..");
  EXPECT_EQ(src->FloodFill(dst, 0, 0, 'x', 5, 255, 0, 0, 0), 3);
  EXPECT_EQ(GridText(*src), "aab|abb");  // the source is only read
  EXPECT_EQ(GridText(*dst), "xx|x.|..");
  uint8_t ch = 0, fg = 0, bg = 7;
  dst->GrabTile(0, 0, ch, fg, bg);
  EXPECT_EQ(fg, 5);
  EXPECT_EQ(bg, 0);  // 255 with force 0 kept the background
}

TEST(TilemapFloodFill, FillingWithTheSeedValuesStillEnds) {
  auto map = FromText(4, 3, "aaaa|aaaa|aaaa");
  EXPECT_EQ(map->FloodFill(map, 2, 1, 'a', 0, 0, 1, 0, 0), 12);
}

TEST(TilemapFloodFill, MatchesOnAllThreeComponents) {
  auto map = FromText(3, 1, "aaa");
  map->SetTile(1, 0, 255, 4, 255, 0);  // same glyph, other foreground
  EXPECT_EQ(map->FloodFill(map, 0, 0, '#', 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(GridText(*map), "aaa");
}

}  // namespace
