/*
 * Each helper zeroes an SDL_Event, sets only the fields its kind needs and pushes it onto SDL's
 * queue. Fields left untouched, such as the window id and the timestamp, stay 0.
 */
#include "tests/support/SdlEvents.h"

void PushKey(SDL_Scancode scancode, bool down, bool repeat, Uint16 mods) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mods;
  SDL_PushEvent(&event);
}

void PushKeyPress(SDL_Scancode scancode) {
  PushKey(scancode, true);
  // Down then up, in that order, as a key press arrives.
  PushKey(scancode, false);
}

void PushText(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL_strlcpy cuts text that is too long to fit the event's buffer and always ends it with a
  // zero.
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  SDL_PushEvent(&event);
}

void TypeText(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;  // the lead byte and its continuation bytes
    while (i + n < utf8.size() && (utf8[i + n] & 0xC0) == 0x80) ++n;
    PushText(utf8.substr(i, n).c_str());
    i += n;
  }
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void PushButton(Uint8 button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void PushWheel(int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // Only the vertical wheel is set; the horizontal one stays 0.
  event.wheel.y = notches;
  // Normal direction, so the sign of `notches` reaches the handler as given.
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

void PushWindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  SDL_PushEvent(&event);
}
