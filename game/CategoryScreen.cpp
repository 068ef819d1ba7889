// The category screen: the unlocked elements of the open category; a click puts one into the
// active selection slot and makes the other slot active.
#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "game/EntryGrid.h"
#include "game/GameState.h"
#include "game/ScreenControls.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"

namespace {

void DrawCategoryScreen() {
  const int w = display.width, h = display.height;
  game.screen->Fill(0, 9, 9, 0);
  game.screen->InsertString(
      4, 1, u"Select two elements with LMB and combine them with ENTER. RMB to", 14, 255, 0, 0, 1);
  game.screen->InsertString(4, 2, u"switch selection. SPACEBAR to exit a category.", 14, 255, 0, 0,
                            1);
  game.screen->InsertString(w - 21, h - 2, u"Return", 46, 255, 0, 0, 1);
  game.screen->InsertString(w - 11, h - 2, u"Combine", 46, 255, 0, 0, 1);
  ClearMouse();
  ClearKeys();
  DrawEntries(game.current->contains);
  NameCategoryScreen();
}

}  // namespace

void CategoryScreenPass(bool combineclick) {
  if (game.drawn == 0) {
    DrawCategoryScreen();
    game.drawn = 1;
  }
  ForEachClickedEntry(game.current->contains, [](const std::shared_ptr<ele>& element) {
    game.selection[game.selslot] = element;
    game.selslot = 1 - game.selslot;
  });
  if (KeyHitCount(KEY_SPACE) != 0) {
    game.current = nullptr;
    game.drawn = 0;
  }
  FooterPass(combineclick);
}
