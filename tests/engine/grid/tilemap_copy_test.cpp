/*
 * Tests how tilemaps are copied: whole-grid copies with their particles, CopyRect between grids
 * and within one grid, InsertMapImage and Resized. The helpers build grids whose cells encode
 * their own position and read cells back through GrabTileInt, so a shifted, transposed or stale
 * cell shows up as a wrong triple. The CopyRect tests check several rules. Cells read outside the
 * source repeat the last cell read, and huge or extreme rectangles still give that result.
 * Overlapping copies within one grid see only the old values. A source value of 255 arrives as 0
 * only when the copy goes through the temporary grid. The last test checks CopyRect against
 * LiteralCopyRect on many rectangles.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/grid/tilemap.h"
#include "tests/support/LiteralGrid.h"

namespace {

struct Cell {
  int ch, fg, bg;
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "{" << c.ch << "," << c.fg << "," << c.bg << "}";
}

Cell At(const tilemap& map, int x, int y) {
  // Starts at -1 so that any field GrabTileInt leaves unwritten stands out against real tile
  // values.
  Cell c{-1, -1, -1};
  map.GrabTileInt(x, y, c.ch, c.fg, c.bg);
  return c;
}

// Every cell encodes its own position, so a shifted or transposed copy shows.
std::shared_ptr<tilemap> PositionGrid(int w, int h) {
  auto map = tilemap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map->SetTile(x, y, 'a' + x, 10 * y + x, 100 + y, 0);
  return map;
}

// The cell PositionGrid writes at (x, y); for example, (2, 1) gives {'c', 12, 101}.
Cell Pos(int x, int y) {
  return {'a' + x, 10 * y + x, 100 + y};
}

TEST(TilemapCopy, CopyIsIndependentIncludingParticles) {
  auto map = PositionGrid(3, 2);
  map->drawtime = 17;
  map->transparentcolor = 4;
  map->AddParticle(1, 2, 3, 4, 5, 6, 7, 8, 9);
  // Negative positions and a fractional velocity check that every particle field is copied
  // exactly.
  map->AddParticle(-1, -2, 0.5f, 0, 0, -1, 255, 1, 255);
  auto copy = map->Copy();
  EXPECT_EQ(copy->tmapw, 3);
  EXPECT_EQ(copy->tmaph, 2);
  EXPECT_EQ(copy->tmap, map->tmap);
  EXPECT_EQ(copy->drawtime, 17);
  EXPECT_EQ(copy->transparentcolor, 4);
  ASSERT_EQ(copy->tplist.Count(), 2);
  for (int k = 0; k < 2; ++k) {
    const tparticle& a = *map->tplist.At(k);
    const tparticle& b = *copy->tplist.At(k);
    // The copy holds its own particle objects, not the source's.
    EXPECT_NE(&a, &b);
    EXPECT_EQ(std::tie(a.x, a.y, a.xv, a.yv, a.blinkrate, a.life, a.char_, a.color, a.bgcolor),
              std::tie(b.x, b.y, b.xv, b.yv, b.blinkrate, b.life, b.char_, b.color, b.bgcolor));
  }
  // Changing the copy's particle and tile afterwards must leave the source's untouched.
  copy->tplist.First()->x = 50;
  copy->SetTile(0, 0, 1, 1, 1, 0);
  EXPECT_EQ(map->tplist.First()->x, 1);
  EXPECT_EQ(At(*map, 0, 0), Pos(0, 0));
}

TEST(TilemapCopy, SourceCellsOutsideRepeatTheLastCellRead) {
  auto src = PositionGrid(2, 2);
  auto dst = tilemap::Create(4, 2);
  // A '.' fill makes any destination cell the copy fails to write easy to see.
  dst->Fill('.', 1, 1, 0);
  // Columns: src -1 (outside, before any read), 0, 1, 2 (outside, after reading (1, 1)).
  EXPECT_EQ(tilemap::CopyRect(src, -1, 0, 4, 2, dst, 0, 0, 0), 0);
  for (int y = 0; y < 2; ++y) {
    // Source column -1 lies outside the grid before anything has been read, so it gives all zeros.
    // Column 2 comes after (1, 1) has been read, so both rows get Pos(1, 1).
    EXPECT_EQ(At(*dst, 0, y), (Cell{0, 0, 0}));
    EXPECT_EQ(At(*dst, 1, y), Pos(0, y));
    EXPECT_EQ(At(*dst, 2, y), Pos(1, y));
    EXPECT_EQ(At(*dst, 3, y), Pos(1, 1));
  }
}

TEST(TilemapCopy, HugeRectanglesAreCheapAndKeepTheRepeatRule) {
  auto src = PositionGrid(2, 1);
  auto dst = tilemap::Create(4, 1);
  // The destination is 4 wide, so columns 2 and 3 read past the source's 2 columns and both repeat
  // Pos(1, 0).
  tilemap::CopyRect(src, 0, 0, INT_MAX, INT_MAX, dst, 0, 0, 0);
  EXPECT_EQ(At(*dst, 0, 0), Pos(0, 0));
  EXPECT_EQ(At(*dst, 1, 0), Pos(1, 0));
  EXPECT_EQ(At(*dst, 3, 0), Pos(1, 0));
  // The last cell read lies a million columns before the destination window.
  auto far = tilemap::Create(4, 1);
  // Window column 0 maps to source column 1000000, which is outside the source, so it still gets
  // the last cell read, Pos(1, 0).
  tilemap::CopyRect(src, 0, 0, INT_MAX, 1, far, -1000000, 0, 0);
  EXPECT_EQ(At(*far, 0, 0), Pos(1, 0));
  const auto before = far->tmap;
  // With extreme coordinates on both sides, nothing lands inside the window, so the grid must stay
  // exactly as it was.
  tilemap::CopyRect(src, INT_MIN, INT_MIN, INT_MAX, INT_MAX, far, INT_MAX, INT_MAX, 1);
  EXPECT_EQ(far->tmap, before);
}

TEST(TilemapCopy, KeepValueArrivesAsZeroOnlyThroughTheTemporaryGrid) {
  struct Case {
    const char* name;
    bool sameGrid;
    int dx;        // source is the 2 x 1 rectangle at (0, 0) of a 5 x 1 grid
    int expected;  // foreground of the destination's first cell
  };
  const Case cases[] = {
      {"OverlapSameGrid", true, 1, 0},
      {"TouchSameGrid", true, 2, 0},  // touching counts as overlapping
      {"GapSameGrid", true, 3, 7},    // apart: direct copy keeps the destination's value
      {"TwoGrids", false, 2, 7},
  };
  for (const Case& c : cases) {
    auto src = tilemap::Create(5, 1);
    // Every source foreground is 255. The cells from column 2 on get the destination's own
    // foreground 7, so the test can tell whether 255 kept the old value or arrived as 0.
    src->Fill('s', 255, 3, 1);
    src->SetTiles(2, 0, 3, 1, 'd', 7, 4, 0);
    // When the grid is shared, source and destination are the same pointer, so CopyRect sees one
    // grid on both sides.
    auto dst = c.sameGrid ? src : src->Copy();
    tilemap::CopyRect(src, 0, 0, 2, 1, dst, c.dx, 0, 0);
    EXPECT_EQ(At(*dst, c.dx, 0), (Cell{'s', c.expected, 3})) << c.name;
  }
}

TEST(TilemapCopy, OverlappingShiftsWithinOneGridCopyOldValues) {
  struct Case {
    const char* name;
    int sx, sy, w, h, dx, dy;
  };
  const Case cases[] = {
      {"RowRight", 0, 0, 3, 1, 1, 0},
      {"RowLeft", 1, 0, 3, 1, 0, 0},
      {"BlockDown", 0, 0, 2, 2, 0, 1},
      {"BlockUpLeft", 1, 1, 3, 2, 0, 0},
      {"DiagonalPartlyOutside", 0, 0, 4, 3, 2, 1},
  };
  for (const Case& c : cases) {
    auto map = PositionGrid(4, 3);
    tilemap::CopyRect(map, c.sx, c.sy, c.w, c.h, map, c.dx, c.dy, 0);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        // (i, j) is the position inside the destination rectangle. Cells inside it must hold the
        // source's values from before the copy, and all other cells must be unchanged.
        const int i = x - c.dx, j = y - c.dy;
        const bool written = i >= 0 && i < c.w && j >= 0 && j < c.h;
        EXPECT_EQ(At(*map, x, y), written ? Pos(c.sx + i, c.sy + j) : Pos(x, y))
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(TilemapCopy, HugeOverlappingCopyNeedsNoHugeTemporary) {
  auto map = PositionGrid(4, 2);
  // Each destination column x gets the old column x - 1, as a plain one-column shift would.
  tilemap::CopyRect(map, 0, 0, 100000, 100000, map, 1, 0, 0);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(At(*map, 0, y), Pos(0, y));
    for (int x = 1; x < 4; ++x) EXPECT_EQ(At(*map, x, y), Pos(x - 1, y));
  }
}

TEST(TilemapCopy, InsertMapImagePlacesTheWholeSource) {
  auto src = PositionGrid(2, 2);
  auto map = tilemap::Create(3, 3);
  // With the destination at (2, -1), only source cell (0, 1) lands in the 3 x 3 grid, at (2, 0).
  // The other cells keep Create's zeros.
  EXPECT_EQ(map->InsertMapImage(src, 2, -1, 0), 0);
  EXPECT_EQ(At(*map, 2, 0), Pos(0, 1));
  EXPECT_EQ(At(*map, 1, 0), (Cell{0, 0, 0}));
  EXPECT_EQ(At(*map, 2, 1), (Cell{0, 0, 0}));
  // Into itself: the same grid on both sides, so it goes through the temporary grid.
  auto self = PositionGrid(3, 1);
  self->InsertMapImage(self, 1, 0, 0);
  EXPECT_EQ(At(*self, 1, 0), Pos(0, 0));
  EXPECT_EQ(At(*self, 2, 0), Pos(1, 0));
}

// Rectangles inside both grids, clipped by the destination, reading outside the source, and
// within one grid apart, touching and overlapping, over cells that hold 255 here and there:
// the copy writes exactly what the literal one writes.
TEST(TilemapCopy, EqualsTheLiteralCopyEverywhere) {
  auto pattern = tilemap::Create(8, 6);
  // The value 255 appears at every seventh index, so it falls in the glyph plane and in both
  // colour planes.
  for (size_t i = 0; i < pattern->tmap.size(); ++i)
    pattern->tmap[i] = i % 7 == 3 ? 255 : static_cast<uint8_t>(i * 13);
  struct Rect {
    int sx, sy, w, h, dx, dy;
  };
  const Rect rects[] = {
      {1, 1, 3, 2, 0, 0},     {0, 0, 8, 6, 0, 0}, {2, 1, 4, 4, 5, 3}, {2, 1, 4, 4, -2, -1},
      {-1, 0, 3, 3, 4, 2},    {6, 4, 4, 4, 0, 0}, {0, 0, 3, 2, 3, 0}, {0, 0, 3, 2, 4, 0},
      {0, 0, 3, 2, 5, 3},     {1, 1, 3, 3, 2, 2}, {3, 2, 3, 3, 1, 1}, {0, 0, 2, 2, 0, 2},
      {-3, -3, 20, 20, 0, 0}, {0, 0, 5, 5, 7, 5},
  };
  for (const Rect& r : rects)
    for (int force = 0; force <= 1; ++force)
      for (bool oneGrid : {true, false}) {
        SCOPED_TRACE(::testing::Message()
                     << r.sx << "," << r.sy << " " << r.w << "x" << r.h << " -> " << r.dx << ","
                     << r.dy << " force " << force << (oneGrid ? " one grid" : " two grids"));
        auto fast = pattern->Copy(), literal = pattern->Copy();
        auto fastDst = oneGrid ? fast : tilemap::Create(7, 9);
        auto literalDst = oneGrid ? literal : tilemap::Create(7, 9);
        // Filling both destinations the same way makes cells that are kept or skipped compare
        // equal only if both copies treat them the same way.
        fastDst->Fill(5, 6, 7, 0);
        literalDst->Fill(5, 6, 7, 0);
        tilemap::CopyRect(fast, r.sx, r.sy, r.w, r.h, fastDst, r.dx, r.dy, force);
        LiteralCopyRect(literal, r.sx, r.sy, r.w, r.h, literalDst, r.dx, r.dy, force);
        EXPECT_EQ(fastDst->tmap, literalDst->tmap);
        // The source is compared too, because in the one-grid runs it is also the destination.
        EXPECT_EQ(fast->tmap, literal->tmap);
      }
}

// Growing keeps every cell in place and fills the new ones; shrinking keeps the top-left part;
// the grid resized from is left as it was.
TEST(TilemapCopy, ResizedKeepsTheCellsThatFit) {
  auto grid = tilemap::Create(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) grid->SetTile(x, y, static_cast<uint8_t>(10 * y + x), 1, 2, 1);
  grid->transparentcolor = 4;
  const std::vector<uint8_t> before = grid->tmap;

  // The arguments after the size are the glyph, foreground and background for the new cells; the
  // transparent colour carries over.
  auto grown = grid->Resized(4, 3, 46, 5, 6);
  EXPECT_EQ(grown->tmapw, 4);
  EXPECT_EQ(grown->tmaph, 3);
  EXPECT_EQ(grown->transparentcolor, 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      int ch = 0, fg = 0, bg = 0;
      grown->GrabTileInt(x, y, ch, fg, bg);
      const bool kept = x < 3 && y < 2;
      EXPECT_EQ(ch, kept ? 10 * y + x : 46) << x << "," << y;
      EXPECT_EQ(fg, kept ? 1 : 5) << x << "," << y;
      EXPECT_EQ(bg, kept ? 2 : 6) << x << "," << y;
    }
  auto shrunk = grid->Resized(2, 1, 0, 0, 0);
  // The planes are stored one after another: glyph {0, 1}, foreground {1, 1}, background {2, 2}.
  EXPECT_EQ(shrunk->tmap, (std::vector<uint8_t>{0, 1, 1, 1, 2, 2}));
  EXPECT_EQ(grid->tmap, before);
  // A negative width gives a grid with no cells at all.
  EXPECT_EQ(grid->Resized(-1, 5, 0, 0, 0)->tmap.size(), 0u);
}

}  // namespace
