/*
 * Maps SDL scancodes to virtual-key codes. Runs of scancodes that are contiguous in SDL (letters,
 * digits, F1-F12, F13-F24, keypad digits and decimal) map by their offset from the run's first
 * member, and the keypad chooses between digit and navigation codes by the NumLock flag. Every
 * other scancode is looked up in one table, and any scancode not listed gives 0.
 */
#include "platform/input/VirtualKeys.h"

#include <SDL.h>

#include "platform/input/KeyCodes.h"

namespace {

// Keypad keys 1-9, 0 and the decimal point, with NumLock off.
int KeypadNavigationKey(int scancode) {
  static constexpr int kNavigation[] = {KEY_END,    KEY_DOWN,   KEY_PAGEDOWN, KEY_LEFT,
                                        KEY_CLEAR,  KEY_RIGHT,  KEY_HOME,     KEY_UP,
                                        KEY_PAGEUP, KEY_INSERT, KEY_DELETE};
  // Indexed by offset from KP_1, so the array follows SDL's keypad order 1-9, 0, period. For
  // example KP_0, offset 9, gives KEY_INSERT. Valid only for KP_1 through KP_PERIOD, which the
  // caller's range check ensures.
  return kNavigation[scancode - SDL_SCANCODE_KP_1];
}

// Keypad keys 1-9, 0 and the decimal point, with NumLock on.
int KeypadNumberKey(int scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return KEY_NUM0;
  if (scancode == SDL_SCANCODE_KP_PERIOD) return KEY_NUMDECIMAL;
  // SDL places KP_0 and the period after KP_9, so they are answered before the arithmetic. KP_5 is
  // offset 4 from KP_1, giving KEY_NUM0 + 5.
  return KEY_NUM0 + 1 + (scancode - SDL_SCANCODE_KP_1);
}

// One table entry: an SDL scancode and the key code it yields.
struct KeyPair {
  int scancode;
  int code;
};

// Every other key with a code.
constexpr KeyPair kOtherKeys[] = {
    {SDL_SCANCODE_RETURN, KEY_ENTER},
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUALS},
    {SDL_SCANCODE_LEFTBRACKET, KEY_OPENBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_CLOSEBRACKET},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, KEY_BACKSLASH},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_QUOTES},
    {SDL_SCANCODE_GRAVE, KEY_TILDE},
    {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_PERIOD},
    {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_NONUSBACKSLASH, KEY_EXTRA_BACKSLASH},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK},
    {SDL_SCANCODE_PRINTSCREEN, KEY_PRINTSCREEN},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLLLOCK},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_INSERT, KEY_INSERT},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_PAGEUP, KEY_PAGEUP},
    {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_PAGEDOWN, KEY_PAGEDOWN},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, KEY_NUMDIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_NUMMULTIPLY},
    {SDL_SCANCODE_KP_MINUS, KEY_NUMSUBTRACT},
    {SDL_SCANCODE_KP_PLUS, KEY_NUMADD},
    {SDL_SCANCODE_KP_ENTER, KEY_ENTER},
    {SDL_SCANCODE_CLEAR, KEY_CLEAR},
    {SDL_SCANCODE_APPLICATION, KEY_MENU},
    {SDL_SCANCODE_MENU, KEY_MENU},
    {SDL_SCANCODE_SELECT, 41},   // Select
    {SDL_SCANCODE_EXECUTE, 43},  // Execute
    {SDL_SCANCODE_HELP, 47},     // Help
    {SDL_SCANCODE_SLEEP, 95},    // Sleep
    {SDL_SCANCODE_LSHIFT, KEY_LSHIFT},
    {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
    {SDL_SCANCODE_LCTRL, KEY_LCONTROL},
    {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
    {SDL_SCANCODE_LALT, KEY_LALT},
    {SDL_SCANCODE_RALT, KEY_RALT},
    {SDL_SCANCODE_LGUI, KEY_LWIN},
    {SDL_SCANCODE_RGUI, KEY_RWIN},
    // Browser and media keys, 166-183 in Windows order.
    {SDL_SCANCODE_AC_BACK, 166},
    {SDL_SCANCODE_AC_FORWARD, 167},
    {SDL_SCANCODE_AC_REFRESH, 168},
    {SDL_SCANCODE_AC_STOP, 169},
    {SDL_SCANCODE_AC_SEARCH, 170},
    {SDL_SCANCODE_AC_BOOKMARKS, 171},
    {SDL_SCANCODE_AC_HOME, 172},
    {SDL_SCANCODE_MUTE, 173},
    {SDL_SCANCODE_AUDIOMUTE, 173},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 175},
    {SDL_SCANCODE_AUDIONEXT, 176},
    {SDL_SCANCODE_AUDIOPREV, 177},
    {SDL_SCANCODE_AUDIOSTOP, 178},
    {SDL_SCANCODE_AUDIOPLAY, 179},
    {SDL_SCANCODE_MAIL, 180},
    {SDL_SCANCODE_MEDIASELECT, 181},
    {SDL_SCANCODE_COMPUTER, 182},
    {SDL_SCANCODE_CALCULATOR, 183},
};

// Linear search in which the first matching scancode wins. Several scancodes may share one code
// (both Enter keys, both menu keys, both mute keys), and a scancode absent from the table gives 0.
int OtherKey(int scancode) {
  for (const KeyPair& pair : kOtherKeys) {
    if (pair.scancode == scancode) return pair.code;
  }
  return 0;
}

}  // namespace

int VirtualKeyFromScancode(int scancode, bool numlock) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Letters run contiguously in both numberings: S, offset 18 from A, gives KEY_A + 18.
    return KEY_A + (scancode - SDL_SCANCODE_A);
  }
  // SDL puts 1-9 before 0, while the key codes start at 0, so 1-9 map from KEY_0 + 1 onward and 0
  // is handled by itself.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return KEY_0 + 1 + (scancode - SDL_SCANCODE_1);
  }
  if (scancode == SDL_SCANCODE_0) return KEY_0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return KEY_F1 + (scancode - SDL_SCANCODE_F1);
  }
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    // F13-F24 are a separate run in SDL but continue F1-F12 in the key codes: F13 becomes KEY_F1 +
    // 12, F24 KEY_F1 + 23.
    return KEY_F1 + 12 + (scancode - SDL_SCANCODE_F13);
  }
  // This range check keeps the keypad helpers' offsets within their eleven keys.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
    return numlock ? KeypadNumberKey(scancode) : KeypadNavigationKey(scancode);
  }
  // Everything outside the runs above, including modifiers and media keys, goes through the table.
  return OtherKey(scancode);
}
