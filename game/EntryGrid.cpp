#include "game/EntryGrid.h"

#include <algorithm>

#include "engine/display/DisplaySettings.h"
#include "game/ScreenLayout.h"
#include "platform/input/Input.h"

namespace {

constexpr uint8_t kMoreAboveGlyph = 24, kMoreBelowGlyph = 25;  // arrows up and down
constexpr uint8_t kMarkColour = 14;

// A grid narrower than 24 cells gives 0 columns; such a screen still shows one entry per row
// instead of dividing by zero.
int Columns() {
  return std::max(game.columns, 1);
}

// The glyph row of the first row in view: row 5 below a help text of up to two lines, one
// blank row after a longer one.
int TopRow() {
  const int helprows = static_cast<int>((game.current ? CategoryHelp() : CategoriesHelp()).size());
  return std::max(5, helprows + 3);
}

// Entry rows that fit between the help text and the footer, at least one.
int RowsInView() {
  return std::max(1, (FooterTop() - 2 - TopRow()) / 4 + 1);
}

int RowsOf(int count) {
  return (count + Columns() - 1) / Columns();
}

int MarkColumn() {
  return display.width - 2;
}

int LastRowInView() {
  return TopRow() + 4 * (RowsInView() - 1);
}

bool MoreAbove() {
  return game.entryscroll > 0;
}

bool MoreBelow(int count) {
  return game.entryscroll + RowsInView() < RowsOf(count);
}

// Clicks on a mark, in the 3 x 3 cells around it.
int MarkClicked(int row) {
  return mouseclick1 && MouseInRect(MarkColumn() - 1, row - 1, 3, 3);
}

}  // namespace

int EntryColumn(int i) {
  return (i % Columns()) * 16 + 4;
}

int EntryRow(int i) {
  return (i / Columns() - game.entryscroll) * 4 + TopRow();
}

bool EntryShown(int i) {
  const int row = i / Columns() - game.entryscroll;
  return row >= 0 && row < RowsInView();
}

int PointerOnEntry(int i, int namelength) {
  return EntryShown(i) && MouseInRect(EntryColumn(i), EntryRow(i) - 1, namelength + 2, 3);
}

void KeepScrollFor(cat* screen) {
  if (game.scrolled == screen) return;
  game.scrolled = screen;
  game.entryscroll = 0;
}

void HoldEntryScroll(int count) {
  game.entryscroll = std::clamp(game.entryscroll, 0, std::max(0, RowsOf(count) - RowsInView()));
}

void DrawScrollMarks(int count) {
  if (MoreAbove())
    game.screen->SetTile(MarkColumn(), TopRow(), kMoreAboveGlyph, kMarkColour, 255, 0);
  if (MoreBelow(count)) {
    game.screen->SetTile(MarkColumn(), LastRowInView(), kMoreBelowGlyph, kMarkColour, 255, 0);
  }
}

void NameScrollMarks(int count) {
  if (MoreAbove())
    game.screen->NameCells(ControlRole::Button, MarkColumn(), TopRow(), 1, 1, u"Scroll up");
  if (MoreBelow(count)) {
    game.screen->NameCells(ControlRole::Button, MarkColumn(), LastRowInView(), 1, 1,
                           u"Scroll down");
  }
}

bool ScrollEntries(int count) {
  if (RowsOf(count) <= RowsInView()) {
    MouseWheelTurn();  // nothing to scroll: turns are not kept for later
    return false;
  }
  const int before = game.entryscroll;
  int rows = -MouseWheelTurn();  // a notch away from the player shows the rows above
  if (KeyHitCount(KEY_UP) != 0) --rows;
  if (KeyHitCount(KEY_DOWN) != 0) ++rows;
  if (MoreAbove() && MarkClicked(TopRow())) rows -= RowsInView();
  if (MoreBelow(count) && MarkClicked(LastRowInView())) rows += RowsInView();
  game.entryscroll += rows;
  HoldEntryScroll(count);
  return game.entryscroll != before;
}
