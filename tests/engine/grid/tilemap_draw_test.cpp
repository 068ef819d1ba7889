// Drawing grids into a real window (Xvfb) through the engine's own start-up, read back from the
// back buffer and decoded into cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/DisplayTest.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestDisplay.h"

namespace {

// The window is 12 x 6 cells of 8 x 8 pixels, so 96 x 48 pixels; SetUp stops any test whose
// display was started at another size.
constexpr int kColumns = 12, kRows = 6, kCell = 8;
constexpr int kWidth = kColumns * kCell, kHeight = kRows * kCell;

class TilemapDraw : public DisplayTest<kColumns, kRows, kCell, kCell> {
 protected:
  void SetUp() override {
    ASSERT_EQ(ScreenWidth(), kWidth);
    ASSERT_EQ(ScreenHeight(), kHeight);
    // Scale 1 and a black clear before every test, so each test starts with every pixel black;
    // tests that raise the scale put it back to 1.
    display.scale = 1;
    SetClsColor(0, 0, 0);
    Cls();
  }

  // Each call decodes the whole back buffer, so CellAt pays for a full decode; tests reading many
  // cells take Cells() once.
  static DecodedGrid Cells() { return decoder_->Decode(*Screen()); }
  static DecodedCell CellAt(int x, int y) { return Cells().At(x, y); }
};

// Every cell different: glyphs, foregrounds and backgrounds that encode the position.
std::shared_ptr<tilemap> PositionGrid(int w, int h) {
  auto grid = tilemap::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // For the 12 x 6 grid fg runs 10..81 and bg 100..182, so no fg equals a bg and neither
      // reaches 9 or 255.
      int fg = 10 + x + y * w, bg = 100 + x * 7 + y;  // never 9, 255 or equal
      // The glyph is at least 1 and at most 11 * 16 + 5 * 3 + 1 = 192, so it fits a byte and is
      // never the blank glyph 0.
      grid->SetTile(x, y, static_cast<uint8_t>(x * 16 + y * 3 + 1), fg, bg, 1);
    }
  }
  return grid;
}

DecodedCell CellOf(const tilemap& grid, int x, int y) {
  int ch = 0, fg = 0, bg = 0;
  grid.GrabTileInt(x, y, ch, fg, bg);
  return {ch, fg, bg};
}

TEST_F(TilemapDraw, WholeGridReadsBackCellByCell) {
  auto grid = PositionGrid(kColumns, kRows);
  for (int scrollx : {0, 5}) {  // a scroll past the grid's room is pulled back to 0
    SCOPED_TRACE(scrollx);
    Cls();
    // Both passes must give the same cells, since a 12-wide grid in a 12-column window has no room
    // to scroll.
    EXPECT_EQ(grid->Draw(0, 0, scrollx, 0, -1, -1), 0);
    DecodedGrid cells = Cells();
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x)
        EXPECT_EQ(cells.At(x, y), CellOf(*grid, x, y)) << x << "," << y;
    }
  }
  // drawtime counts calls to Draw: one per pass, two passes.
  EXPECT_EQ(grid->drawtime, 2);
}

TEST_F(TilemapDraw, EqualColoursPaintAPlainRectangleWithoutGlyph) {
  auto grid = tilemap::Create(3, 2);
  // Colour 9 on both sides is never painted, so only cell (1,1) shows: drawn from window cell
  // (2,1), it lands on window cell (3,2), pixels 24..31 by 16..23.
  grid->Fill(255, 9, 9, 1);
  grid->SetTile(1, 1, 'A', 3, 3, 1);
  grid->Draw(2, 1, 0, 0, -1, -1);
  auto screen = Screen();
  const Rgb c3 = TestColour(3);
  EXPECT_EQ(BoxOf(*screen, c3), FilledBox(24, 16, 31, 23));
  // 96 * 48 = 4608 pixels less the 64 of that one cell stay black.
  EXPECT_EQ(BoxOf(*screen, Rgb{0, 0, 0}).count, kWidth * kHeight - 64);
}

