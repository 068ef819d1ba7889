/*
 * Turns SDL key events into ATK key events for the key snoopers. KeysymOf maps an SDL keycode to
 * an X keysym: keypad movement keys when Num Lock is off, then the table of named keys, then the
 * character itself. On an X window, AtkKeyEvent also looks up the server's keycode and the keysym
 * at the shift level of the server's layout. It then fills in the text (the character in UTF-8,
 * else the keysym's name), GDK-style modifier bits and the timestamp. The event's string points
 * into the caller's `text`, so that string must outlive the event and stay unchanged.
 */
#include "platform/input/posix/MirrorPageKeysyms.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

struct KeyName {
  SDL_Keycode sdl;
  unsigned keysym;
};

// Keys that type no character, and the keypad's with Num Lock on.
constexpr KeyName kNamedKeys[] = {
    {SDLK_RETURN, XK_Return},
    {SDLK_ESCAPE, XK_Escape},
    {SDLK_BACKSPACE, XK_BackSpace},
    {SDLK_TAB, XK_Tab},
    {SDLK_DELETE, XK_Delete},
    {SDLK_INSERT, XK_Insert},
    {SDLK_HOME, XK_Home},
    {SDLK_END, XK_End},
    {SDLK_PAGEUP, XK_Prior},
    {SDLK_PAGEDOWN, XK_Next},
    {SDLK_LEFT, XK_Left},
    {SDLK_RIGHT, XK_Right},
    {SDLK_UP, XK_Up},
    {SDLK_DOWN, XK_Down},
    {SDLK_LSHIFT, XK_Shift_L},
    {SDLK_RSHIFT, XK_Shift_R},
    {SDLK_LCTRL, XK_Control_L},
    {SDLK_RCTRL, XK_Control_R},
    {SDLK_LALT, XK_Alt_L},
    {SDLK_RALT, XK_Alt_R},
    {SDLK_LGUI, XK_Super_L},
    {SDLK_RGUI, XK_Super_R},
    {SDLK_CAPSLOCK, XK_Caps_Lock},
    {SDLK_NUMLOCKCLEAR, XK_Num_Lock},
    {SDLK_SCROLLLOCK, XK_Scroll_Lock},
    {SDLK_PRINTSCREEN, XK_Print},
    {SDLK_PAUSE, XK_Pause},
    {SDLK_APPLICATION, XK_Menu},
    {SDLK_F1, XK_F1},
    {SDLK_F2, XK_F2},
    {SDLK_F3, XK_F3},
    {SDLK_F4, XK_F4},
    {SDLK_F5, XK_F5},
    {SDLK_F6, XK_F6},
    {SDLK_F7, XK_F7},
    {SDLK_F8, XK_F8},
    {SDLK_F9, XK_F9},
    {SDLK_F10, XK_F10},
    {SDLK_F11, XK_F11},
    {SDLK_F12, XK_F12},
    {SDLK_KP_ENTER, XK_KP_Enter},
    {SDLK_KP_PLUS, XK_KP_Add},
    {SDLK_KP_MINUS, XK_KP_Subtract},
    {SDLK_KP_MULTIPLY, XK_KP_Multiply},
    {SDLK_KP_DIVIDE, XK_KP_Divide},
    {SDLK_KP_0, XK_KP_0},
    {SDLK_KP_1, XK_KP_1},
    {SDLK_KP_2, XK_KP_2},
    {SDLK_KP_3, XK_KP_3},
    {SDLK_KP_4, XK_KP_4},
    {SDLK_KP_5, XK_KP_5},
    {SDLK_KP_6, XK_KP_6},
    {SDLK_KP_7, XK_KP_7},
    {SDLK_KP_8, XK_KP_8},
    {SDLK_KP_9, XK_KP_9},
    {SDLK_KP_PERIOD, XK_KP_Decimal},
};

// The keypad's keys with Num Lock off: what they move (a screen reader's review keys).
constexpr KeyName kKeypadMoves[] = {
    {SDLK_KP_0, XK_KP_Insert}, {SDLK_KP_1, XK_KP_End},         {SDLK_KP_2, XK_KP_Down},
    {SDLK_KP_3, XK_KP_Next},   {SDLK_KP_4, XK_KP_Left},        {SDLK_KP_5, XK_KP_Begin},
    {SDLK_KP_6, XK_KP_Right},  {SDLK_KP_7, XK_KP_Home},        {SDLK_KP_8, XK_KP_Up},
    {SDLK_KP_9, XK_KP_Prior},  {SDLK_KP_PERIOD, XK_KP_Delete},
};

