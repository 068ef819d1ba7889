#include "game/ScreenControls.h"

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "game/EntryGrid.h"
#include "game/GameState.h"
#include "game/Screens.h"

namespace {

int Length(const String& text) {
  return static_cast<int>(text.size());
}

// Each unlocked entry from its glyph to the end of its name, where DrawEntries writes it.
template <class Entry>
void NameEntries(const List<std::shared_ptr<Entry>>& entries) {
  int i = 0;
  for (const auto& entry : entries) {
    if (entry->unlocked == 0) continue;
    game.screen->NameCells(ControlRole::Entry, EntryColumn(i), EntryRow(i), Length(entry->name) + 2,
                           1, entry->name);
    ++i;
  }
}

// A button's caption on the footer's row, at column W - `fromright`.
void NameFooterButton(int fromright, const String& caption) {
  game.screen->NameCells(ControlRole::Button, display.width - fromright, display.height - 2,
                         Length(caption), 1, caption);
}

void NameText(int x, int y, const String& text) {
  game.screen->NameCells(ControlRole::Text, x, y, Length(text), 1, text);
}

// The "Found:" line, named over the width of its longest text so that the named rectangle stays
// put as the count grows.
void NameFoundLine() {
  const String text = u"Found: " + IntToString(game.found) + u" / " + IntToString(elecount);
  game.screen->NameCells(ControlRole::Text, 4, display.height - 2, 16, 1, text);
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
  NameText(4, 1, u"Click on a category to select an element within.");
  NameEntries(categories);
  NameFooterButton(21, u"Overview");
  NameFooterButton(11, u"Combine");
  // The footer's "Hint" button, once the footer draws one, is named here with the others.
}

void NameCategoryScreen() {
  game.screen->ClearNames();
  NameText(4, 1, u"Select two elements with LMB and combine them with ENTER. RMB to");
  NameText(4, 2, u"switch selection. SPACEBAR to exit a category.");
  NameEntries(game.current->contains);
  NameFooterButton(21, u"Return");
  NameFooterButton(11, u"Combine");
}

void NameOverviewList() {
  game.screen->ClearNames();
  NameText(4, 1, u"Scroll the list using the arrow keys.");
  const int half = display.width / 2;
  int y = game.listscroll;
  for (const auto& category : categories) {
    for (const auto& element : category->contains) {
      if (element->unlocked == 0) continue;
      const bool left = y % 2 == 0;
      const int row = left ? y : y - 1;
      if (row >= 4 && row < display.height - 4) {
        String text = OverviewText(*element);
        text = Replace(Replace(text, u"@25@", u""), u"@@", u"");
        NameText(left ? 1 : half + 1, row, text);
      }
      ++y;
    }
  }
  NameFoundLine();
  NameFooterButton(11, u"Return");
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
