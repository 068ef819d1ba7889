/*
 * Tests for the tilemap cell grid. Create sizes the grid and zeroes it, and tmap holds three
 * planes one after another: glyphs, then foregrounds, then backgrounds. Single-cell and rectangle
 * writes clip to the grid. A component of 255 keeps the old value unless force is set. Reads
 * outside the grid leave their out-parameters alone. Later tests cover the glyph and colour
 * tables, writes after the size fields are changed by hand, and the particle list.
 */
#include "engine/grid/tilemap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <string>

#include "tests/support/GridText.h"

namespace {

// Components are ints so that At can preset -1. The defaulted == lets EXPECT_EQ compare whole
// cells.
struct Cell {
  int ch, fg, bg;
  bool operator==(const Cell&) const = default;
};

// Every component starts at -1, so a read outside the grid, which writes nothing, shows up as {-1,
// -1, -1} and not as stale values.
Cell At(const tilemap& map, int x, int y) {
  Cell c{-1, -1, -1};
  map.GrabTileInt(x, y, c.ch, c.fg, c.bg);
  return c;
}

TEST(Tilemap, CreateGivesZeroedCellsInThreePlanes) {
  auto map = tilemap::Create(3, 2);
  EXPECT_EQ(map->tmapw, 3);
  EXPECT_EQ(map->tmaph, 2);
  EXPECT_EQ(map->drawtime, 0);
  EXPECT_EQ(map->transparentcolor, 9);
  EXPECT_TRUE(map->tplist.IsEmpty());
  ASSERT_EQ(map->tmap.size(), 18u);
  for (uint8_t b : map->tmap) EXPECT_EQ(b, 0);
  // Cell (2, 1) is byte 5 of each six-byte plane.
  EXPECT_EQ(map->SetTile(2, 1, 'g', 11, 22, 0), 1);
  for (size_t i = 0; i < map->tmap.size(); ++i) {
    // Each plane is 3 x 2 = 6 bytes, so cell (2, 1) sits at glyph byte 5, foreground byte 6 + 5 =
    // 11 and background byte 12 + 5 = 17.
    const int expected = i == 5 ? 'g' : i == 11 ? 11 : i == 17 ? 22 : 0;
    EXPECT_EQ(map->tmap[i], expected) << "byte " << i;
  }
}

TEST(Tilemap, CreateWithNegativeOrZeroSizeGivesAnEmptyGrid) {
  struct Case {
    int w, h, tmapw, tmaph;
  };
  // A negative side zeroes both sides, while a zero side keeps the other. Either way tmap is
  // empty, so SetTile and FloodFill find no cell and return 0, and Fill still returns 1.
  for (Case c : {Case{-1, 5, 0, 0}, Case{5, -1, 0, 0}, Case{INT_MIN, INT_MIN, 0, 0},
                 Case{0, 3, 0, 3}, Case{4, 0, 4, 0}}) {
    auto map = tilemap::Create(c.w, c.h);
    EXPECT_EQ(map->tmapw, c.tmapw);
    EXPECT_EQ(map->tmaph, c.tmaph);
    EXPECT_TRUE(map->tmap.empty());
    EXPECT_EQ(map->SetTile(0, 0, 1, 1, 1, 1), 0);
    EXPECT_EQ(map->Fill(1, 2, 3, 0), 1);
    EXPECT_EQ(map->FloodFill(map, 0, 0, 1, 1, 1, 1, 1, 1), 0);
  }
}

TEST(TilemapDeathTest, CreateTooLargeIsFatalNamingTheSize) {
  // The exit message must carry the width and height as requested, including INT_MAX x INT_MAX,
  // whose product does not fit in an int.
  EXPECT_EXIT(tilemap::Create(40000, 20000), ::testing::ExitedWithCode(255),
              "cell grid of 40000 x 20000 cells");
  EXPECT_EXIT(tilemap::Create(INT_MAX, INT_MAX), ::testing::ExitedWithCode(255),
              "2147483647 x 2147483647");
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer needs more address space than the limit
// EXPECT_EXIT runs this in a child process, so only the child gets the 256 MiB (256 << 20 bytes)
// address-space cap. 20000 * 20000 * 3 bytes is 1.2 GB, well over that cap, so the allocation
// inside Create must fail.
void CreateUnderMemoryLimit() {
  const rlimit limit{256u << 20, 256u << 20};
  setrlimit(RLIMIT_AS, &limit);
  tilemap::Create(20000, 20000);  // 1.2 GB
}

TEST(TilemapDeathTest, CreateOutOfMemoryIsFatal) {
  EXPECT_EXIT(CreateUnderMemoryLimit(), ::testing::ExitedWithCode(255),
              "20000 x 20000 cells: out of memory");
}
#endif

TEST(Tilemap, SetTileOutsideChangesNothing) {
  auto map = tilemap::Create(3, 2);
  const auto before = map->tmap;
  // These are one step past each of the four edges, plus both int extremes at once. Each write
  // returns 0, and the final check proves no byte moved.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {INT_MIN, INT_MAX}}) {
    EXPECT_EQ(map->SetTile(x, y, 1, 2, 3, 1), 0) << x << "," << y;
  }
  EXPECT_EQ(map->tmap, before);
}

TEST(Tilemap, SetTileKeepsComponentsGiven255UnlessForced) {
  auto map = tilemap::Create(2, 1);
  map->SetTile(0, 0, 1, 2, 3, 0);
  // Without force, 255 keeps the stored value: here glyph 65 is written and fg 2 and bg 3 stay.
  // With force at 317, 255 is stored as-is.
  EXPECT_EQ(map->SetTile(0, 0, 65, 255, 255, 0), 1);
  EXPECT_EQ(At(*map, 0, 0), (Cell{65, 2, 3}));
  EXPECT_EQ(map->SetTile(0, 0, 255, 7, 255, 0), 1);
  EXPECT_EQ(At(*map, 0, 0), (Cell{65, 7, 3}));
  EXPECT_EQ(map->SetTile(0, 0, 65, 255, 255, 1), 1);
  EXPECT_EQ(At(*map, 0, 0), (Cell{65, 255, 255}));
  EXPECT_EQ(At(*map, 1, 0), (Cell{0, 0, 0}));
}

struct RectCase {
  const char* name;
  int x, y, w, h;
  const char* glyphs;  // 4 x 3 grid after SetTiles with 'x'
};

class TilemapRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(TilemapRect, SetTilesAndSetColorsChangeOnlyTheInsidePart) {
  const RectCase& c = GetParam();
  auto tiles = tilemap::Create(4, 3);
  EXPECT_EQ(tiles->SetTiles(c.x, c.y, c.w, c.h, 'x', 5, 6, 0), 0);
  EXPECT_EQ(GridText(*tiles), c.glyphs);

