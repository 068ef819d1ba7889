// The categories screen: the unlocked categories in list order; a click opens one.
#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "game/EntryGrid.h"
#include "game/GameState.h"
#include "game/ScreenControls.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"

namespace {

void DrawCategoriesScreen() {
  const int w = display.width, h = display.height;
  game.screen->Fill(0, 9, 9, 0);
  game.screen->InsertString(4, 1, u"Click on a category to select an element within.", 14, 255, 0,
                            0, 1);
  game.screen->InsertString(w - 11, h - 2, u"Combine", 46, 255, 0, 0, 1);
  game.screen->InsertString(w - 21, h - 2, u"Overview", 46, 255, 0, 0, 1);
  // Whatever was pressed on the screen before must not act on this one.
  ClearMouse();
  ClearKeys();
  DrawEntries(categories);
  NameCategoriesScreen();
}

}  // namespace

void CategoriesScreenPass(bool combineclick) {
  if (game.drawn == 0) {
    DrawCategoriesScreen();
    game.drawn = 1;
  }
  ForEachClickedEntry(categories, [](const std::shared_ptr<cat>& category) {
    game.current = category.get();
    game.drawn = 0;
  });
  FooterPass(combineclick);
}