// A linear scan; 0 means the key is not in the table, and callers then try the next source.
template <size_t N>
unsigned Find(const KeyName (&table)[N], SDL_Keycode sdl) {
  for (const KeyName& k : table) {
    if (k.sdl == sdl) return k.keysym;
  }
  return 0;
}

// Characters' keysyms: Latin-1 ones are the character, the others Unicode's with X's offset.
unsigned CharacterKeysym(unsigned c) {
  // For example, 0xe9 stays 0xe9 and 0x20ac becomes 0x010020ac.
  return c < 0x100 ? c : 0x01000000u | c;
}

// The character a keysym types, 0 for none.
unsigned CharacterOf(unsigned keysym) {
  // Control codes 0x00–0x1f and 0x7f–0x9f type nothing. The Unicode form is unwrapped: 0x010020ac
  // gives 0x20ac.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) return keysym;
  if ((keysym & 0xff000000u) == 0x01000000u) return keysym & 0x00ffffffu;
  return 0;
}

// The X display of the window the key was pressed in; null when it is not an X window.
Display* XDisplayOf(const SDL_KeyboardEvent& key) {
  SDL_Window* window = SDL_GetWindowFromID(key.windowID);
  SDL_SysWMinfo info;
  // SDL requires the version field to be set before it fills in the window information.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// GDK's modifier bits, which ATK's events use.
guint ModifierState(Uint16 mods) {
  // Left and right keys of a modifier set the same bit; bit 5 is never set.
  guint state = 0;
  if (mods & KMOD_SHIFT) state |= 1u << 0;
  if (mods & KMOD_CAPS) state |= 1u << 1;
  if (mods & KMOD_CTRL) state |= 1u << 2;
  if (mods & KMOD_ALT) state |= 1u << 3;
  if (mods & KMOD_NUM) state |= 1u << 4;
  if (mods & KMOD_GUI) state |= 1u << 6;
  return state;
}

}  // namespace

unsigned KeysymOf(int sdl_keycode, bool shift, bool numlock) {
  // Checked first, so with Num Lock off the keypad digits give movement keysyms rather than the
  // digit keysyms in the named table.
  if (!numlock) {
    if (unsigned keysym = Find(kKeypadMoves, sdl_keycode)) return keysym;
  }
  if (unsigned keysym = Find(kNamedKeys, sdl_keycode)) return keysym;
  // Non-positive keycodes, and keys without a character that are missing from the table, have no
  // keysym.
  if (sdl_keycode <= 0 || (sdl_keycode & SDLK_SCANCODE_MASK) != 0) return 0;
  const auto c = static_cast<unsigned>(sdl_keycode);
  // Shift raises only ASCII letters ('q', 0x71, gives 'Q', 0x51); other shifted characters come
  // from the server's layout in AtkKeyEvent.
  if (shift && c >= 'a' && c <= 'z') return c - 'a' + 'A';
  return CharacterKeysym(c);
}

AtkKeyEventStruct AtkKeyEvent(const SDL_KeyboardEvent& key, std::string& text) {
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  unsigned keysym = KeysymOf(key.keysym.sym, shift, (key.keysym.mod & KMOD_NUM) != 0);
  KeyCode code = 0;
  if (Display* display = XDisplayOf(key)) {
    // A keysym of 0, or a window that is not an X window, leaves the keycode 0.
    code = keysym ? XKeysymToKeycode(display, keysym) : 0;
    // A printable key's keysym as the server's layout has it at the level Shift gives.
    if (code != 0 && CharacterOf(keysym) != 0) {
      // Level 1 is the shifted level of group 0. A keysym found there replaces the SDL one, so
      // Shift with a digit reports what the layout types.
      const KeySym level = XkbKeycodeToKeysym(display, code, 0, shift ? 1 : 0);
      if (level != NoSymbol) keysym = static_cast<unsigned>(level);
    }
  }
  text.clear();
  if (const unsigned c = CharacterOf(keysym)) {
    char utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    text = utf8;
  } else if (const char* name = keysym ? XKeysymToString(keysym) : nullptr) {
    text = name;
  }
  AtkKeyEventStruct event{};
  event.type = key.type == SDL_KEYDOWN ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = ModifierState(key.keysym.mod);
  event.keyval = keysym;
  event.length = static_cast<gint>(text.size());
  // Points into `text`, so it stays valid only while the caller's string is unchanged.
  event.string = text.data();
  event.keycode = static_cast<guint16>(code);
  event.timestamp = key.timestamp;
  return event;
}
