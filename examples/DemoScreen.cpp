#include "examples/DemoScreen.h"

#include <algorithm>

#include "engine/display/Placement.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Pointer.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"

namespace {

Navigation AskNavigation() {
  if (CloseRequested() || KeyHitCount(KEY_ESCAPE)) return Navigation::Quit;
  if (KeyHitCount(KEY_RIGHT)) return Navigation::Next;
  if (KeyHitCount(KEY_LEFT)) return Navigation::Previous;
  return Navigation::Stay;
}

}  // namespace

void DrawScreenFrame(tilemap& screen, const String& title, const String& page, const String& help) {
  // Glyph 0 on the transparent colour: nothing is painted until something is written.
  screen.Fill(0, demo_colour::kNone, demo_colour::kNone, 1);
  screen.ClearParticles();
  screen.ClearNames();  // the last screen's gadgets are not this one's
  screen.DrawWindow(title + u" (" + page + u")", 0, 0, screen.tmapw, screen.tmaph);
  const String keys = u"Left/Right: screens  Esc: quit  " + help;
  WriteText(screen, 2, screen.tmaph - 1, keys, demo_colour::kHelp);
  // Read by screen readers too: the keys are how a screen is left.
  const int width = std::min(static_cast<int>(keys.size()), screen.tmapw - 2);
  screen.NameCells(ControlRole::Text, 2, screen.tmaph - 1, width, 1, keys);
}

void WriteText(tilemap& screen, int x, int y, const String& text, uint8_t fg) {
  screen.InsertString(x, y, text, fg, demo_colour::kNone, 0, 1, 1);
}

void WriteField(tilemap& screen, int x, int y, int width, const String& text, uint8_t fg) {
  screen.SetTiles(x, y, width, 1, 0, demo_colour::kNone, demo_colour::kNone, 1);
  WriteText(screen, x, y, Left(text, width), fg);
}

Navigation RunScreen(tilemap& screen, const std::function<void()>& update,
                     const std::function<void()>& overlay) {
  ClearKeys();  // a key pressed on the screen before does not act here
  for (;;) {
    UpdateMouse();
    if (GridSizeChanged()) return Navigation::Again;
    UpdateKeyboardFocus();  // Tab and Enter reach the gadgets, which name themselves
    if (update) update();
    // Cleared after the update: a pop-up or prompt opened there leaves its last picture in the
    // back buffer.
    Cls();
    screen.Draw(0, 0, 0, 0, -1, -1);
    DrawKeyboardFocus(screen, 0, 0);
    if (overlay) overlay();
    const Navigation navigation = AskNavigation();
    if (navigation != Navigation::Stay) return navigation;
    Flip(-1);
    SleepMillis(20);
  }
}
