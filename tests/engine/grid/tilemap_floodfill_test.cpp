#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/grid/tilemap.h"
#include "tests/support/GridText.h"
#include "tests/support/LiteralGrid.h"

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
        FillCase{"SeedFarOutside", 2, 1, "..", INT_MIN, INT_MAX, 1, 0, 0, ".."},
        // Spans longer than eight cells end exactly at the first other cell on either side.
        FillCase{"LongSpanLeftOfTheStart", 20, 1, "aaaaaaaaabaaaaaaaaaa", 19, 0, 0, 0, 10,
                 "aaaaaaaaab##########"},
        FillCase{"LongSpanRightOfTheStart", 20, 1, "aaaaaaaaaabaaaaaaaaa", 0, 0, 0, 0, 10,
                 "##########baaaaaaaaa"}),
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

// Scattered grids of a few cell kinds, narrow and wide, filled into themselves and into a grid of
// another size, with fill values that differ from the seed, equal it, or keep parts of it (with
// paintall those make ring cells match once painted): the fill paints and counts exactly as the
// literal one.
TEST(TilemapFloodFill, EqualsTheLiteralFillEverywhere) {
  struct Values {
    uint8_t ch, fg, bg;
  };
  // The first five kinds for narrow grids; wide grids add three more of the first, for long
  // spans.
  const Values kinds[] = {{1, 1, 1},   {1, 1, 1}, {1, 1, 1}, {2, 1, 1},
                          {1, 2, 255}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  const Values fills[] = {{7, 8, 9}, {1, 1, 1}, {255, 255, 255}, {1, 255, 255}, {2, 1, 1}};
  const std::pair<int, int> seeds[] = {{0, 0}, {4, 3}, {8, 6}, {-1, 3}, {9, 0}, {3, -1}};
  uint32_t random = 7;
  for (int trial = 0; trial < 6; ++trial) {
    const bool wide = trial % 2;
    auto pattern = wide ? tilemap::Create(40, 5) : tilemap::Create(9, 7);
    for (int y = 0; y < pattern->tmaph; ++y)
      for (int x = 0; x < pattern->tmapw; ++x) {
        random = random * 1103515245u + 12345u;
        const Values& v = kinds[(random >> 16) % (wide ? 8 : 5)];
        pattern->SetTile(x, y, v.ch, v.fg, v.bg, 1);
      }
    for (const Values& fill : fills)
      for (const auto& [sx, sy] : seeds)
        for (int diagonal = -1; diagonal <= 1; ++diagonal)
          for (int paintall = 0; paintall <= 1; ++paintall)
            for (int force = 0; force <= 1; ++force)
              for (bool intoItself : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << "trial " << trial << " fill " << int{fill.ch} << "," << int{fill.fg}
                             << "," << int{fill.bg} << " seed " << sx << "," << sy << " diagonal "
                             << diagonal << " paintall " << paintall << " force " << force
                             << (intoItself ? " itself" : " other"));
                auto fast = pattern->Copy(), literal = pattern->Copy();
                auto fastDst = intoItself ? fast : tilemap::Create(5, 11);
                auto literalDst = intoItself ? literal : tilemap::Create(5, 11);
                const int expected = LiteralFill(*literal, *literalDst, sx, sy, fill.ch, fill.fg,
                                                 fill.bg, diagonal, paintall, force);
                ASSERT_EQ(fast->FloodFill(fastDst, sx, sy, fill.ch, fill.fg, fill.bg, diagonal,
                                          paintall, force),
                          expected);
                ASSERT_EQ(fastDst->tmap, literalDst->tmap);
                ASSERT_EQ(fast->tmap, literal->tmap);
              }
  }
}

