#include "platform/input/Notice.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/input/EventTranslation.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"

namespace {

// The box belongs to the window being drawn to, else to whichever has the keyboard.
SDL_Window* OwnerWindow() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window ? window : SDL_GetKeyboardFocus();
}

// Gives the keyboard back to `window` and handles the focus events of the round trip to the
// box while they are still known to be ours. Waits at most a moment for them to arrive.
void ReturnFocus(SDL_Window* window) {
  constexpr uint32_t kSettleMillis = 300;
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  uint32_t start = MilliSecs();
  while (SDL_GetKeyboardFocus() != window && MilliSecs() - start < kSettleMillis) {
    PumpEvents();
    SleepMillis(5);
  }
  PumpEvents();
}

}  // namespace

void Notify(const String& text, int serious) {
  PumpEvents();  // input made before the box is handled as usual
  SDL_Window* owner = OwnerWindow();
  bool owner_had_focus = owner && SDL_GetKeyboardFocus() == owner;
  std::string message = ToUtf8(text);
  std::string caption = owner ? SDL_GetWindowTitle(owner) : "";

  SDL_MessageBoxButtonData ok{};
  ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  ok.buttonid = 0;
  ok.text = "OK";
  SDL_MessageBoxData box{};
  box.flags = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  box.window = owner;
  box.title = caption.c_str();
  box.message = message.c_str();
  box.numbuttons = 1;
  box.buttons = &ok;

  SetOwnModalWindowShowing(true);
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // No box without a display: the text must not be lost.
    std::fprintf(stderr, "%s\n", message.c_str());
  } else if (owner_had_focus) {
    ReturnFocus(owner);
  }
  SetOwnModalWindowShowing(false);
}
