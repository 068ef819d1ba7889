#include "game/ScreenControls.h"

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "game/EntryGrid.h"
#include "game/GameState.h"
#include "game/ScreenLayout.h"
#include "game/Screens.h"

namespace {

constexpr int kHelpColumn = 4;  // where DrawHelp writes the help lines, from row 1

int Length(const String& text) {
  return static_cast<int>(text.size());
}

void NameText(int x, int y, const String& text) {
  game.screen->NameCells(ControlRole::Text, x, y, Length(text), 1, text);
}

void NameHelp(const std::vector<String>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    NameText(kHelpColumn, 1 + static_cast<int>(i), lines[i]);
  }
}

// Each unlocked entry in view from its glyph to the end of its name, where DrawEntries writes
// it.
template <class Entry>
void NameEntries(const List<std::shared_ptr<Entry>>& entries) {
  int i = 0;
  for (const auto& entry : entries) {
    if (entry->unlocked == 0) continue;
    if (EntryShown(i)) {
      game.screen->NameCells(ControlRole::Entry, EntryColumn(i), EntryRow(i),
                             Length(entry->name) + 2, 1, entry->name);
    }
    ++i;
  }
}

void NameButton(int column, const String& caption) {
  game.screen->NameCells(ControlRole::Button, column, ButtonRow(), Length(caption), 1, caption);
}

// The buttons DrawFooterButtons writes: "Hint", the second button and "Combine".
void NameFooterButtons(const String& second) {
  NameButton(HintColumn(), u"Hint");
  NameButton(SecondButtonColumn(), second);
  NameButton(CombineColumn(), u"Combine");
}

// The "Found:" line, named over the width of its longest text so that the named rectangle stays
// put as the count grows.
void NameFoundLine() {
  const String text = u"Found: " + IntToString(game.found) + u" / " + IntToString(elecount);
  game.screen->NameCells(ControlRole::Text, 4, FoundRow(), 16, 1, text);
}

bool InASlot(const String& name) {
  for (const auto& element : game.selection) {
    if (element && element->name == name) return true;
  }
  return false;
}

}  // namespace

void NameCategoriesScreen() {
  game.screen->ClearNames();
  NameHelp(CategoriesHelp());
  NameEntries(categories);
  NameScrollMarks(UnlockedCount(categories));
  NameFooterButtons(u"Overview");
}

void NameCategoryScreen() {
  game.screen->ClearNames();
  NameHelp(CategoryHelp());
  NameEntries(game.current->contains);
  NameScrollMarks(UnlockedCount(game.current->contains));
  NameFooterButtons(u"Return");
}

void NameOverviewEntry(const ele& element, int glyphx, int row) {
  if (row < 4 || row >= display.height - 4) return;  // under the bands
  NameText(glyphx, row, Replace(Replace(OverviewText(element), u"@25@", u""), u"@@", u""));
}

void NameOverviewList() {
  NameHelp(OverviewHelp());
  NameFoundLine();
  NameButton(CombineColumn(), u"Return");
}

void NameFooterState() {
  static const char16_t* const kSlots[] = {u"first slot: ", u"second slot: "};
  for (int slot = 0; slot < 2; ++slot) {
    const auto& element = game.selection[slot];
    game.screen->NameCells(ControlRole::Text, 0, slot + 1, 2, 1,
                           kSlots[slot] + (element ? element->name : String(u"empty")), false,
                           game.selslot == slot);
  }
  for (NamedCells& named : game.screen->names) {
    if (named.role == ControlRole::Entry) named.selected = game.current && InASlot(named.name);
  }
  NameFoundLine();
}
