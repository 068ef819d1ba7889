// The categories screen: the unlocked categories in list order; a click opens one.
#include "engine/grid/tilemap.h"
#include "game/EntryGrid.h"
#include "game/GameState.h"
#include "game/ScreenLayout.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"

namespace {

void DrawCategoriesScreen() {
  game.screen->Fill(0, 9, 9, 0);
  DrawHelp(CategoriesHelp());
  DrawFooterButtons(u"Overview");
  // Whatever was pressed on the screen before must not act on this one.
  ClearMouse();
  ClearKeys();
  DrawEntries(categories);
}

}  // namespace

void CategoriesScreenPass(bool combineclick) {
  KeepScrollFor(nullptr);
  if (game.drawn == 0) {
    DrawCategoriesScreen();
    game.drawn = 1;
  }
  ForEachClickedEntry(categories, [](const std::shared_ptr<cat>& category) {
    game.current = category.get();
    game.drawn = 0;
  });
  if (ScrollEntries(UnlockedCount(categories))) game.drawn = 0;
  FooterPass(combineclick);
}
