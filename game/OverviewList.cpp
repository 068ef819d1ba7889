// The overview list: every found element with the two elements that make it, two entries to a
// row, scrolled by 32 rows with the arrow keys or the mouse wheel. It is rebuilt on every pass.
#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/GameState.h"
#include "game/ScreenControls.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"

namespace {

// The rows at which the list may begin: entries 1 to 32 from row 4, and three more pages.
constexpr int kTopScroll = 4;
constexpr int kBottomScroll = -92;
constexpr int kScrollStep = 32;

// Entries fill rows in pairs, one pair every second row: even y takes the left half of row y,
// odd y the right half of row y - 1 (also for negative y).
void DrawEntry(const ele& element, int y) {
  const int half = display.width / 2;
  const bool left = y % 2 == 0;
  const int glyphx = left ? 1 : half + 1;
  const int row = left ? y : y - 1;
  game.screen->SetTile(glyphx, row, element.char_, element.fg, element.bg, 0);
  game.screen->InsertString(glyphx + 2, row, OverviewText(element), 0, 9, 1, 0, 1);
}

void DrawOverviewList() {
  const int w = display.width, h = display.height;
  game.screen->Fill(0, 9, 9, 0);
  int y = game.listscroll;
  for (const auto& category : categories) {
    for (const auto& element : category->contains) {
      if (element->unlocked == 0) continue;
      DrawEntry(*element, y);
      ++y;
    }
  }
  // Bands over whatever entries reached the top four and bottom four rows.
  game.screen->SetTiles(0, 0, w, 4, 0, 0, 9, 0);
  game.screen->SetTiles(0, h - 4, w, 4, 0, 0, 9, 0);
  game.screen->InsertString(4, 1, u"Scroll the list using the arrow keys.", 14, 255, 0, 0, 1);
  DrawFoundLine();
  game.screen->InsertString(w - 11, h - 2, u"Return", 46, 255, 0, 0, 1);
  NameOverviewList();
}

}  // namespace

String OverviewText(const ele& element) {
  if (element.req1 && element.req2) {
    return element.name + u" @25@=@@ " + element.req1->name + u" @25@+@@ " + element.req2->name;
  }
  return element.name + u" @25@=@@ Basic element";
}

void OverviewListPass() {
  if (game.listscroll > kTopScroll) game.listscroll = kTopScroll;
  if (game.listscroll < kBottomScroll) game.listscroll = kBottomScroll;
  DrawOverviewList();
  if (MouseInRect(display.width - 11, display.height - 3, 6, 3) && mouseclick1) game.listview = 0;
  // A change shows, clamped, from the next pass on.
  if (KeyHitCount(KEY_UP) != 0) game.listscroll += kScrollStep;
  if (KeyHitCount(KEY_DOWN) != 0) game.listscroll -= kScrollStep;
  // The wheel as the arrow keys: one notch away from the player is one Up.
  game.listscroll += MouseWheelTurn() * kScrollStep;
}
