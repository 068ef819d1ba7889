// EntryGrid: where the categories screen and the category screen put their entries. Entry i
// (counting only unlocked entries, in list order) owns a field of 16 columns: its glyph, one
// blank cell and up to 14 characters of name. Fields run `columns` to a row, rows 4 apart,
// starting at row 5.
#pragma once

#include <memory>

#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/GameState.h"
#include "platform/core/List.h"

// Column and row of entry i's glyph; the name starts two columns to its right.
int EntryColumn(int i);
int EntryRow(int i);

// 1 when the pointer lies in entry i's click area: from its glyph to the end of its name, on
// its glyph's row and the rows above and below.
int PointerOnEntry(int i, int namelength);

// Writes the glyph (own colours) and name (foreground 8) of every unlocked entry into `screen`.
template <class Entry>
void DrawEntries(const List<std::shared_ptr<Entry>>& entries) {
  int i = 0;
  for (const auto& entry : entries) {
    if (entry->unlocked == 0) continue;
    game.screen->SetTile(EntryColumn(i), EntryRow(i), entry->char_, entry->fg, entry->bg, 0);
    game.screen->InsertString(EntryColumn(i) + 2, EntryRow(i), entry->name, 8, 255, 0, 0, 1);
    ++i;
  }
}

// Calls `released(entry)` for every unlocked entry that the left button was released on.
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
