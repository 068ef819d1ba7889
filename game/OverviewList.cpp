// The overview list: every found element with the two elements that make it, scrolled by a page
// with the arrow keys or the mouse wheel. It is rebuilt on every pass.
//
// Where two texts fit side by side, entries come two to a row, one pair every second row; else
// one to a row. A page is what rows 4 to H - 5 show, and the list is scrolled by whole pages
// down to the page that holds the catalogue's last entry, so every entry comes into view at
// every height. At 40 rows that is 32 entries a page and the four pages from rows 4, -28, -60
// and -92.
#include <algorithm>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/GameState.h"
#include "game/ScreenLayout.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"

namespace {

constexpr int kTopScroll = 4;   // the list's first row
constexpr int kBottomBand = 4;  // rows below the list: the footer

int RowsInView() {
  return std::max(1, display.height - kBottomBand - kTopScroll);
}

// The cells a text with colour codes takes: the codes ("@25@", "@@") take none.
int CellsOf(const String& text) {
  int cells = 0;
  bool code = false;
  for (char16_t c : text) {
    if (c == u'@') {
      code = !code;
    } else if (!code) {
      ++cells;
    }
  }
  return cells;
}

// The longest text an entry of the catalogue has, so the layout does not change as the player
// finds more.
int LongestText() {
  int longest = 0;
  for (const auto& element : elements) longest = std::max(longest, CellsOf(OverviewText(*element)));
  return longest;
}

// Two texts side by side: each from two columns right of its glyph, the left one up to the
// middle, the right one up to the edge.
bool Pairs() {
  const int half = display.width / 2;
  return std::min(half - 3, display.width - half - 3) >= LongestText();
}

// Entries on one page: pairs every second row, else one a row.
int PageStep() {
  return Pairs() ? 2 * ((RowsInView() + 1) / 2) : RowsInView();
}

int BottomScroll() {
  const int pages = std::max(1, (elecount + PageStep() - 1) / PageStep());
  return kTopScroll - PageStep() * (pages - 1);
}

// Entry number y - listscroll at y: in pairs, even y takes the left half of row y and odd y
// the right half of row y - 1 (also for negative y); one to a row, row y.
void DrawEntry(const ele& element, int y) {
  const int half = display.width / 2;
  const bool left = !Pairs() || y % 2 == 0;
  const int glyphx = left ? 1 : half + 1;
  const int row = left || !Pairs() ? y : y - 1;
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
  game.screen->SetTiles(0, 0, w, kTopScroll, 0, 0, 9, 0);
  game.screen->SetTiles(0, h - kBottomBand, w, kBottomBand, 0, 0, 9, 0);
  DrawHelp(OverviewHelp());
  DrawFoundLine();
  game.screen->InsertString(CombineColumn(), ButtonRow(), u"Return", 46, 255, 0, 0, 1);
}

}  // namespace

String OverviewText(const ele& element) {
  if (element.req1 && element.req2) {
    return element.name + u" @25@=@@ " + element.req1->name + u" @25@+@@ " + element.req2->name;
  }
  return element.name + u" @25@=@@ Basic element";
}

void OverviewListPass() {
  game.listscroll = std::clamp(game.listscroll, BottomScroll(), kTopScroll);
  DrawOverviewList();
  if (MouseInRect(CombineColumn(), ButtonRow() - 1, 6, 3) && mouseclick1) game.listview = 0;
  // A change shows, clamped, from the next pass on.
  const int step = PageStep();
  if (KeyHitCount(KEY_UP) != 0) game.listscroll += step;
  if (KeyHitCount(KEY_DOWN) != 0) game.listscroll -= step;
  // The wheel as the arrow keys: one notch away from the player is one Up.
  game.listscroll += MouseWheelTurn() * step;
}