// Colours 255 and transparentcolor are never painted: what is underneath stays.
TEST_F(TilemapDraw, NoColourAndTransparentColourLeaveWhatWasDrawnBefore) {
  auto under = tilemap::Create(4, 1);
  under->Fill(0, 5, 5, 1);
  under->Draw(0, 0, 0, 0, -1, -1);
  auto grid = tilemap::Create(4, 1);
  grid->SetTile(0, 0, 65, 9, 9, 1);
  grid->SetTile(1, 0, 65, 255, 255, 1);
  grid->SetTile(2, 0, 65, 255, 4, 1);  // background frame only: the whole cell in colour 4
  grid->SetTile(3, 0, 65, 4, 9, 1);    // glyph only, over colour 5
  grid->Draw(0, 0, 0, 0, -1, -1);
  auto screen = Screen();
  int lit = 0;  // pixels of glyph 65 that cover the colour 5 below
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) lit += TestGlyphLit(65, x, y, kCell, kCell);
  }
  // Cells 0 and 1 leave all 64 pixels of colour 5, cell 2 covers its cell, and cell 3 keeps colour
  // 5 only where the glyph is unlit.
  EXPECT_EQ(BoxOf(*screen, TestColour(5)).count, 3 * 64 - lit);
  EXPECT_EQ(BoxOf(*screen, TestColour(4)).x0, 16);
  EXPECT_EQ(decoder_->DecodeCell(*screen, 24, 0), (DecodedCell{65, 4, 5}));
  for (int x = 16; x < 24; ++x) {
    for (int y = 0; y < 8; ++y) ASSERT_EQ(PixelAt(*screen, x, y), TestColour(4));
  }
}

TEST_F(TilemapDraw, ATransparentColourOfTheGridsOwnIsSkipped) {
  auto grid = tilemap::Create(2, 1);
  grid->transparentcolor = 3;
  grid->SetTile(0, 0, 70, 3, 9, 1);  // 3 is now invisible, 9 an ordinary colour
  grid->SetTile(1, 0, 70, 3, 3, 1);
  grid->Draw(0, 0, 0, 0, -1, -1);
  // Foreground 3 is hidden, so only the background 9 shows and the cell decodes as one colour.
  EXPECT_EQ(CellAt(0, 0), (DecodedCell{0, 9, 9}));  // one colour: the lowest glyph fits
  // Nothing at all is painted, so the decoder finds no colour in the cell.
  EXPECT_EQ(CellAt(1, 0), (DecodedCell{0, -1, -1}));
}

TEST_F(TilemapDraw, ScaleTwoPlacesCellsByScaledCellSize) {
  // At scale 2 a cell is 16 pixels: drawn from window cell (1,1), grid cell 1 covers pixels 32..47
  // by 16..31.
  display.scale = 2;
  auto grid = tilemap::Create(2, 1);
  grid->SetTile(0, 0, 200, 20, 21, 1);
  grid->SetTile(1, 0, 0, 6, 6, 1);
  grid->Draw(1, 1, 0, 0, -1, -1);
  auto screen = Screen();
  EXPECT_EQ(BoxOf(*screen, TestColour(6)), FilledBox(32, 16, 47, 31));
  CellDecoder scaled = CellDecoder::FromDisplay();  // reads the scale of 2
  EXPECT_EQ(scaled.DecodeCell(*screen, 16, 16), (DecodedCell{200, 20, 21}));
  EXPECT_EQ(BoxOf(*screen, TestColour(21)).x0, 18);  // left of it the glyph's stem, 2 wide
  display.scale = 1;
}

// Zoom 2 at scale 1 looks like scale 2: each cell covers two by two window cells from the
// view's window cell, and the scroll picks the grid cells shown.
TEST_F(TilemapDraw, ZoomedCellsCoverZoomTimesZoomWindowCells) {
  auto grid = tilemap::Create(3, 1);
  grid->SetTile(0, 0, 0, 5, 5, 1);
  grid->SetTile(1, 0, 200, 20, 21, 1);
  grid->SetTile(2, 0, 0, 6, 6, 1);
  // With zoom 2 each cell spans 16 pixels from window cell (1,1): grid cell 1 at x 8..23, grid
  // cell 2 at x 24..39, both at y 8..23.
  grid->DrawZoomed(1, 1, 1, 0, 2, 1, 2);  // grid cells 1 and 2
  auto screen = Screen();
  EXPECT_EQ(BoxOf(*screen, TestColour(6)), FilledBox(24, 8, 39, 23));
  EXPECT_EQ(BoxOf(*screen, TestColour(5)).count, 0) << "cell 0 is scrolled out of the view";
  // FromDisplay reads the scale when it is built, so the scale is raised only around building the
  // decoder.
  display.scale = 2;
  CellDecoder zoomed = CellDecoder::FromDisplay();
  display.scale = 1;
  EXPECT_EQ(zoomed.DecodeCell(*screen, 8, 8), (DecodedCell{200, 20, 21}));
  EXPECT_EQ(display.scale, 1) << "the display's own scale is left alone";
}

