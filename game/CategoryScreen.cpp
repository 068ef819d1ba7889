// The category screen: the unlocked elements of the open category; a click puts one into the
// active selection slot and makes the other slot active.
#include "engine/grid/tilemap.h"
#include "game/EntryGrid.h"
#include "game/GameState.h"
#include "game/ScreenLayout.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"

namespace {

void DrawCategoryScreen() {
  game.screen->Fill(0, 9, 9, 0);
  DrawHelp(CategoryHelp());
  DrawFooterButtons(u"Return");
  ClearMouse();
  ClearKeys();
  DrawEntries(game.current->contains);
}

}  // namespace

void CategoryScreenPass(bool combineclick) {
  KeepScrollFor(game.current);
  if (game.drawn == 0) {
    DrawCategoryScreen();
    game.drawn = 1;
  }
  ForEachClickedEntry(game.current->contains, [](const std::shared_ptr<ele>& element) {
    game.selection[game.selslot] = element;
    game.selslot = 1 - game.selslot;
  });
  if (ScrollEntries(UnlockedCount(game.current->contains))) game.drawn = 0;
  if (KeyHitCount(KEY_SPACE) != 0) {
    game.current = nullptr;
    game.drawn = 0;
  }
  FooterPass(combineclick);
}