// Wide grids of long runs broken by scattered cells of other kinds, so that spans cross the
// sixteen-cell steps and the visited bitmap's 64-cell words, both row ends, and wind back into
// rows already scanned: the fill still paints and counts exactly as the literal one, whether
// painting closes the cells (into itself, other values), leaves them matching (into itself,
// the seed's values) or goes to another grid.
TEST(TilemapFloodFill, EqualsTheLiteralFillOnWideGridsOfLongRuns) {
  uint32_t random = 99;
  auto next = [&random](uint32_t range) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % range;
  };
  for (int trial = 0; trial < 24; ++trial) {
    const int w = 60 + static_cast<int>(next(150)), h = 3 + static_cast<int>(next(9));
    auto pattern = tilemap::Create(w, h);
    const uint32_t holes = 2 + next(30);  // one cell in `holes` is of another kind
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (next(holes) == 0) pattern->SetTile(x, y, static_cast<uint8_t>(1 + next(3)), 0, 0, 1);
    const int sx = static_cast<int>(next(w)), sy = static_cast<int>(next(h));
    uint8_t seed[3] = {0, 0, 0};
    pattern->GrabTile(sx, sy, seed[0], seed[1], seed[2]);
    for (int diagonal = -1; diagonal <= 2; ++diagonal)
      for (int paintall = 0; paintall <= 1; ++paintall)
        for (int target = 0; target < 3; ++target) {
          SCOPED_TRACE(::testing::Message() << "trial " << trial << " diagonal " << diagonal
                                            << " paintall " << paintall << " target " << target);
          const uint8_t ch = target == 1 ? seed[0] : 9;
          auto fast = pattern->Copy(), literal = pattern->Copy();
          auto fastDst = target == 2 ? tilemap::Create(w - 7, h + 2) : fast;
          auto literalDst = target == 2 ? tilemap::Create(w - 7, h + 2) : literal;
          const int expected =
              LiteralFill(*literal, *literalDst, sx, sy, ch, 255, 255, diagonal, paintall, 0);
          ASSERT_EQ(fast->FloodFill(fastDst, sx, sy, ch, 255, 255, diagonal, paintall, 0),
                    expected);
          ASSERT_EQ(fastDst->tmap, literalDst->tmap);
          ASSERT_EQ(fast->tmap, literal->tmap);
        }
  }
}

// FloodFillMatching on random grids whose components vary on their own, for every choice of
// the components compared: the fast fill paints and counts as the literal one, into itself
// (where painting an uncompared component leaves cells matching) and into another grid.
TEST(TilemapFloodFill, MatchingSomeComponentsEqualsTheLiteralFill) {
  uint32_t random = 5;
  auto next = [&random](uint32_t range) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % range;
  };
  for (int trial = 0; trial < 16; ++trial) {
    const int w = 5 + static_cast<int>(next(70)), h = 2 + static_cast<int>(next(12));
    auto pattern = tilemap::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pattern->SetTile(x, y, static_cast<uint8_t>(next(2)), static_cast<uint8_t>(next(2)),
                         static_cast<uint8_t>(next(3) ? 4 : 5), 1);
    const int sx = static_cast<int>(next(w)), sy = static_cast<int>(next(h));
    for (int match = 0; match <= 7; ++match)
      for (int diagonal = 0; diagonal <= 1; ++diagonal)
        for (bool intoItself : {true, false}) {
          SCOPED_TRACE(::testing::Message()
                       << "trial " << trial << " match " << match << " diagonal " << diagonal
                       << " itself " << intoItself);
          auto fast = pattern->Copy(), literal = pattern->Copy();
          auto fastDst = intoItself ? fast : tilemap::Create(w, h);
          auto literalDst = intoItself ? literal : tilemap::Create(w, h);
          const int expected =
              LiteralFill(*literal, *literalDst, sx, sy, 255, 7, 255, diagonal, 0, 0, match);
          ASSERT_EQ(fast->FloodFillMatching(fastDst, sx, sy, 255, 7, 255, diagonal, match, 0),
                    expected);
          ASSERT_EQ(fastDst->tmap, literalDst->tmap);
        }
  }
}

}  // namespace
