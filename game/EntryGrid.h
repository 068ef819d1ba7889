// EntryGrid: where the categories screen and the category screen put their entries. Entry i
// (counting only unlocked entries, in list order) owns a field of 16 columns: its glyph, one
// blank cell and up to 14 characters of name. Fields run `columns` to a row, rows 4 apart,
// starting at row 5 (further down when the help text above took more than two rows).
//
// Entries whose rows do not all fit above the footer scroll a row at a time (`game.entryscroll`
// rows are scrolled off the top): Up and Down, the wheel, a swipe, or a click on the marks at
// the right edge that show more lies above or below.
#pragma once

#include <memory>

#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/GameState.h"
#include "platform/core/List.h"

// Column and row of entry i's glyph; the name starts two columns to its right.
int EntryColumn(int i);
int EntryRow(int i);
// True when entry i's row is in view.
bool EntryShown(int i);

// 1 when entry i is in view and the pointer lies in its click area: from its glyph to the end
// of its name, on its glyph's row and the rows above and below.
int PointerOnEntry(int i, int namelength);

// The scroll marks for `count` entries: an arrow up at the right edge of the first row in view
// when rows are scrolled off the top, an arrow down at the last when rows lie below.
void DrawScrollMarks(int count);
// Names the marks DrawScrollMarks draws as buttons, "Scroll up" and "Scroll down", so that the
// keyboard focus and a screen reader reach them: a player without a pointer or a wheel scrolls
// a category by them.
void NameScrollMarks(int count);
// Scrolls `count` entries by the keys, the wheel and clicks on the marks, held within the rows
// there are; true when the rows in view changed (the screen is then rebuilt).
bool ScrollEntries(int count);
// The first two screens begin at the top: a scroll is kept only while the same screen (the
// same category, or the categories screen for none) stays open.
void KeepScrollFor(cat* screen);
// Keeps `game.entryscroll` within the rows of `count` entries.
void HoldEntryScroll(int count);

template <class Entry>
int UnlockedCount(const List<std::shared_ptr<Entry>>& entries) {
  int count = 0;
  for (const auto& entry : entries) count += entry->unlocked != 0 ? 1 : 0;
  return count;
}

// Writes the glyph (own colours) and name (foreground 8) of every unlocked entry in view into
// `screen`, and the scroll marks.
template <class Entry>
void DrawEntries(const List<std::shared_ptr<Entry>>& entries) {
  const int count = UnlockedCount(entries);
  HoldEntryScroll(count);
  int i = 0;
  for (const auto& entry : entries) {
    if (entry->unlocked == 0) continue;
    if (EntryShown(i)) {
      game.screen->SetTile(EntryColumn(i), EntryRow(i), entry->char_, entry->fg, entry->bg, 0);
      game.screen->InsertString(EntryColumn(i) + 2, EntryRow(i), entry->name, 8, 255, 0, 0, 1);
    }
    ++i;
  }
  DrawScrollMarks(count);
}

// Calls `released(entry)` for every unlocked entry in view that the left button was released on.
template <class Entry, class Action>
void ForEachClickedEntry(const List<std::shared_ptr<Entry>>& entries, Action released) {
  if (!mouseclick1) return;
  int i = 0;
  for (const auto& entry : entries) {
    if (entry->unlocked == 0) continue;
    if (PointerOnEntry(i, static_cast<int>(entry->name.size()))) released(entry);
    ++i;
  }
}
