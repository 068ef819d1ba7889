// SdlEvents: keyboard, text, mouse and window events pushed into SDL's queue as the window
// system would deliver them, so input can be fed to the polled input and to modal loops.
#pragma once

#include <SDL.h>

#include <string>

// Key events carry Num Lock unless `mods` says otherwise.
void PushKey(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 mods = KMOD_NUM);
// A key going down and up again.
void PushKeyPress(SDL_Scancode scancode);
// One text event holding `utf8`.
void PushText(const char* utf8);
// One text event per character of `utf8`, as typing it key by key.
void TypeText(const std::string& utf8);

// The pointer moved to window pixel (x, y).
void PushMotion(int x, int y);
// SDL numbers the buttons left 1, middle 2, right 3.
void PushButton(Uint8 button, bool down, int x = 0, int y = 0);
void PushWheel(int notches);

void PushWindowEvent(SDL_WindowEventID id);
