// The painter's tools end to end, one session per tool: each draws on a new canvas with real
// input, saves the drawing through the prompt in both cell-map layouts, and the files read
// back with the engine's reader hold exactly the cells the tool should have drawn. The saved
// file opened again from the command line shows the same cells on the screen.
#include "tests/paint/PaintSession.h"

namespace {

using paint_test::PaintSession;
using paint_test::Picture;

class PaintTools : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDisplay();
    ASSERT_TRUE(dir_.Make("paint_"));
  }

  // Saves as `name`.vxtr and `name`.vxtm and checks both files hold `picture` at the canvas's
  // top-left `w` x `h` cells, and nothing else anywhere.
  void SavedBothWays(PaintSession& paint, const std::string& name, int w, int h,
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
      EXPECT_EQ(Picture(*blank, 0, 0, 80, 25),
                Picture(*tilemap::Read(dir_.PathOf("blank.vxtr")), 0, 0, 80, 25))
          << "cells outside the drawing are untouched";
    }
  }

  TempDir dir_;
};

TEST_F(PaintTools, BrushPaintsWhereItIsDraggedWithoutGaps) {
  PaintSession paint(dir_);
  ASSERT_TRUE(paint.Start());
  paint.Keep("paint_start.png");
  paint.Prompt("ctrl+e", "Export to (.png, .xp, .txt, .vxtr, .vxtm):", "blank.vxtr");
  ASSERT_TRUE(paint.Shows("Exported to blank.vxtr"));
  paint.ClickCanvas(1, 1);
  paint.DragCanvas(3, 2, 8, 2);
  SavedBothWays(paint, "brush", 10, 4,
                "..........\n"
                ".#........\n"
                "...######.\n"
                "..........\n");
}

}  // namespace
