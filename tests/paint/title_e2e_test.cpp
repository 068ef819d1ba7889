// A title screen for the game drawn in the painter as a person would: a new canvas, its
// background filled, a double frame of box lines with a single line joining it, and text. The
// saved file holds what was drawn. With GLOAM_PAINT_SHOTS set it keeps the pictures of the
// README: the drawing, the pickers in use and the help.
#include "tests/paint/PaintSession.h"

namespace {

using paint_test::PaintSession;

constexpr int kPaletteX = 64, kPaletteY = 20;  // colour n at (64 + n % 16, 20 + n / 16)
constexpr int kGlyphX = 64, kGlyphY = 2;       // glyph n at (64 + n % 16, 2 + n / 16)

TEST(PaintTitle, ATitleScreenWithBoxLinesFillAndText) {
  EnsureDisplay();
  TempDir dir;
  ASSERT_TRUE(dir.Make("paint_title_"));
  PaintSession paint(dir);
  ASSERT_TRUE(paint.Start());
  paint.Prompt("ctrl+n", "New canvas, width x height:", "60x20");
  ASSERT_TRUE(paint.Shows("untitled  60 x 20"));
  auto colour = [&](int n, int button) {
    paint.Click(kPaletteX + n % 16, kPaletteY + n / 16, button);
  };
  colour(20, 3);      // background: night blue
  paint.Keys("1 2");  // apply the background alone
  paint.Keys("f");
  paint.ClickCanvas(30, 10);
  paint.Keys("1 2");
  colour(40, 1);  // gold
  paint.Keys("x x");
  paint.DragCanvas(1, 1, 58, 18);
  paint.Keys("x");
  paint.DragCanvas(1, 5, 58, 5);
  paint.Keys("t");
  colour(5, 1);
  paint.ClickCanvas(20, 3);
  paint.Type("G L O A M R E A C H");
  colour(0, 1);
  paint.ClickCanvas(10, 8);
  paint.Type("Combine two elements you know");
  paint.ClickCanvas(15, 10);
  paint.Type("to discover a third.");
  colour(14, 1);
  paint.ClickCanvas(24, 14);
  paint.Type("Press Enter");
  paint.Keys("Escape");
  paint.MoveTo(40, 30);
  paint.Keep("paint-title.png");

  paint.Keys("b");
  paint.Click(kGlyphX + 15, kGlyphY + 0);  // glyph 15, a sun
  paint.MoveTo(30, 17);                    // the brush's preview on the canvas
  paint.Keep("paint-pickers.png");

  paint.Keys("F1");
  ASSERT_TRUE(paint.Shows("Help: the keys of the painter"));
  paint.Keep("paint-help.png");
  paint.Keys("F1");

  paint.Prompt("ctrl+s", "Save as (.vxtr run-length, .vxtm plain):", "title.vxtr");
  ASSERT_TRUE(paint.Shows("Saved title.vxtr"));
  auto title = tilemap::Read(dir.PathOf("title.vxtr"));
  ASSERT_NE(title, nullptr);
  auto row = [&](int y, int x0, int n) {
    std::string text;
    for (int x = x0; x < x0 + n; ++x) {
      int ch = 0, fg = 0, bg = 0;
      title->GrabTileInt(x, y, ch, fg, bg);
      text += static_cast<char>(ch);
    }
    return text;
  };
  EXPECT_EQ(row(3, 20, 19), "G L O A M R E A C H");
  EXPECT_EQ(row(8, 10, 29), "Combine two elements you know");
  int ch = 0, fg = 0, bg = 0;
  title->GrabTileInt(1, 1, ch, fg, bg);
  EXPECT_EQ((std::vector<int>{ch, fg, bg}), (std::vector<int>{201, 40, 20}));  // ╔
  title->GrabTileInt(1, 5, ch, fg, bg);
  EXPECT_EQ(ch, 199);  // ╟: the single line joins the double frame
  title->GrabTileInt(58, 5, ch, fg, bg);
  EXPECT_EQ(ch, 182);  // ╢
  title->GrabTileInt(30, 12, ch, fg, bg);
  EXPECT_EQ(bg, 20) << "the fill reached the middle";
  title->GrabTileInt(0, 0, ch, fg, bg);
  EXPECT_EQ(bg, 20) << "and the corners";
}

}  // namespace
