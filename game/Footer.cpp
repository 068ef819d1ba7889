// The footer shared by the categories screen and the category screen: the second button
// ("Overview" or "Return"), the selection display, the "Found:" line, the combination and the
// "Hint" button, which does what H does for a player without a keyboard.
#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Popup.h"
#include "game/GameState.h"
#include "game/Hint.h"
#include "game/Progress.h"
#include "game/ScreenLayout.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "game/combine.h"
#include "platform/input/Input.h"

namespace {

constexpr uint8_t kActiveSlotGlyph = 26;  // an arrow pointing at the active slot

bool ButtonClicked(int column) {
  return MouseInRect(column, ButtonRow() - 1, 6, 3) && mouseclick1;
}

// The button at column W - 21: "Return" on the category screen, "Overview" on the other.
void SecondButton() {
  if (!ButtonClicked(SecondButtonColumn())) return;
  if (game.current) {
    game.current = nullptr;
  } else {
    game.listview = 1;
    ClearKeys();
    game.listscroll = 4;
  }
  game.drawn = 0;
}

// Slot 0 on row 1, slot 1 on row 2, each at column 1, with the marker in column 0.
void DrawSelection() {
  tilemap& screen = *game.screen;
  screen.SetTile(0, game.selslot + 1, kActiveSlotGlyph, 8, 255, 0);
  screen.SetTile(0, 2 - game.selslot, 0, 8, 255, 0);
  for (int slot = 0; slot < 2; ++slot) {
    const auto& element = game.selection[slot];
    if (element) {
      screen.SetTile(1, slot + 1, element->char_, element->fg, element->bg, 0);
    } else {
      screen.SetTile(1, slot + 1, 0, 0, 9, 0);
    }
  }
}

void ReportDiscoveries(const std::vector<std::shared_ptr<ele>>& results) {
  game.selection = {};
  game.selslot = 0;
  String error;
  const bool saved = WriteProgress(error);
  PopupOk(u"", DiscoveryMessage(ResultText(results), saved, error));
  game.drawn = 0;
}

void Combine(bool combineclick) {
  // Enter is asked on every pass, so a hit with an empty slot is used up.
  const bool enter = KeyHitCount(KEY_ENTER) != 0;
  if (!enter && !combineclick) return;
  if (!game.selection[0] || !game.selection[1]) return;
  const auto results = CombineElements(game.selection[0], game.selection[1]);
  game.found += static_cast<int>(results.size());
  if (results.empty()) {
    PopupOk(u"", u"Combination resulted in nothing new!");
  } else {
    ReportDiscoveries(results);
  }
}

}  // namespace

void DrawFooterButtons(const String& label) {
  game.screen->InsertString(HintColumn(), ButtonRow(), u"Hint", 46, 255, 0, 0, 1);
  game.screen->InsertString(SecondButtonColumn(), ButtonRow(), label, 46, 255, 0, 0, 1);
  game.screen->InsertString(CombineColumn(), ButtonRow(), u"Combine", 46, 255, 0, 0, 1);
}

void ShowHint() {
  PopupOk(u"Hint", NextHint(game.hint, elements));
}

void DrawFoundLine() {
  game.screen->InsertString(4, FoundRow(),
                            u"Found: " + IntToString(game.found) + u" / " + IntToString(elecount),
                            14, 255, 0, 0, 1);
}

void FooterPass(bool combineclick) {
  SecondButton();
  DrawSelection();
  DrawFoundLine();
  Combine(combineclick);
  if (ButtonClicked(HintColumn())) ShowHint();
}
