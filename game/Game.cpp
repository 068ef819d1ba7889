#include "game/Game.h"

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/GameState.h"
#include "game/Progress.h"
#include "game/Screens.h"
#include "game/WindowSettings.h"
#include "game/catalogue.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"

namespace {

// The "Combine" button's cells: 6 x 3 from column W - 11, row H - 3.
bool CombineClicked() {
  return MouseInRect(display.width - 11, display.height - 3, 6, 3) && mouseclick1;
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
}

void StartGame() {
  InitEngine();
  categories.Clear();
  elements.Clear();
  UseRememberedWindow();
  OpenDisplay(u"data\\graphics.txt", u"?USE_DEFAULT");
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
  const bool combineclick = CombineClicked();
  ToggleOverviewList();
  ScreenPass(combineclick);
  game.screen->Draw(0, 0, 0, 0, -1, -1);
  // Escape is asked only when no close request was pending.
  if (CloseRequested() || IsKeyDown(KEY_ESCAPE)) EndProgram();
  Flip(-1);
  SleepMillis(20);
}

void RunGame() {
  StartGame();
  for (;;) GamePass();
}
