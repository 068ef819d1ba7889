// The full-screen keys, the same on every system: while they are on, the window takes F11 and
// Alt+Enter from the input service (SetWindowKeyFilter) and toggles full screen with them in the
// system's own way (ToggleFullScreen).
#include "platform/input/EventTranslation.h"
#include "platform/input/KeyCodes.h"
#include "platform/window/WindowControl.h"

namespace {

bool fullscreen_keys = false;

// F11 and Alt+Enter belong to the window while the full-screen keys are on: a press toggles
// full screen, and neither press nor release reaches the program (an Enter that also toggled
// would act in the game too).
bool TakeFullScreenKey(int key, bool down, bool repeat, int mods) {
  constexpr int kAlt = 4;
  if (key != KEY_F11 && !(key == KEY_ENTER && (mods & kAlt))) return false;
  if (down && !repeat) ToggleFullScreen();
  return true;
}

}  // namespace

void SetFullScreenKeys(bool on) {
  fullscreen_keys = on;
  SetWindowKeyFilter(on ? TakeFullScreenKey : nullptr);
}

bool FullScreenKeys() {
  return fullscreen_keys;
}
