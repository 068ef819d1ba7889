// The painter's tools end to end, one session per tool: each draws on a new canvas with real
// input, saves the drawing through the prompt in both cell-map layouts, and the files read
// back with the engine's reader hold exactly the cells the tool should have drawn. The saved
// file opened again from the command line shows the same cells on the screen (the run-length one
// for every tool, the plain one too for the brush).
#include <algorithm>
#include <functional>

#include "tests/paint/PaintSession.h"

namespace {

using paint_test::PaintSession;
using paint_test::Picture;

class PaintTools : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDisplay();
    ASSERT_TRUE(dir_.Make("paint_"));
    auto blank = tilemap::Create(80, 25);
    blank->Fill(0, 0, 7, 1);
    ASSERT_EQ(blank->Save(dir_.PathOf("blank.vxtr")), 1);
  }

  bool Start() { return paint_.Start(); }

  // Saves as `name`.vxtr and `name`.vxtm and checks both files hold `picture` at the canvas's
  // top-left `w` x `h` cells, and nothing else anywhere; then ends `paint` and opens the
  // run-length file in a new painter, which shows the same cells.
  void SavedBothWays(PaintSession& paint, const std::string& name, int w, int h,
                     const std::string& picture) {
    SavedAs(paint, name, w, h, picture);
    paint.Kill();
    Reopens(name + ".vxtr", w, h, picture);
  }

  void SavedAs(PaintSession& paint, const std::string& name, int w, int h,
               const std::string& picture) {
    for (const std::string ext : {".vxtr", ".vxtm"}) {
      paint.Prompt(ext == ".vxtr" ? "ctrl+s" : "ctrl+shift+s",
                   "Save as (.vxtr run-length, .vxtm plain):", name + ext);
      ASSERT_TRUE(paint.Shows("Saved " + name + ext));
      const std::string bytes = dir_.Bytes(name + ext);
      ASSERT_GE(bytes.size(), 4u);
      EXPECT_EQ(bytes.substr(0, 4), ext == ".vxtr" ? "VXTR" : "VXTM");
      auto grid = tilemap::Read(dir_.PathOf(name + ext));
      ASSERT_NE(grid, nullptr) << name << ext;
      ASSERT_EQ(grid->tmapw, 80);
      ASSERT_EQ(grid->tmaph, 25);
      EXPECT_EQ(Picture(*grid, 0, 0, w, h), picture) << name << ext;
      auto blank = grid->Copy();
      blank->SetTiles(0, 0, w, h, 0, 0, 7, 1);
      EXPECT_EQ(blank->tmap, tilemap::Read(dir_.PathOf("blank.vxtr"))->tmap)
          << "cells outside the drawing are untouched";
    }
  }

  void Reopens(const std::string& file, int w, int h, std::string picture) {
    std::replace(picture.begin(), picture.end(), ' ', '.');  // a space shows as a blank
    ReopensShowing(
        file, [&](const DecodedGrid& screen) { return paint_test::ScreenPicture(screen, w, h); },
        picture);
  }

  // Opens `file` in a new painter and waits until `read` of its screen gives `expected`.
  void ReopensShowing(const std::string& file,
                      const std::function<std::string(const DecodedGrid&)>& read,
                      const std::string& expected) {
    PaintSession again(dir_);
    ASSERT_TRUE(again.Start({file}));
    ASSERT_TRUE(again.Shows(file + "  80 x 25"));
    again.MoveTo(80, 30);  // over the panel, so no preview lies on the canvas
    std::string seen;
    EXPECT_TRUE(WaitUntil(
        [&] {
          const DecodedGrid screen = again.Cells();
          seen = screen.cells.empty() ? "" : read(screen);
          return seen == expected;
        },
        paint_test::kWait))
        << file << " opened again shows\n"
        << seen << "instead of\n"
        << expected;
  }

  TempDir dir_;
  PaintSession paint_{dir_};
};

TEST_F(PaintTools, BrushPaintsWhereItIsDraggedWithoutGapsAndReopens) {
  ASSERT_TRUE(Start());
  paint_.ClickCanvas(1, 1);
  paint_.DragCanvas(3, 2, 8, 2);
  SavedBothWays(paint_, "brush", 10, 4,
                "..........\n"
                ".#........\n"
                "...######.\n"
                "..........\n");
  paint_.Kill();
  PaintSession again(dir_);
  ASSERT_TRUE(again.Start({"brush.vxtm"}));
  ASSERT_TRUE(again.Shows("brush.vxtm  80 x 25"));
  // A full block in colour 0 is a cell of colour 0 on the screen; a blank cell shows colour 7.
  const DecodedGrid cells = again.Cells();
  EXPECT_EQ(cells.At(paint_test::kViewX + 1, paint_test::kViewY + 1).bg, 0);
  EXPECT_EQ(cells.At(paint_test::kViewX + 8, paint_test::kViewY + 2).bg, 0);
  EXPECT_EQ(cells.At(paint_test::kViewX + 9, paint_test::kViewY + 2).bg, 7);
  EXPECT_EQ(cells.At(paint_test::kViewX + 1, paint_test::kViewY + 2).bg, 7);
}

