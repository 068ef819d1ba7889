#include "platform/draw/posix/TerminalDisplayInput.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/input/Input.h"
#include "platform/terminal/TerminalInput.h"
#include "platform/terminal/TerminalSession.h"
#include "platform/time/Clock.h"

namespace {

// How long a lone Escape waits for the rest of a sequence before it is the Escape key: longer
// than the gap inside one sequence even over a slow SSH link, too short for a player to notice.
constexpr uint32_t kEscapeWait = 40;

struct TerminalInputState {
  TerminalInputParser parser;
  std::vector<TerminalEvent> events;  // parsed from the last read
  size_t next = 0;                    // the first of them not handed on yet
  uint64_t waiting_for_frame = 0;     // held back until a frame after this one is shown
  int cellw = 1, cellh = 1;
  uint32_t last_byte_at = 0;
  uint64_t frames_shown = 0;
  // The frame count at each held key's press; kNotHeld when up.
  static constexpr uint64_t kNotHeld = UINT64_MAX;
  uint64_t held_since[256];
};

TerminalInputState* state = nullptr;

void RaiseKey(EventSink raise, int id, int key, int mods) {
  TEvent event;
  event.id = id;
  event.data = key;
  event.mods = mods;
  raise(event);
}

void RaiseCharacter(EventSink raise, char32_t text) {
  TEvent event;
  event.id = EVENT_KEY_CHAR;
  if (text > 0xFFFF) {  // character codes are UTF-16 units
    event.data = static_cast<int>(0xD800 + ((text - 0x10000) >> 10));
    raise(event);
    event.data = static_cast<int>(0xDC00 + ((text - 0x10000) & 0x3FF));
  } else {
    event.data = static_cast<int>(text);
  }
  raise(event);
}

void RaisePointer(EventSink raise, const TerminalEvent& from) {
  TEvent event;
  event.id = EVENT_MOUSE_MOVE;
  event.x = from.x * state->cellw + state->cellw / 2;
  event.y = from.y * state->cellh + state->cellh / 2;
  raise(event);
}

// Presses `key` (with `mods`), held until the next frame is shown. A key the terminal repeats
// is let go first, so that every repeat counts as a press.
void PressKey(EventSink raise, int key, int mods) {
  if (state->held_since[key] != TerminalInputState::kNotHeld) {
    RaiseKey(raise, EVENT_KEY_UP, key, mods);
  }
  RaiseKey(raise, EVENT_KEY_DOWN, key, mods);
  state->held_since[key] = state->frames_shown;
}

void Translate(EventSink raise, const TerminalEvent& from) {
  TEvent event;
  switch (from.kind) {
    case TerminalEvent::Key:
      if (from.key <= 0 || from.key > 255) return;
      // The terminal reports modifiers only with a key: they are held with it, so that a
      // program asking whether Shift is down (IsKeyDown) hears what a window would tell it.
      if (from.mods & 1) PressKey(raise, KEY_LSHIFT, from.mods);
      if (from.mods & 2) PressKey(raise, KEY_LCONTROL, from.mods);
      if (from.mods & 4) PressKey(raise, KEY_LALT, from.mods);
      PressKey(raise, from.key, from.mods);
      return;
    case TerminalEvent::Text:
      if (from.text != 0) RaiseCharacter(raise, from.text);
      return;
    case TerminalEvent::MouseDown:
    case TerminalEvent::MouseUp:
      RaisePointer(raise, from);
      event.id = from.kind == TerminalEvent::MouseDown ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP;
      event.data = from.button;
      event.mods = from.mods;
      raise(event);
      return;
    case TerminalEvent::MouseMove:
      RaisePointer(raise, from);
      return;
    case TerminalEvent::Wheel:
      RaisePointer(raise, from);
      event.id = EVENT_MOUSE_WHEEL;
      event.data = from.wheel;
      raise(event);
      return;
    default:
      return;
  }
}

// Keys pressed before the last frame shown are let go.
void ReleaseShownKeys(EventSink raise) {
  for (int key = 0; key < 256; ++key) {
    uint64_t& since = state->held_since[key];
    if (since == TerminalInputState::kNotHeld || since >= state->frames_shown) continue;
    since = TerminalInputState::kNotHeld;
    RaiseKey(raise, EVENT_KEY_UP, key, 0);
  }
}

// Hands the events on up to the first key (with the character it makes) or the first press or
// release of a mouse button; the rest wait for the next frame. A terminal sends keys typed
// ahead, a quick click or a whole drag in one read, where a window's events come spread over
// frames: a program that looks at its keys and the pointer once a frame then still sees each
// key in its turn (Tab, then Enter on what Tab reached) and where each press and release
// happened (a brush stroke). Pasted text is not held back.
void HandOn(EventSink raise) {
  while (state->next < state->events.size()) {
    const TerminalEvent& event = state->events[state->next++];
    Translate(raise, event);
    const bool key = event.kind == TerminalEvent::Key;
    if (key && state->next < state->events.size()) {
      const TerminalEvent& text = state->events[state->next];
      if (text.kind == TerminalEvent::Text && !text.pasted) {
        Translate(raise, text);
        ++state->next;
      }
    }
    if (key || event.kind == TerminalEvent::MouseDown || event.kind == TerminalEvent::MouseUp) {
      state->waiting_for_frame = state->frames_shown;
      return;
    }
  }
}

void PumpTerminal(EventSink raise) {
  // SIGINT, SIGTERM, SIGHUP or a hung-up terminal: the terminal was given back already; the
  // program ends here, in its own loop, so its exit handlers save what it keeps at exit.
  if (const int signal = TerminalEndSignal()) std::exit(128 + signal);
  ReleaseShownKeys(raise);
  if (state->next < state->events.size()) {
    // Events held back from an earlier read: more is read only once they are all handed on,
    // so a flood of input waits in the terminal rather than in memory.
    if (state->waiting_for_frame == state->frames_shown) return;
    HandOn(raise);
    return;
  }
  state->events.clear();
  state->next = 0;
  uint8_t bytes[4096];
  const uint32_t now = MilliSecs();
  if (const size_t count = ReadTerminal(bytes, sizeof bytes)) {
    state->parser.Feed(bytes, count, state->events);
    state->last_byte_at = now;
  } else if (state->parser.Pending() &&
             static_cast<uint32_t>(now - state->last_byte_at) >= kEscapeWait) {
    // Once per wait of silence: an open paste counts these before it takes its end as lost.
    state->parser.Flush(state->events);
    state->last_byte_at = now;
  }
  HandOn(raise);
  if (const int signal = TerminalEndSignal()) std::exit(128 + signal);
}

}  // namespace

void StartTerminalInput(int cellw, int cellh) {
  static TerminalInputState the_state;
  state = &the_state;
  for (uint64_t& since : state->held_since) since = TerminalInputState::kNotHeld;
  state->cellw = cellw > 0 ? cellw : 1;
  state->cellh = cellh > 0 ? cellh : 1;
  SetEventSource(PumpTerminal);
}

void TerminalFrameShown() {
  if (state) ++state->frames_shown;
}