struct ViewCase {
  const char* name;
  // x is the window column the view starts at, scrollx the first grid column, w the number of
  // columns (-1 the whole grid).
  int x, scrollx, w;
  const char* row;  // the screen's first row of glyphs: grid column c shows as 'a' + c
};

class TilemapDrawView : public TilemapDraw, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(TilemapDrawView, ShowsTheColumnsOfTheClampedView) {
  const ViewCase& c = GetParam();
  auto grid = tilemap::Create(10, 1);
  // Colours 1 and 2 differ, so every cell decodes back to its own glyph.
  for (int x = 0; x < 10; ++x) grid->SetTile(x, 0, static_cast<uint8_t>('a' + x), 1, 2, 1);
  grid->Draw(c.x, 0, c.scrollx, 0, c.w, -1);
  std::string row = decoder_->RowText(Cells(), 0);
  for (char& ch : row)
    if (ch == '\0') ch = '.';  // black: glyph 0 with no colours
  EXPECT_EQ(row, c.row);
  // Even views that show nothing count as one draw.
  EXPECT_EQ(grid->drawtime, 1);
}

// PastTheEnd: scroll 100 with w 3 is clamped to 7, showing columns 7..9. WiderThanGrid: w 50 is
// cut to 10, which leaves no room, so scroll 3 goes back to 0.
INSTANTIATE_TEST_SUITE_P(
    Scroll, TilemapDrawView,
    ::testing::Values(ViewCase{"PastTheEnd", 0, 100, 3, "hij........."},
                      ViewCase{"Negative", 1, -4, 3, ".abc........"},
                      ViewCase{"Middle", 0, 4, 3, "efg........."},
                      ViewCase{"WiderThanGrid", 2, 3, 50, "..abcdefghij"},
                      ViewCase{"WholeGridScrollPulledBack", 0, 5, -1, "abcdefghij.."},
                      ViewCase{"BelowMinusOneDrawsNothing", 0, 0, -2, "............"},
                      ViewCase{"Empty", 0, 0, 0, "............"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TilemapDraw, GridWithoutColumnsStillCountsTheDraw) {
  auto grid = tilemap::Create(0, 5);
  // Arguments in this file's use: position, velocity, blink period, life, glyph, foreground,
  // background.
  grid->AddParticle(0, 0, 1, 0, 0, 3, 65, 1, 2);
  EXPECT_EQ(grid->Draw(0, 0, 0, 0, -1, -1), 0);
  EXPECT_EQ(grid->drawtime, 1);
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 0, 0}).count, kWidth * kHeight);
  // With no columns to draw into, the particle is not aged either.
  EXPECT_EQ(grid->tplist.First()->life, 3);
}

// ---------------------------------------------------------------------------------------------
// Particles

std::shared_ptr<tilemap> BlankGrid(int w, int h) {
  auto grid = tilemap::Create(w, h);
  // Glyph 0 with colours 1 and 2 on every cell, so cells without a particle decode as {0, 1, 2}.
  grid->Fill(0, 1, 2, 1);
  return grid;
}

TEST_F(TilemapDraw, BlinkingParticleShowsInTheFirstHalfOfEachPeriod) {
  auto grid = BlankGrid(3, 1);
  // A blink period of 10 shows the particle for the first 5 draws of each period; life -1 keeps it
  // through all 22.
  grid->AddParticle(1.5f, 0.25f, 0, 0, 10, -1, 'P', 30, 31);
  std::string shown;
  for (int draw = 1; draw <= 22; ++draw) {
    Cls();
    grid->Draw(0, 0, 0, 0, -1, -1);
    shown += CellAt(1, 0) == DecodedCell{'P', 30, 31} ? 'x' : '.';
  }
  EXPECT_EQ(shown, "xxxxx.....xxxxx.....xx");
}