TEST_F(PaintTools, LineGoesStraightAndDiagonal) {
  ASSERT_TRUE(Start());
  paint_.Keys("l");
  paint_.DragCanvas(1, 1, 6, 1);
  paint_.DragCanvas(1, 2, 4, 5);
  SavedBothWays(paint_, "line", 8, 7,
                "........\n"
                ".######.\n"
                ".#......\n"
                "..#.....\n"
                "...#....\n"
                "....#...\n"
                "........\n");
}

TEST_F(PaintTools, RectangleOutlineThenFilled) {
  ASSERT_TRUE(Start());
  paint_.Keys("r");
  paint_.DragCanvas(5, 3, 1, 1);  // corners either way round
  paint_.Keys("r");               // again: filled
  ASSERT_TRUE(paint_.Shows("Rectangle (filled)"));
  paint_.DragCanvas(7, 1, 8, 2);
  SavedBothWays(paint_, "rect", 10, 5,
                "..........\n"
                ".#####.##.\n"
                ".#...#.##.\n"
                ".#####....\n"
                "..........\n");
}

TEST_F(PaintTools, OvalOutlineAndFilled) {
  ASSERT_TRUE(Start());
  paint_.Keys("o");
  paint_.DragCanvas(0, 0, 4, 4);
  paint_.Keys("o");
  paint_.DragCanvas(6, 0, 10, 4);
  SavedBothWays(paint_, "oval", 12, 5,
                ".###...###..\n"
                "#...#.#####.\n"
                "#...#.#####.\n"
                "#...#.#####.\n"
                ".###...###..\n");
}

TEST_F(PaintTools, FloodFillStopsAtTheBorder) {
  ASSERT_TRUE(Start());
  paint_.Keys("r");
  paint_.DragCanvas(0, 0, 4, 3);
  paint_.Keys("f");
  paint_.ClickCanvas(2, 1);
  SavedBothWays(paint_, "fill", 6, 5,
                "#####.\n"
                "#####.\n"
                "#####.\n"
                "#####.\n"
                "......\n");
}

// 4, 5 and 6 choose what a filled cell must share with the seed: with the glyph left out, a
// fill runs over a letter of the same colours, and still stops at cells of another background.
TEST_F(PaintTools, FloodFillMatchesWhatIsChosen) {
  auto start = tilemap::Read(dir_.PathOf("blank.vxtr"));
  start->SetTiles(0, 0, 6, 5, 0, 0, 1, 1);  // a frame of background 1
  start->SetTiles(1, 1, 4, 3, 0, 0, 7, 1);  // round blank cells
  start->SetTile(2, 2, 'a', 0, 7, 1);
  ASSERT_EQ(start->Save(dir_.PathOf("match.vxtr")), 1);
  ASSERT_TRUE(paint_.Start({"match.vxtr"}));
  ASSERT_TRUE(paint_.Shows("match.vxtr  80 x 25"));
  paint_.Keys("f");
  paint_.ClickCanvas(1, 1);
  auto every = paint_.Export("every.vxtr");
  ASSERT_NE(every, nullptr);
  EXPECT_EQ(Picture(*every, 0, 0, 6, 5),
            "??????\n"
            "?####?\n"
            "?#a##?\n"
            "?####?\n"
            "??????\n");
  paint_.Keys("ctrl+z 4");
  paint_.ClickCanvas(1, 1);
  auto colours = paint_.Export("colours.vxtr");
  ASSERT_NE(colours, nullptr);
  auto expected = start->Copy();
  expected->SetTiles(1, 1, 4, 3, 219, 0, 7, 1);
  EXPECT_EQ(colours->tmap, expected->tmap) << Picture(*colours, 0, 0, 6, 5);
}

TEST_F(PaintTools, TextIsTypedIntoCells) {
  ASSERT_TRUE(Start());
  paint_.Keys("t");
  paint_.ClickCanvas(1, 1);
  paint_.Type("Hi there");
  paint_.Keys("Return");
  paint_.Type("ok");
  paint_.Keys("Escape");
  SavedBothWays(paint_, "text", 10, 3,
                "..........\n"
                ".Hi there.\n"
                ".ok.......\n");
}

TEST_F(PaintTools, SelectionCopiesPastesAndFlips) {
  ASSERT_TRUE(Start());
  paint_.Keys("t");
  paint_.ClickCanvas(0, 0);
  paint_.Type("AB");
  paint_.Keys("Escape");
  paint_.Keys("s");
  paint_.DragCanvas(0, 0, 1, 0);
  paint_.Keys("ctrl+c");
  ASSERT_TRUE(paint_.Shows("Copied 2 x 1 cells."));
  paint_.Keys("ctrl+v");
  paint_.ClickCanvas(3, 2);
  paint_.Keys("h");  // the pasted cells are the selection now
  SavedBothWays(paint_, "select", 6, 3,
                "AB....\n"
                "......\n"
                "...BA.\n");
}

