/*
 * Turns SDL events into the program's TEvent records, each handed to the caller's handler with the
 * modifier mask held at that moment. A key press goes first to PageTakesKey, then to the window's
 * key filter, and only then becomes a key event, with an extra character event for Backspace, Tab,
 * Enter and Escape. Typed text arrives separately, as one character event per UTF-16 unit. Focus
 * changes become suspend and resume unless the program's own modal window is showing, so showing
 * it raises neither.
 */
#include "platform/input/EventTranslation.h"

#include <SDL.h>

#include "platform/input/MirrorPage.h"
#include "platform/input/VirtualKeys.h"

namespace {

// Modifier keys held (1 Shift, 2 Ctrl, 4 Alt, 8 Windows key), recomputed when one of them is
// pressed or released.
int modifier_mask = 0;
// Set through SetOwnModalWindowShowing; while true, focus changes raise no suspend or resume.
bool own_modal_window_showing = false;
// Null means no key is taken by the window.
WindowKeyFilter window_key_filter = nullptr;
// A key press the assistive technology kept: the text it types is not the program's either.
bool text_of_kept_key = false;

// Left and right variants fold into one bit each. Example: Ctrl plus Shift held gives 2 | 1 = 3.
int ModifierMask(Uint16 sdl_mods) {
  int mask = 0;
  if (sdl_mods & KMOD_SHIFT) mask |= 1;
  if (sdl_mods & KMOD_CTRL) mask |= 2;
  if (sdl_mods & KMOD_ALT) mask |= 4;
  if (sdl_mods & KMOD_GUI) mask |= 8;
  return mask;
}

// The range test relies on the shift, control and alt key codes lying together from KEY_LSHIFT to
// KEY_RALT.
bool IsModifierKey(int key) {
  return (key >= KEY_LSHIFT && key <= KEY_RALT) || key == KEY_LWIN || key == KEY_RWIN;
}

// The character a key press types besides its key event, as the platform's character
// messages give it: only the control characters; the rest arrives as text.
int ControlCharacter(int key) {
  switch (key) {
    case KEY_BACKSPACE:
      return 8;
    case KEY_TAB:
      return 9;
    case KEY_ENTER:
      return 13;
    case KEY_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

int ButtonNumber(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return MOUSE_LEFT;
    case SDL_BUTTON_RIGHT:
      return MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE:
      return MOUSE_MIDDLE;
    default:
      return 0;
  }
}

// Every event carries modifier_mask as it stands when it is raised, not the mods from the SDL
// event itself.
void Raise(EventHandler raise, int id, int data = 0, int x = 0, int y = 0) {
  TEvent event;
  event.id = id;
  event.data = data;
  event.mods = modifier_mask;
  event.x = x;
  event.y = y;
  raise(event);
}

// Enter and leave events carry no coordinates, so the pointer position is read from SDL.
void RaiseAtPointer(EventHandler raise, int id) {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  Raise(raise, id, 0, x, y);
}

// Keys the window answers itself (SetWindowKeyFilter) never become events.
bool TakenByWindow(const SDL_KeyboardEvent& key, int code) {
  // The filter gets a mask built from this event's own mods, which can differ from modifier_mask.
  return window_key_filter && window_key_filter(code, key.type == SDL_KEYDOWN, key.repeat != 0,
                                                ModifierMask(key.keysym.mod));
}

void TranslateKey(const SDL_KeyboardEvent& key, EventHandler raise) {
  const bool kept = PageTakesKey(key);
  // Only a key down sets the flag, so its key up leaves it alone, and the text that press produces
  // is dropped in TranslateEvent.
  if (key.type == SDL_KEYDOWN) text_of_kept_key = kept;
  if (kept) return;
  // Num Lock is passed so that keypad scancodes map according to its state.
  int code = VirtualKeyFromScancode(key.keysym.scancode, (key.keysym.mod & KMOD_NUM) != 0);
  // Keys with no virtual code (0) and keys the window filter takes are dropped before the mask is
  // updated.
  if (code == 0 || TakenByWindow(key, code)) return;
  // The mask is recomputed only on a modifier's own press or release. SDL's mods already reflect
  // that change, so releasing Shift with Ctrl still held gives 2.
  if (IsModifierKey(code)) modifier_mask = ModifierMask(key.keysym.mod);
  if (key.type == SDL_KEYUP) {
    Raise(raise, EVENT_KEY_UP, code);
    return;
  }
  Raise(raise, key.repeat ? EVENT_KEY_REPEAT : EVENT_KEY_DOWN, code);
  // Repeats also raise the character. Example: holding Backspace gives KEY_DOWN and char 8, then
  // KEY_REPEAT and char 8 for each repeat.
  if (int character = ControlCharacter(code)) Raise(raise, EVENT_KEY_CHAR, character);
}

void TranslateText(const char* utf8, EventHandler raise) {
  // A character outside the Basic Multilingual Plane arrives as two events, one for each
  // surrogate.
  for (char16_t unit : FromUtf8(utf8)) Raise(raise, EVENT_KEY_CHAR, unit);
}

void TranslateButton(const SDL_MouseButtonEvent& button, EventHandler raise) {
  int number = ButtonNumber(button.button);
  // Buttons other than left, right and middle raise nothing.
  if (number == 0) return;
  if (button.type == SDL_MOUSEBUTTONDOWN) {
    // Held buttons keep the pointer reported when it leaves the window while dragging.
    SDL_CaptureMouse(SDL_TRUE);
    Raise(raise, EVENT_MOUSE_DOWN, number, button.x, button.y);
    return;
  }
  constexpr Uint32 kHeldButtons = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;
  // Capture is released only when none of the three buttons is still held. Example: releasing left
  // while right is down keeps the capture.
  if ((SDL_GetMouseState(nullptr, nullptr) & kHeldButtons) == 0) SDL_CaptureMouse(SDL_FALSE);
  Raise(raise, EVENT_MOUSE_UP, number, button.x, button.y);
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, EventHandler raise) {
  if (wheel.y == 0) return;  // sideways scrolling is not a wheel turn
  // A flipped report is negated so that the same physical turn gives the same sign either way.
  int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  Raise(raise, EVENT_MOUSE_WHEEL, notches, wheel.mouseX, wheel.mouseY);
}

bool IsMinimized(Uint32 window_id) {
  SDL_Window* window = SDL_GetWindowFromID(window_id);
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED);
}

void TranslateWindowEvent(const SDL_WindowEvent& window, EventHandler raise) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Raise(raise, EVENT_APP_TERMINATE);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Focus regained while the window is minimized raises no resume.
      if (!own_modal_window_showing && !IsMinimized(window.windowID)) {
        Raise(raise, EVENT_APP_RESUME);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!own_modal_window_showing) Raise(raise, EVENT_APP_SUSPEND);
      break;
    case SDL_WINDOWEVENT_ENTER:
      RaiseAtPointer(raise, EVENT_MOUSE_ENTER);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      RaiseAtPointer(raise, EVENT_MOUSE_LEAVE);
      break;
    default:
      break;
  }
}

}  // namespace

void TranslateEvent(const SDL_Event& event, EventHandler raise) {
  switch (event.type) {
    case SDL_QUIT:
      Raise(raise, EVENT_APP_TERMINATE);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, raise);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event.key, raise);
      break;
    case SDL_TEXTINPUT:
      // Text from a key press that PageTakesKey kept is dropped, so the program gets no stray
      // characters from it.
      if (!text_of_kept_key) TranslateText(event.text.text, raise);
      break;
    case SDL_MOUSEMOTION:
      Raise(raise, EVENT_MOUSE_MOVE, 0, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event.button, raise);
      break;
    case SDL_MOUSEWHEEL:
      TranslateWheel(event.wheel, raise);
      break;
    default:
      break;
  }
}

void SetWindowKeyFilter(WindowKeyFilter filter) {
  window_key_filter = filter;
}

void SetOwnModalWindowShowing(bool showing) {
  own_modal_window_showing = showing;
}
