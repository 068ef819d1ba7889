// MirrorPageKeysyms: SDL's key events as ATK's key events, with X's real keysyms and key codes as a
// GTK program gives them: a screen reader matches its commands by keysym and names keys by
// them in its key echo.
#pragma once

#include <atk/atk.h>

#include <string>

struct SDL_KeyboardEvent;

// The event for ATK's key snoopers. `text` holds the string the event points to: what the key
// types when it types a character, else the keysym's name ("Tab", "KP_Insert").
AtkKeyEventStruct AtkKeyEvent(const SDL_KeyboardEvent& key, std::string& text);

// The X keysym SDL's key code stands for, with Shift and Num Lock as given: printable keys by
// their character (uppercase letters with Shift), the others by their name's value in X's list.
// 0 for a key X has no keysym for. Layouts beyond this are read from the X server where there is
// one (AtkKeyEvent).
unsigned KeysymOf(int sdl_keycode, bool shift, bool numlock);
