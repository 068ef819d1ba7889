#include "platform/draw/posix/TerminalDisplayInput.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/input/Input.h"
#include "platform/terminal/TerminalInput.h"
#include "platform/terminal/posix/TerminalSession.h"
#include "platform/time/Clock.h"

namespace {

// How long a lone Escape waits for the rest of a sequence before it is the Escape key: longer
// than the gap inside one sequence even over a slow SSH link, too short for a player to notice.
constexpr uint32_t kEscapeWait = 40;

struct TerminalInputState {
  TerminalInputParser parser;
  std::vector<TerminalEvent> events;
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

void Translate(EventSink raise, const TerminalEvent& from) {
  TEvent event;
  switch (from.kind) {
    case TerminalEvent::Key:
      if (from.key <= 0 || from.key > 255) return;
      // A key the terminal repeats is let go first, so that every repeat counts as a press.
      if (state->held_since[from.key] != TerminalInputState::kNotHeld) {
        RaiseKey(raise, EVENT_KEY_UP, from.key, from.mods);
      }
      RaiseKey(raise, EVENT_KEY_DOWN, from.key, from.mods);
      state->held_since[from.key] = state->frames_shown;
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

void PumpTerminal(EventSink raise) {
  // SIGINT, SIGTERM, SIGHUP or a hung-up terminal: the terminal was given back already; the
  // program ends here, in its own loop, so its exit handlers save what it keeps at exit.
  if (const int signal = TerminalEndSignal()) std::exit(128 + signal);
  ReleaseShownKeys(raise);
  uint8_t bytes[4096];
  state->events.clear();
  const uint32_t now = MilliSecs();
  while (const size_t count = ReadTerminal(bytes, sizeof bytes)) {
    state->parser.Feed(bytes, count, state->events);
    state->last_byte_at = now;
  }
  if (state->parser.Pending() && static_cast<uint32_t>(now - state->last_byte_at) >= kEscapeWait) {
    state->parser.Flush(state->events);
  }
  for (const TerminalEvent& event : state->events) Translate(raise, event);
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
