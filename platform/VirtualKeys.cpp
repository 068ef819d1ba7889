/*
 * Converts SDL scancodes to the Windows-style key codes of KeyCodes.h. Letters, digits and
 * function keys are computed from runs of consecutive scancodes, and keypad keys depend on
 * NumLock. Everything else goes through one switch, which returns 0 for scancodes it does not
 * list.
 */
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include "platform/KeyCodes.h"

namespace {

// Keypad keys 1-9, 0 and the decimal point, with NumLock off.
int KeypadNavigationKey(int scancode) {
  // The table follows SDL's keypad order, KP_1 to KP_9, then KP_0 and KP_PERIOD: KP_7 is index 6,
  // KEY_HOME, and KP_5 gives KEY_CLEAR. It is only reached for scancodes in that range.
  static constexpr int kNavigation[] = {KEY_END,    KEY_DOWN,   KEY_PAGEDOWN, KEY_LEFT,
                                        KEY_CLEAR,  KEY_RIGHT,  KEY_HOME,     KEY_UP,
                                        KEY_PAGEUP, KEY_INSERT, KEY_DELETE};
  return kNavigation[scancode - SDL_SCANCODE_KP_1];
}

// Keypad keys 1-9, 0 and the decimal point, with NumLock on.
int KeypadNumberKey(int scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return KEY_NUM0;
  if (scancode == SDL_SCANCODE_KP_PERIOD) return KEY_NUMDECIMAL;
  // KP_1 to KP_9 give 97 to 105; for example, KP_3 gives 96 + 1 + 2 = 99.
  return KEY_NUM0 + 1 + (scancode - SDL_SCANCODE_KP_1);
}

// Several scancodes share a code here: both backslash keys, both Enter keys, both menu keys and
// both mute keys.
int OtherKey(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
      return KEY_ENTER;
    case SDL_SCANCODE_ESCAPE:
      return KEY_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return KEY_BACKSPACE;
    case SDL_SCANCODE_TAB:
      return KEY_TAB;
    case SDL_SCANCODE_SPACE:
      return KEY_SPACE;
    case SDL_SCANCODE_MINUS:
      return KEY_MINUS;
    case SDL_SCANCODE_EQUALS:
      return KEY_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET:
      return KEY_OPENBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
      return KEY_CLOSEBRACKET;
    case SDL_SCANCODE_BACKSLASH:
      return KEY_BACKSLASH;
    case SDL_SCANCODE_NONUSHASH:
      return KEY_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON:
      return KEY_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
      return KEY_QUOTES;
    case SDL_SCANCODE_GRAVE:
      return KEY_TILDE;
    case SDL_SCANCODE_COMMA:
      return KEY_COMMA;
    case SDL_SCANCODE_PERIOD:
      return KEY_PERIOD;
    case SDL_SCANCODE_SLASH:
      return KEY_SLASH;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return KEY_EXTRA_BACKSLASH;
    case SDL_SCANCODE_CAPSLOCK:
      return KEY_CAPSLOCK;
    case SDL_SCANCODE_PRINTSCREEN:
      return KEY_PRINTSCREEN;
    case SDL_SCANCODE_SCROLLLOCK:
      return KEY_SCROLLLOCK;
    case SDL_SCANCODE_PAUSE:
      return KEY_PAUSE;
    case SDL_SCANCODE_INSERT:
      return KEY_INSERT;
    case SDL_SCANCODE_HOME:
      return KEY_HOME;
    case SDL_SCANCODE_PAGEUP:
      return KEY_PAGEUP;
    case SDL_SCANCODE_DELETE:
      return KEY_DELETE;
    case SDL_SCANCODE_END:
      return KEY_END;
    case SDL_SCANCODE_PAGEDOWN:
      return KEY_PAGEDOWN;
    case SDL_SCANCODE_RIGHT:
      return KEY_RIGHT;
    case SDL_SCANCODE_LEFT:
      return KEY_LEFT;
    case SDL_SCANCODE_DOWN:
      return KEY_DOWN;
    case SDL_SCANCODE_UP:
      return KEY_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return KEY_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE:
      return KEY_NUMDIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY:
      return KEY_NUMMULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
      return KEY_NUMSUBTRACT;
    case SDL_SCANCODE_KP_PLUS:
      return KEY_NUMADD;
    case SDL_SCANCODE_KP_ENTER:
      return KEY_ENTER;
    case SDL_SCANCODE_CLEAR:
      return KEY_CLEAR;
    case SDL_SCANCODE_APPLICATION:
      return KEY_MENU;
    case SDL_SCANCODE_MENU:
      return KEY_MENU;
    case SDL_SCANCODE_SELECT:
      // Keys with no named constant in KeyCodes.h are returned as bare numbers.
      return 41;
    case SDL_SCANCODE_EXECUTE:
      return 43;
    case SDL_SCANCODE_HELP:
      return 47;
    case SDL_SCANCODE_SLEEP:
      return 95;
    case SDL_SCANCODE_LSHIFT:
      return KEY_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
      return KEY_RSHIFT;
    case SDL_SCANCODE_LCTRL:
      return KEY_LCONTROL;
    case SDL_SCANCODE_RCTRL:
      return KEY_RCONTROL;
    case SDL_SCANCODE_LALT:
      return KEY_LALT;
    case SDL_SCANCODE_RALT:
      return KEY_RALT;
    case SDL_SCANCODE_LGUI:
      return KEY_LWIN;
    case SDL_SCANCODE_RGUI:
      return KEY_RWIN;
    // Browser and media keys.
    case SDL_SCANCODE_AC_BACK:
      return 166;
    case SDL_SCANCODE_AC_FORWARD:
      return 167;
    case SDL_SCANCODE_AC_REFRESH:
      return 168;
    case SDL_SCANCODE_AC_STOP:
      return 169;
    case SDL_SCANCODE_AC_SEARCH:
      return 170;
    case SDL_SCANCODE_AC_BOOKMARKS:
      return 171;
    case SDL_SCANCODE_AC_HOME:
      return 172;
    case SDL_SCANCODE_MUTE:
      return 173;
    case SDL_SCANCODE_AUDIOMUTE:
      return 173;
    case SDL_SCANCODE_VOLUMEDOWN:
      return 174;
    case SDL_SCANCODE_VOLUMEUP:
      return 175;
    case SDL_SCANCODE_AUDIONEXT:
      return 176;
    case SDL_SCANCODE_AUDIOPREV:
      return 177;
    case SDL_SCANCODE_AUDIOSTOP:
      return 178;
    case SDL_SCANCODE_AUDIOPLAY:
      return 179;
    case SDL_SCANCODE_MAIL:
      return 180;
    case SDL_SCANCODE_MEDIASELECT:
      return 181;
    case SDL_SCANCODE_COMPUTER:
      return 182;
    case SDL_SCANCODE_CALCULATOR:
      return 183;
    default:
      // 0 lies outside the 1 to 255 range of key codes.
      return 0;
  }
}

}  // namespace

int VirtualKeyFromScancode(int scancode, bool numlock) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // For example, SDL_SCANCODE_C gives 65 + 2 = 67.
    return KEY_A + (scancode - SDL_SCANCODE_A);
  }
  // SDL numbers the digit keys 1 to 9 before 0, so 0 is handled on its own; SDL_SCANCODE_5 gives
  // 48 + 1 + 4 = 53.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return KEY_0 + 1 + (scancode - SDL_SCANCODE_1);
  }
  if (scancode == SDL_SCANCODE_0) return KEY_0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return KEY_F1 + (scancode - SDL_SCANCODE_F1);
  }
  // SDL's F13 to F24 do not follow on from F12, so they are counted from F13: F13 gives 112 + 12 =
  // 124 and F24 gives 135.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    return KEY_F1 + 12 + (scancode - SDL_SCANCODE_F13);
  }
  // The range covers exactly the eleven keys, KP_1 to KP_PERIOD, that both keypad helpers expect.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
    return numlock ? KeypadNumberKey(scancode) : KeypadNavigationKey(scancode);
  }
  return OtherKey(scancode);
}