TEST_F(PaintTools, BoxLinesJoinWhereTheyMeet) {
  ASSERT_TRUE(Start());
  paint_.Keys("x");
  paint_.DragCanvas(0, 0, 4, 3);
  paint_.Keys("x");  // again: double
  ASSERT_TRUE(paint_.Shows("Box lines (double)"));
  paint_.DragCanvas(2, 0, 2, 3);
  // ┌─╥─┐ / │ ║ │ / │ ║ │ / └─╨─┘ in code page 437.
  const int expected[4][5] = {{218, 196, 210, 196, 191},
                              {179, 0, 186, 0, 179},
                              {179, 0, 186, 0, 179},
                              {192, 196, 208, 196, 217}};
  for (const std::string ext : {".vxtr", ".vxtm"}) {
    paint_.Prompt(ext == ".vxtr" ? "ctrl+s" : "ctrl+shift+s",
                  "Save as (.vxtr run-length, .vxtm plain):", "box" + ext);
    ASSERT_TRUE(paint_.Shows("Saved box" + ext));
    auto grid = tilemap::Read(dir_.PathOf("box" + ext));
    ASSERT_NE(grid, nullptr);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        int ch = 0, fg = 0, bg = 0;
        grid->GrabTileInt(x, y, ch, fg, bg);
        EXPECT_EQ(ch, expected[y][x]) << x << "," << y << ext;
        EXPECT_EQ(fg, 0);
        EXPECT_EQ(bg, 7);
      }
  }
  // Opened again, the screen shows the same glyphs: each cell's code in the ink's colours, 0 for
  // a blank (background 7 alone).
  auto codes = [](const std::function<int(int, int)>& code) {
    std::string out;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) out += std::to_string(code(x, y)) + (x < 4 ? " " : "\n");
    return out;
  };
  paint_.Kill();
  ReopensShowing(
      "box.vxtr",
      [&](const DecodedGrid& screen) {
        return codes([&](int x, int y) {
          const DecodedCell& c = screen.At(paint_test::kViewX + x, paint_test::kViewY + y);
          if (c.fg == -1 && c.bg == 7) return 0;
          return c.fg == 0 && c.bg == 7 ? c.glyph : -1;
        });
      },
      codes([&](int x, int y) { return expected[y][x]; }));
}

// Zoomed twice about the view's middle, scrolled by keys and by dragging with the middle button:
// a click lands on the canvas cell under the pointer each time.
TEST_F(PaintTools, ZoomAndScrollKeepClicksOnTheirCells) {
  ASSERT_TRUE(Start());
  paint_.MoveTo(80, 30);  // over the panel: the zoom keeps the view's middle in place
  paint_.Keys("equal");
  ASSERT_TRUE(paint_.Shows("zoom 2  from 16,6"));
  paint_.Click(10, 1 + 10);  // window cells (10, 10) of the view: canvas (16 + 5, 6 + 5)
  paint_.Keys("Right Right");
  ASSERT_TRUE(paint_.Shows("zoom 2  from 18,6"));
  paint_.Click(0, 1);  // canvas (18, 6)
  paint_.MoveTo(20, 21);
  ASSERT_TRUE(XButtonDown(2));  // X's middle button
  paint_.MoveTo(20, 21);        // a frame sees it held where it was pressed
  paint_.MoveTo(15, 21);
  paint_.MoveTo(10, 21);
  ASSERT_TRUE(XButtonUp(2));
  paint_.MoveTo(10, 21);  // a frame sees the button up where it was let go
  ASSERT_TRUE(paint_.Shows("zoom 2  from 23,6"));
  paint_.Click(0, 1);  // canvas (18 + 5, 6)
  paint_.Keys("minus");
  ASSERT_TRUE(paint_.Shows("zoom 1"));
  paint_.Prompt("ctrl+s", "Save as (.vxtr run-length, .vxtm plain):", "zoom.vxtr");
  ASSERT_TRUE(paint_.Shows("Saved zoom.vxtr"));
  auto grid = tilemap::Read(dir_.PathOf("zoom.vxtr"));
  ASSERT_NE(grid, nullptr);
  auto blank = tilemap::Read(dir_.PathOf("blank.vxtr"));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{21, 11}, {18, 6}, {23, 6}}) {
    int ch = 0, fg = 0, bg = 0;
    grid->GrabTileInt(x, y, ch, fg, bg);
    EXPECT_EQ(ch, 219) << x << "," << y;
    blank->SetTile(x, y, 219, 0, 7, 1);
  }
  EXPECT_EQ(grid->tmap, blank->tmap) << "no other cell was painted";
}

}  // namespace