TEST_F(TilemapDraw, ParticleLifeCountsDrawsInView) {
  auto grid = BlankGrid(4, 1);
  // Life 1 is removed after its one draw, life 0 is stored as -1 once drawn, and -1 stays -1.
  auto once = grid->AddParticle(0, 0, 0, 0, 0, 1, 'a', 40, 41);
  auto endless = grid->AddParticle(1, 0, 0, 0, 0, 0, 'b', 42, 43);
  auto forever = grid->AddParticle(2, 0, 0, 0, 0, -1, 'c', 44, 45);
  grid->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(Cells().At(0, 0), (DecodedCell{'a', 40, 41}));  // shown in its one draw
  EXPECT_FALSE(grid->tplist.Contains(once));
  EXPECT_EQ(endless->life, -1);
  for (int i = 0; i < 3; ++i) grid->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(grid->tplist.Count(), 2);
  EXPECT_EQ(forever->life, -1);
  DecodedGrid cells = Cells();
  EXPECT_EQ(cells.At(0, 0), (DecodedCell{0, 1, 2}));
  EXPECT_EQ(cells.At(1, 0), (DecodedCell{'b', 42, 43}));
  EXPECT_EQ(cells.At(2, 0), (DecodedCell{'c', 44, 45}));
}

TEST_F(TilemapDraw, ParticleIsShownWhereItWasThenMoves) {
  auto grid = BlankGrid(5, 2);
  // Each draw shows the particle at its position, then moves it by (1, 0.5) and takes one from its
  // life of 3.
  auto p = grid->AddParticle(0.9f, 0, 1, 0.5f, 0, 3, 'm', 50, 255);
  grid->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(CellAt(0, 0), (DecodedCell{'m', 50, 2}));  // 255 keeps the cell's background
  Cls();
  grid->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(CellAt(1, 0), (DecodedCell{'m', 50, 2}));  // x 1.9, y 0.5
  Cls();
  grid->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(CellAt(2, 1), (DecodedCell{'m', 50, 2}));  // x 2.9, y 1.0, then gone
  EXPECT_TRUE(grid->tplist.IsEmpty());
  EXPECT_FLOAT_EQ(p->x, 3.9f);
}

TEST_F(TilemapDraw, ParticleOutsideTheViewNeitherShowsNorMovesNorAges) {
  auto grid = BlankGrid(10, 1);
  auto left = grid->AddParticle(-0.5f, 0, 1, 0, 0, 1, 'L', 60, 61);
  // The view covers grid columns 4..6, so x 7 is the first column past it and x -0.5 lies before
  // column 0.
  auto right = grid->AddParticle(7, 0, 1, 0, 0, 1, 'R', 62, 63);  // scrollx + w with the view 4..6
  grid->Draw(0, 0, 4, 0, 3, -1);
  for (const auto& p : {left, right}) {
    EXPECT_TRUE(grid->tplist.Contains(p));
    EXPECT_EQ(p->life, 1);
  }
  EXPECT_FLOAT_EQ(left->x, -0.5f);
  EXPECT_FLOAT_EQ(right->x, 7);
  // The three window columns show grid columns 4..6, which hold only glyph 0.
  EXPECT_EQ(decoder_->RowText(Cells(), 0).substr(0, 3), std::string(3, '\0'));
}

TEST_F(TilemapDraw, LaterParticleInTheSameCellWinsItsComponents) {
  auto grid = BlankGrid(2, 1);
  // Both particles floor to cell (1,0); the second comes later, so its glyph and background
  // replace the first's, while its foreground 255 leaves the first's 70.
  grid->AddParticle(1.2f, 0.5f, 0, 0, 0, -1, 'x', 70, 71);
  grid->AddParticle(1.7f, 0, 0, 0, 0, -1, 'y', 255, 72);
  grid->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(CellAt(1, 0), (DecodedCell{'y', 70, 72}));
  EXPECT_EQ(CellAt(0, 0), (DecodedCell{0, 1, 2}));
  uint8_t ch = 0, fg = 0, bg = 0;
  // Particles change only what is drawn, never the grid's own cells.
  grid->GrabTile(1, 0, ch, fg, bg);  // the grid itself is untouched
  EXPECT_EQ(ch, 0);
}

}  // namespace
