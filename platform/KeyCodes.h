// KeyCodes: names for the key codes (Windows virtual-key codes 1-255) and mouse buttons that
// the polled input queries take. Letters and digits are their upper-case character codes.
#pragma once

enum : int {
  KEY_BACKSPACE = 8,
  KEY_TAB = 9,
  KEY_CLEAR = 12,
  KEY_ENTER = 13,
  KEY_PAUSE = 19,
  KEY_CAPSLOCK = 20,
  KEY_ESCAPE = 27,
  KEY_SPACE = 32,
  KEY_PAGEUP = 33,
  KEY_PAGEDOWN = 34,
  KEY_END = 35,
  KEY_HOME = 36,
  KEY_LEFT = 37,
  KEY_UP = 38,
  KEY_RIGHT = 39,
  KEY_DOWN = 40,
  KEY_PRINTSCREEN = 44,
  KEY_INSERT = 45,
  KEY_DELETE = 46,
  KEY_0 = 48,  // KEY_0 + n for digit n
  KEY_A = 65,  // KEY_A + n for the n-th letter after A
  KEY_D = 68,
  KEY_O = 79,
  KEY_S = 83,
  KEY_W = 87,
  KEY_X = 88,
  KEY_LWIN = 91,
  KEY_RWIN = 92,
  KEY_MENU = 93,
  KEY_NUM0 = 96,  // keypad digits 96-105
  KEY_NUMMULTIPLY = 106,
  KEY_NUMADD = 107,
  KEY_NUMSUBTRACT = 109,
  KEY_NUMDECIMAL = 110,
  KEY_NUMDIVIDE = 111,
  KEY_F1 = 112,  // F1-F24 are 112-135
  KEY_NUMLOCK = 144,
  KEY_SCROLLLOCK = 145,
  // Shift, Ctrl and Alt are always reported by side.
  KEY_LSHIFT = 160,
  KEY_RSHIFT = 161,
  KEY_LCONTROL = 162,
  KEY_RCONTROL = 163,
  KEY_LALT = 164,
  KEY_RALT = 165,
  // Punctuation keys by their US-layout position.
  KEY_SEMICOLON = 186,
  KEY_EQUALS = 187,
  KEY_COMMA = 188,
  KEY_MINUS = 189,
  KEY_PERIOD = 190,
  KEY_SLASH = 191,
  KEY_TILDE = 192,
  KEY_OPENBRACKET = 219,
  KEY_BACKSLASH = 220,
  KEY_CLOSEBRACKET = 221,
  KEY_QUOTES = 222,
  KEY_EXTRA_BACKSLASH = 226,  // the extra key beside left Shift on ISO keyboards
};

enum : int {
  MOUSE_LEFT = 1,
  MOUSE_RIGHT = 2,
  MOUSE_MIDDLE = 3,
};
