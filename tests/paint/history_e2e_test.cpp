// Undo and redo across a mix of every kind of change the painter makes: a stroke, a line, a
// filled rectangle, an oval, a fill, text, a paste, a flip, box lines, a cut, a resize and a
// clear. After each change the canvas is exported and read back with the engine's reader;
// undoing then walks back through exactly those canvases, cell for cell, and redoing walks
// forward again.
#include <functional>

#include "tests/paint/PaintSession.h"

namespace {

using paint_test::PaintSession;

TEST(PaintHistory, UndoAndRedoWalkThroughEveryChange) {
  EnsureDisplay();
  TempDir dir;
  ASSERT_TRUE(dir.Make("paint_history_"));
  PaintSession paint(dir);
  ASSERT_TRUE(paint.Start());

  std::vector<std::function<void()>> changes = {
      [&] { paint.DragCanvas(1, 1, 5, 1); },
      [&] {
        paint.Keys("l");
        paint.DragCanvas(0, 3, 9, 6);
      },
      [&] {
        paint.Keys("r r");
        paint.DragCanvas(10, 0, 13, 2);
      },
      [&] {
        paint.Keys("o");
        paint.DragCanvas(14, 0, 19, 4);
      },
      [&] {
        paint.Keys("f");
        paint.ClickCanvas(20, 10);
      },
      [&] {
        paint.Keys("t");
        paint.ClickCanvas(2, 8);
        paint.Type("Undo me");
        paint.Keys("Escape");
      },
      [&] {
        paint.Keys("s");
        paint.DragCanvas(2, 8, 5, 8);
        paint.Keys("ctrl+c ctrl+v");
        paint.ClickCanvas(30, 2);
      },
      [&] { paint.Keys("v h"); },
      [&] {
        paint.Keys("x");
        paint.DragCanvas(3, 12, 12, 16);
      },
      [&] {  // the left half of the box lines just drawn
        paint.Keys("s");
        paint.DragCanvas(3, 12, 7, 16);
        paint.Keys("ctrl+x");
      },
      [&] { paint.Prompt("ctrl+r", "Resize the canvas to width x height:", "40x18"); },
      [&] {
        paint.Keys("s");
        paint.DragCanvas(0, 0, 6, 4);
        paint.Keys("Delete");
      },
  };
  std::vector<std::vector<uint8_t>> states;
  auto first = paint.Export("state0.vxtr");
  ASSERT_NE(first, nullptr);
  states.push_back(first->tmap);
  for (size_t n = 0; n < changes.size(); ++n) {
    changes[n]();
    auto now = paint.Export("state" + std::to_string(n + 1) + ".vxtr");
    ASSERT_NE(now, nullptr) << "after change " << n + 1;
    ASSERT_NE(now->tmap, states.back()) << "change " << n + 1 << " changed nothing";
    states.push_back(now->tmap);
  }
  EXPECT_EQ(states[changes.size() - 1].size(), 3u * 40 * 18) << "the resize took effect";

  for (size_t n = changes.size(); n-- > 0;) {
    paint.Keys("ctrl+z");
    auto back = paint.Export("undone" + std::to_string(n) + ".vxtr");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tmap, states[n]) << "undoing change " << n + 1;
  }
  paint.Keys("ctrl+z");  // nothing more to undo
  EXPECT_EQ(paint.Export("still0.vxtr")->tmap, states[0]);
  for (size_t n = 1; n <= changes.size(); ++n) {
    paint.Keys(n % 2 ? "ctrl+y" : "ctrl+shift+z");
    auto again = paint.Export("redone" + std::to_string(n) + ".vxtr");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tmap, states[n]) << "redoing change " << n;
  }
}

}  // namespace