  // SetColors paints the same cells and never a glyph.
  auto colors = tilemap::Create(4, 3);
  colors->Fill('.', 1, 1, 0);
  EXPECT_EQ(colors->SetColors(c.x, c.y, c.w, c.h, 5, 6, 1), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // GridText writes each row as four glyphs followed by a '|', so cell (x, y) is at index y *
      // 5 + x.
      const bool painted = GridText(*tiles)[y * 5 + x] == 'x';
      EXPECT_EQ(At(*colors, x, y), (painted ? Cell{'.', 5, 6} : Cell{'.', 1, 1})) << x << "," << y;
      if (painted) {
        EXPECT_EQ(At(*tiles, x, y), (Cell{'x', 5, 6}));
      }
    }
  }
}

// The extreme cases check that clipping x + w does not overflow. HugeFromFarLeft, -1000000 +
// INT_MAX, still covers every column of row 2. Starting at INT_MAX covers nothing, and INT_MIN +
// INT_MAX = -1 ends before column 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, TilemapRect,
    ::testing::Values(
        RectCase{"Inside", 1, 1, 2, 1, "....|.xx.|...."},
        RectCase{"PastLeftAndTop", -1, -1, 3, 2, "xx..|....|...."},
        RectCase{"PastRightAndBottom", 2, 1, 5, 5, "....|..xx|..xx"},
        RectCase{"AroundTheGrid", -2, -2, 9, 9, "xxxx|xxxx|xxxx"},
        RectCase{"EmptyWidth", 1, 1, 0, 2, "....|....|...."},
        RectCase{"NegativeHeight", 1, 1, 2, -1, "....|....|...."},
        RectCase{"EntirelyRight", 4, 0, 3, 3, "....|....|...."},
        RectCase{"HugeFromFarLeft", -1000000, 2, INT_MAX, 1, "....|....|xxxx"},
        RectCase{"NoOverflowAtMax", INT_MAX, INT_MAX, INT_MAX, INT_MAX, "....|....|...."},
        RectCase{"NoOverflowAtMin", INT_MIN, INT_MIN, INT_MAX, INT_MAX, "....|....|...."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tilemap, ColourWritesOf255WithoutForceChangeNothing) {
  auto map = tilemap::Create(2, 2);
  map->Fill(1, 2, 3, 0);
  const auto before = map->tmap;
  EXPECT_EQ(map->SetColors(0, 0, 2, 2, 255, 255, 0), 0);
  EXPECT_EQ(map->FillColor(255, 255, 0), 0);
  EXPECT_EQ(map->Fill(255, 255, 255, 0), 0);
  EXPECT_EQ(map->tmap, before);
  map->SetColors(0, 0, 1, 1, 255, 4, 0);
  EXPECT_EQ(At(*map, 0, 0), (Cell{1, 2, 4}));
}

TEST(Tilemap, FillKeepsOnlyExactly255AndStoresTheLowByte) {
  struct Case {
    int ch, fg, bg, force, result;
    Cell cell;  // every cell after filling a grid of glyph 1, fg 2, bg 3
  };
  // Only exactly 255 keeps a component; every other value is stored as its low byte. So 256
  // becomes 0, -1 becomes glyph 255, and bg 511 becomes 255.
  const Case cases[] = {
      {0, 0, 9, 0, 1, {0, 0, 9}},          {256, 255, 255, 0, 1, {0, 2, 3}},
      {-1, 255, 511, 0, 1, {255, 2, 255}}, {255, 255, 255, 1, 1, {255, 255, 255}},
      {255, 7, 255, 0, 1, {1, 7, 3}},
  };
  for (const Case& c : cases) {
    auto map = tilemap::Create(3, 2);
    map->Fill(1, 2, 3, 0);
    EXPECT_EQ(map->Fill(c.ch, c.fg, c.bg, c.force), c.result);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*map, x, y), c.cell) << c.ch << "," << c.fg;
  }
  auto map = tilemap::Create(2, 1);
  map->Fill(1, 2, 3, 0);
  // A background of 300 is stored as its low byte, 300 - 256 = 44, and the foreground 255 keeps 2.
  EXPECT_EQ(map->FillColor(255, 300, 0), 1);
  EXPECT_EQ(At(*map, 1, 0), (Cell{1, 2, 44}));
  EXPECT_EQ(map->FillColor(255, 255, 1), 1);
  EXPECT_EQ(At(*map, 1, 0), (Cell{1, 255, 255}));
}

