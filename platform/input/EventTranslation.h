// EventTranslation: SDL's events as this system's events (the kinds of Input.h). SDL codes end
// here: keys become virtual-key codes, typed text UTF-16 character codes, buttons 1-3.
#pragma once

#include "platform/input/Input.h"

union SDL_Event;

using EventHandler = void (*)(const TEvent&);

// Hands the events that `event` stands for to `raise`, in order, each with the current
// modifier mask. Most give one event or none; typed text gives one per UTF-16 unit, and a press
// of Backspace, Tab, Enter or Escape is followed by its control character (8, 9, 13, 27).
void TranslateEvent(const SDL_Event& event, EventHandler raise);

// A filter for the keys the window itself answers (the window service's full-screen keys, see
// WindowControl.h): it sees each key press and release before it becomes an event, with its
// virtual-key code, whether it is a press, whether that press is a repeat, and the modifier
// mask of the keys held with it. True takes the key: no event is raised for it. None: every key
// reaches the program.
using WindowKeyFilter = bool (*)(int key, bool down, bool repeat, int mods);
void SetWindowKeyFilter(WindowKeyFilter filter);

// While a window of this process's own (the notice box) is up, focus moving to it and back
// raises neither suspend nor resume, so the key and mouse state survive it.
void SetOwnModalWindowShowing(bool showing);
