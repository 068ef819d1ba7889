// The X keysyms a screen reader is given for SDL's keys: what its commands and key echo match.
#include "platform/input/posix/MirrorPageKeysyms.h"

#include <SDL.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

struct Case {
  SDL_Keycode key;
  bool shift, numlock;
  unsigned keysym;
};

TEST(MirrorPageKeysyms, KeysAreGivenByXsOwnKeysyms) {
  const Case cases[] = {
      {SDLK_a, false, false, XK_a},
      {SDLK_a, true, false, XK_A},  // Shift gives the capital's keysym
      {SDLK_1, true, false, XK_1},  // left to the server's layout (AtkKeyEvent)
      {SDLK_SPACE, false, false, XK_space},
      {SDLK_TAB, true, false, XK_Tab},
      {SDLK_RETURN, false, false, XK_Return},
      {SDLK_ESCAPE, false, false, XK_Escape},
      {SDLK_LEFT, false, false, XK_Left},
      {SDLK_F5, false, false, XK_F5},
      {SDLK_INSERT, false, false, XK_Insert},
      {SDLK_RCTRL, false, false, XK_Control_R},
      // The keypad moves without Num Lock (a screen reader's review keys), types with it.
      {SDLK_KP_0, false, false, XK_KP_Insert},
      {SDLK_KP_0, false, true, XK_KP_0},
      {SDLK_KP_PERIOD, false, false, XK_KP_Delete},
      {SDLK_KP_ENTER, false, false, XK_KP_Enter},
      // Latin-1 characters are their own keysyms, the others Unicode's above 0x1000000.
      {0xe9, false, false, XK_eacute},
      {0x142, false, false, 0x1000142},
      {SDLK_UNKNOWN, false, false, 0},
      {SDLK_BRIGHTNESSUP, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysymOf(c.key, c.shift, c.numlock), c.keysym)
        << SDL_GetKeyName(c.key) << (c.shift ? " with Shift" : "")
        << (c.numlock ? " with Num Lock" : "");
  }
}

}  // namespace
