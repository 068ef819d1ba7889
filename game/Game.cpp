#include "game/Game.h"

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/display/Placement.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Pointer.h"
#include "game/GameState.h"
#include "game/Progress.h"
#include "game/ScreenControls.h"
#include "game/ScreenLayout.h"
#include "game/Screens.h"
#include "game/WindowSettings.h"
#include "game/catalogue.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"

namespace {

// The "Combine" button's cells: 6 x 3 from column W - 11, row H - 3.
bool CombineClicked() {
  return MouseInRect(CombineColumn(), ButtonRow() - 1, 6, 3) && mouseclick1;
}

// A grid that follows the window got another size: the screen grid takes it and the screen
// is laid out anew. The overview list starts at its top again, as its pages change.
void FollowGridSize() {
  if (!GridSizeChanged()) return;
  game.screen = tilemap::Create(display.width, display.height);
  game.columns = (display.width - 8) / 16;
  game.drawn = 0;
  game.listscroll = 4;
}

// 'O' opens and closes the overview list on every screen; `current` is kept, so closing it
// returns to the screen that was open before.
void ToggleOverviewList() {
  if (KeyHitCount(KEY_O) == 0) return;
  game.listview = 1 - game.listview;
  ClearKeys();
  MouseWheelTurn();  // turns made before the list opened do not scroll it
  game.drawn = 0;
  game.listscroll = 4;
}

// H on the categories screen or a category screen: the next hint in a pop-up. The pop-up
// draws only itself and leaves the screen grid alone, so the screen comes back as it was.
// Hits on the overview list never get here: every way back from it flushes the keys.
void HintKey() {
  if (KeyHitCount(KEY_H) == 0 || game.listview == 1) return;
  ShowHint();
}

}  // namespace

void ScreenPass(bool combineclick) {
  if (game.listview == 1) {
    OverviewListPass();
    return;
  }
  if (mouseclick2) game.selslot = 1 - game.selslot;
  if (game.current) {
    CategoryScreenPass(combineclick);
  } else {
    CategoriesScreenPass(combineclick);
  }
  NameFooterState();
  HintKey();
}

void StartGame() {
  InitEngine();
  categories.Clear();
  elements.Clear();
  UseRememberedWindow();
  display.followwindow = true;  // the grid takes the cells that fit a small window or a phone
  OpenDisplay(u"data\\graphics.txt", u"?USE_DEFAULT");
  SetRightClickKey(KEY_S);  // switches the slot, for players without a right button
  RememberWindowAtExit();
  BuildCatalogue();
  game = GameState{};
  game.screen = tilemap::Create(display.width, display.height);
  game.columns = (display.width - 8) / 16;
  LoadOrCreateProgress();
}

void GamePass() {
  Cls();
  UpdateMouse();
  FollowGridSize();
  UpdateKeyboardFocus();
  const bool combineclick = CombineClicked();
  ToggleOverviewList();
  ScreenPass(combineclick);
  game.screen->Draw(0, 0, 0, 0, -1, -1);
  DrawKeyboardFocus(*game.screen, 0, 0);
  // Escape is asked only when no close request was pending.
  if (CloseRequested() || IsKeyDown(KEY_ESCAPE)) EndProgram();
  Flip(-1);
  SleepMillis(20);
}

void RunGame() {
  StartGame();
  for (;;) GamePass();
}
