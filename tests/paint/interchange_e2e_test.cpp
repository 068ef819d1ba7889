// The painter's exports and imports through other formats: a drawing exported as REXPaint's .xp
// and opened again holds the same cells; the text export is the drawing's glyphs as UTF-8; the
// PNG export is the engine's picture of the whole canvas.
#include <algorithm>

#include "platform/pixmap/TPixmap.h"
#include "tests/paint/PaintSession.h"

namespace {

using paint_test::PaintSession;

TEST(PaintInterchange, XpRoundTripTextAndPicture) {
  EnsureDisplay();
  TempDir dir;
  ASSERT_TRUE(dir.Make("paint_interchange_"));
  PaintSession paint(dir);
  ASSERT_TRUE(paint.Start());
  paint.Keys("r");
  paint.DragCanvas(0, 0, 6, 2);
  paint.Click(64 + 3, 20, 3);  // palette colour 3 as the background (right click)
  paint.Keys("t");
  paint.ClickCanvas(1, 1);
  paint.Type("Hi");
  paint.Keys("Escape");
  auto drawn = paint.Export("art.vxtr");
  ASSERT_NE(drawn, nullptr);
  int ch = 0, fg = 0, bg = 0;
  drawn->GrabTileInt(1, 1, ch, fg, bg);
  EXPECT_EQ((std::vector<int>{ch, fg, bg}), (std::vector<int>{'H', 0, 3}));

  paint.Prompt("ctrl+e", "Export to (.png, .xp, .txt, .vxtr, .vxtm):", "art.xp");
  ASSERT_TRUE(paint.Shows("Exported to art.xp"));
  paint.Prompt("ctrl+e", "Export to (.png, .xp, .txt, .vxtr, .vxtm):", "art.txt");
  ASSERT_TRUE(paint.Shows("Exported to art.txt"));
  paint.Prompt("ctrl+e", "Export to (.png, .xp, .txt, .vxtr, .vxtm):", "art.png");
  ASSERT_TRUE(paint.Shows("Exported to art.png"));
  EXPECT_TRUE(paint.Shows("*untitled")) << "exports leave the drawing unsaved";

  const std::string text = dir.Bytes("art.txt");
  // Row 1: the rectangle's side (a full block, U+2588), "Hi", blanks as spaces.
  const std::string block = "\xE2\x96\x88";
  const size_t second = text.find('\n') + 1;
  EXPECT_EQ(text.substr(second, block.size() + 4), block + "Hi  ");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);

  auto picture = LoadPixmap(dir.PathOf("art.png"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 80 * 6);
  EXPECT_EQ(picture->height, 25 * 12);

  paint.Keys("ctrl+o");
  ASSERT_TRUE(paint.Shows("Open another drawing"));  // the drawing is unsaved: asked first
  paint.Prompt("Return", "Open file:", "art.xp");
  ASSERT_TRUE(paint.Shows("Opened art.xp"));
  auto back = paint.Export("back.vxtr");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmap, drawn->tmap);
}

}  // namespace