TEST(Tilemap, GrabTileOutsideLeavesOutParametersAlone) {
  auto map = tilemap::Create(2, 2);
  map->SetTile(1, 1, 7, 8, 9, 0);
  uint8_t ch = 100, fg = 101, bg = 102;
  EXPECT_EQ(map->GrabTile(2, 1, ch, fg, bg), 0);
  EXPECT_EQ(map->GrabTile(-1, 0, ch, fg, bg), 0);
  // Both outside reads returned 0 and left 100, 101 and 102 in place, so the sum is still 303.
  EXPECT_EQ(ch + fg + bg, 303);
  EXPECT_EQ(map->GrabTile(1, 1, ch, fg, bg), 0);
  EXPECT_EQ(ch * 10000 + fg * 100 + bg, 70809);
  int ich = -5, ifg = -5, ibg = -5;
  map->GrabTileInt(0, 2, ich, ifg, ibg);
  EXPECT_EQ(ich + ifg + ibg, -15);
}

TEST(Tilemap, CharTableShowsEveryGlyphAndKeepsColours) {
  auto map = tilemap::Create(16, 16);
  map->FillColor(4, 5, 0);
  EXPECT_EQ(map->InsertCharTable(0, 0), 0);
  // Glyph 255 is the keep value, so the last cell keeps the glyph it had.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(At(*map, x, y), (Cell{x + y == 30 ? 0 : 16 * y + x, 4, 5}));

  auto small = tilemap::Create(10, 10);
  small->InsertCharTable(-3, 2);  // clipped on the left and at the bottom
  // The table puts glyph 16 * row + col at (x + col, y + row). Cell (0, 2) is col 3 of row 0, so
  // it holds 3. Cell (9, 9) is col 12 of row 7, so it holds 124. Row 1 is above the table and
  // stays 0.
  EXPECT_EQ(At(*small, 0, 2).ch, 3);
  EXPECT_EQ(At(*small, 9, 9).ch, 7 * 16 + 12);
  EXPECT_EQ(At(*small, 0, 1).ch, 0);
  small->InsertCharTable(INT_MAX, INT_MAX);  // nothing inside, no overflow
}

