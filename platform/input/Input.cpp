#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "platform/input/EventTranslation.h"
#include "platform/input/MirrorPage.h"

namespace {

constexpr int kKeyCount = 256;
constexpr int kQueueSize = 256;
constexpr int kButtonCount = 4;  // buttons 1-3; slot 0 unused

// The one set of polled keyboard and mouse state of the process.
struct PolledInput {
  int keystates[kKeyCount] = {};
  int keyhits[kKeyCount] = {};
  int keymods[kKeyCount] = {};      // the modifiers held at each key's last press
  int countedmods[kKeyCount] = {};  // those of the last press KeyHitCount counted
  int charqueue[kQueueSize] = {};
  int charput = 0;  // characters entered; the next goes to slot charput % kQueueSize
  int charget = 0;  // characters taken
  int mousestates[kButtonCount] = {};  // as the button is now
  int mousehits[kButtonCount] = {};
  // What IsMouseDown last answered, and the presses and releases it has not answered yet. A
  // press and release both between two queries would otherwise never be seen as held; each
  // query answers the next of them instead, so every click is seen held, then up.
  int mousereported[kButtonCount] = {};
  int mouseunreported[kButtonCount] = {};
  int pointerx = 0;
  int pointery = 0;
  int wheel = 0;
  int wheelturn = 0;  // notches since the last MouseWheelTurn
  int suspended = 0;
  int closerequest = 0;
};

PolledInput polled;
bool polling = false;
void (*event_source)(EventSink raise) = nullptr;
bool pumping = false;

bool IsKey(int key) {
  return key >= 0 && key < kKeyCount;
}
bool IsButton(int button) {
  return button >= 1 && button < kButtonCount;
}

void ResetKeys() {
  std::fill(std::begin(polled.keystates), std::end(polled.keystates), 0);
  std::fill(std::begin(polled.keyhits), std::end(polled.keyhits), 0);
  std::fill(std::begin(polled.keymods), std::end(polled.keymods), 0);
  std::fill(std::begin(polled.countedmods), std::end(polled.countedmods), 0);
  polled.charput = polled.charget = 0;
}

void ResetMouse() {
  std::fill(std::begin(polled.mousestates), std::end(polled.mousestates), 0);
  std::fill(std::begin(polled.mousehits), std::end(polled.mousehits), 0);
  std::fill(std::begin(polled.mousereported), std::end(polled.mousereported), 0);
  std::fill(std::begin(polled.mouseunreported), std::end(polled.mouseunreported), 0);
  polled.wheel = 0;
  polled.wheelturn = 0;
}

// A press counts once however long the key or button is held.
void Press(int* states, int* hits, int index) {
  if (states[index]) return;
  states[index] = 1;
  hits[index]++;
}

// Presses and releases alternate, so the ones not yet reported are just a count. A long burst
// keeps its last few, with the count's parity matching the button as it is now.
constexpr int kMostUnreported = 64;

void ButtonChanged(int button, int down) {
  if (polled.mousestates[button] == down) return;
  if (down) Press(polled.mousestates, polled.mousehits, button);
  polled.mousestates[button] = down;
  int& unreported = polled.mouseunreported[button];
  unreported = unreported + 1 > kMostUnreported ? unreported - 1 : unreported + 1;
}

void QueueCharacter(int code) {
  if (polled.charput - polled.charget >= kQueueSize) return;  // full: dropped
  polled.charqueue[polled.charput % kQueueSize] = code;
  polled.charput++;
}

void HandlePolledEvent(const TEvent& event) {
  switch (event.id) {
    case EVENT_APP_SUSPEND:
    case EVENT_APP_RESUME:
      ResetKeys();
      ResetMouse();
      polled.suspended = event.id == EVENT_APP_SUSPEND;
      break;
    case EVENT_APP_TERMINATE:
      polled.closerequest = 1;
      break;
    case EVENT_KEY_DOWN:
      if (!IsKey(event.data)) break;
      if (!polled.keystates[event.data]) polled.keymods[event.data] = event.mods;
      Press(polled.keystates, polled.keyhits, event.data);
      break;
    case EVENT_KEY_UP:
      if (IsKey(event.data)) polled.keystates[event.data] = 0;
      break;
    case EVENT_KEY_CHAR:
      QueueCharacter(event.data);
      break;
    case EVENT_MOUSE_DOWN:
      if (IsButton(event.data)) ButtonChanged(event.data, 1);
      break;
    case EVENT_MOUSE_UP:
      if (IsButton(event.data)) ButtonChanged(event.data, 0);
      break;
    case EVENT_MOUSE_MOVE:
      polled.pointerx = event.x;
      polled.pointery = event.y;
      break;
    case EVENT_MOUSE_WHEEL:
      polled.wheel += event.data;
      polled.wheelturn += event.data;
      break;
    default:
      break;
  }
}

// Events reach the polled state only while a window has polled input started.
void RaiseEvent(const TEvent& event) {
  if (polling) HandlePolledEvent(event);
}

}  // namespace

void PumpEvents() {
  if (pumping) return;
  pumping = true;
  ServePage();
  SDL_Event event;
  while (SDL_PollEvent(&event)) TranslateEvent(event, RaiseEvent);
  if (event_source) event_source(RaiseEvent);
  pumping = false;
}

void SetEventSource(void (*pump)(EventSink raise)) {
  event_source = pump;
}

void StartPolledInput() {
  ResetKeys();
  ResetMouse();
  // Typed text is what fills the character queue.
  SDL_StartTextInput();
  polling = true;
}

void StopPolledInput() {
  ResetKeys();
  ResetMouse();
  polling = false;
}

int KeyHitCount(int key) {
  PumpEvents();
  if (!IsKey(key)) return 0;
  int hits = polled.keyhits[key];
  polled.keyhits[key] = 0;
  if (hits != 0) polled.countedmods[key] = polled.keymods[key];
  return hits;
}

// No pumping here: a press arriving between the count and this question would otherwise lend
// its modifiers to the presses counted before it (a Ctrl+Y read as a plain Y).
int KeyHitModifiers(int key) {
  return IsKey(key) ? polled.countedmods[key] : 0;
}

int IsKeyDown(int key) {
  PumpEvents();
  return IsKey(key) ? polled.keystates[key] : 0;
}

int NextCharCode() {
  PumpEvents();
  if (polled.charget == polled.charput) return 0;
  int code = polled.charqueue[polled.charget % kQueueSize];
  polled.charget++;
  return code;
}

void ClearKeys() {
  PumpEvents();
  ResetKeys();
}

int IsMouseDown(int button) {
  PumpEvents();
  if (!IsButton(button)) return 0;
  if (polled.mouseunreported[button] > 0) {
    polled.mouseunreported[button]--;
    polled.mousereported[button] ^= 1;
  }
  return polled.mousereported[button];
}

int PointerX() {
  PumpEvents();
  return polled.pointerx;
}

int PointerY() {
  PumpEvents();
  return polled.pointery;
}

int MouseWheel() {
  PumpEvents();
  return polled.wheel;
}

int MouseWheelTurn() {
  PumpEvents();
  const int turn = polled.wheelturn;
  polled.wheelturn = 0;
  return turn;
}

void ClearMouse() {
  PumpEvents();
  ResetMouse();
}

int CloseRequested() {
  PumpEvents();
  int requested = polled.closerequest;
  polled.closerequest = 0;
  return requested;
}

int IsSuspended() {
  PumpEvents();
  return polled.suspended;
}
