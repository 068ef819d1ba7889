// Polled input: the window's events, translated into the system's event kinds, keep one set of
// keyboard and mouse state that the game queries. Every query first drains pending events
// (PumpEvents), so answers are always current. Key codes are Windows virtual-key codes 1-255
// (Shift, Ctrl and Alt by side: 160-165); character codes are UTF-16 units.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Notice.h"
#include "platform/process/Lifetime.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"

// Event kinds.
enum : int {
  EVENT_APP_SUSPEND = 257,
  EVENT_APP_RESUME = 258,
  EVENT_APP_TERMINATE = 259,
  EVENT_KEY_DOWN = 513,
  EVENT_KEY_UP = 514,
  EVENT_KEY_CHAR = 515,
  EVENT_KEY_REPEAT = 516,
  EVENT_MOUSE_DOWN = 1025,
  EVENT_MOUSE_UP = 1026,
  EVENT_MOUSE_MOVE = 1027,
  EVENT_MOUSE_WHEEL = 1028,
  EVENT_MOUSE_ENTER = 1029,
  EVENT_MOUSE_LEAVE = 1030,
};

struct TEvent {
  int id = 0;
  std::shared_ptr<void> source;  // none for window events
  int data = 0;
  int mods = 0;  // 1 Shift, 2 Ctrl, 4 Alt, 8 Windows key
  int x = 0;
  int y = 0;
  std::shared_ptr<void> extra;
};

// Processes all pending window events; does nothing when called while already running.
void PumpEvents();

// A source of events beside the window's (the terminal, TerminalDisplay.h): every PumpEvents
// calls `pump` after the window's events, with the function that hands one event to the polled
// state. None by default; nullptr removes it.
using EventSink = void (*)(const TEvent& event);
void SetEventSource(void (*pump)(EventSink raise));
// Starting and stopping polled input both clear key and mouse state. The window service calls
// them when it opens and closes its window.
void StartPolledInput();
void StopPolledInput();

// Keys outside 0-255 and buttons outside 1-3 have no state: their queries answer 0.
int KeyHitCount(int key);  // presses since the last ask; asking resets the count
// The modifiers (TEvent's mods: 1 Shift, 2 Ctrl, 4 Alt, 8 Windows key) held at the last of the
// presses the key's last KeyHitCount counted, 0 before any. Ask it right after the count: the
// two answers then belong to the same presses, however late a new press arrives. A shortcut's
// Ctrl may be let go before the frame asks about it.
int KeyHitModifiers(int key);
int IsKeyDown(int key);
int NextCharCode();  // oldest queued character code, 0 when none
void ClearKeys();
int IsMouseDown(int button);  // 1 left, 2 right, 3 middle
int PointerX();
int PointerY();
int MouseWheel();      // wheel total
int MouseWheelTurn();  // notches turned since the last ask (away from the player > 0); resets
void ClearMouse();     // buttons and wheel total; the pointer stays
int CloseRequested();  // 1 once per close request, then 0
int IsSuspended();