TEST(Tilemap, ColorTableShowsEveryBackground) {
  auto map = tilemap::Create(17, 16);
  map->Fill('z', 3, 6, 0);
  map->InsertColorTable(1, 0);
  // Background 255 is the keep value, so the last cell keeps the background it had.
  for (int n = 0; n < 256; ++n)
    EXPECT_EQ(At(*map, 1 + n % 16, n / 16), (Cell{0, 3, n == 255 ? 6 : n}));
  // Column 0 is left of the table, which starts at x = 1, so it keeps the Fill values.
  EXPECT_EQ(At(*map, 0, 0), (Cell{'z', 3, 6}));
}

TEST(Tilemap, FieldsThatDisagreeWithTheCellArrayNeverReachOutsideIt) {
  auto map = tilemap::Create(2, 2);
  // tmapw no longer matches the 12 bytes in tmap. None of the writers below may index past tmap,
  // so every byte must still be zero at the end.
  map->tmapw = 100;  // a caller broke the invariant
  EXPECT_EQ(map->SetTile(50, 1, 1, 1, 1, 1), 0);
  map->Fill(7, 7, 7, 1);
  map->SetTiles(0, 0, 100, 2, 1, 1, 1, 1);
  map->SetColors(0, 0, 100, 2, 1, 1, 1);
  map->InsertString(0, 0, u"abc", 1, 1, 0, 0, 0);
  map->InsertCharTable(0, 0);
  EXPECT_EQ(map->FloodFill(map, 0, 0, 1, 1, 1, 1, 1, 1), 0);
  tilemap::CopyRect(map, 0, 0, 100, 2, map, 1, 0, 0);
  for (uint8_t b : map->tmap) EXPECT_EQ(b, 0);
}

TEST(Tilemap, ParticlesAreAddedInOrderAndCleared) {
  auto map = tilemap::Create(4, 4);
  // Particles are appended in call order: First() is the earliest AddParticle and Last() the
  // latest. Each argument lands unchanged in its field, as the checks below show.
  auto first = map->AddParticle(1.5f, 2.25f, -0.5f, 0.25f, 10, 3, 'p', 4, 255);
  auto second = map->AddParticle(0, 0, 0, 0, 0, -1, 1, 2, 3);
  EXPECT_EQ(map->tplist.Count(), 2);
  EXPECT_EQ(map->tplist.First(), first);
  EXPECT_EQ(map->tplist.Last(), second);
  EXPECT_EQ(first->x, 1.5f);
  EXPECT_EQ(first->y, 2.25f);
  EXPECT_EQ(first->xv, -0.5f);
  EXPECT_EQ(first->yv, 0.25f);
  EXPECT_EQ(first->blinkrate, 10);
  EXPECT_EQ(first->life, 3);
  EXPECT_EQ(first->char_, 'p');
  EXPECT_EQ(first->color, 4);
  EXPECT_EQ(first->bgcolor, 255);
  // ClearParticles returns 0 and leaves the list empty.
  EXPECT_EQ(map->ClearParticles(), 0);
  EXPECT_TRUE(map->tplist.IsEmpty());
}

}  // namespace
