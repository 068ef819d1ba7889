// The mirrored controls on the accessibility bus: AT-SPI through ATK and its bridge
// (atk-bridge), with no GTK. The bridge starts the first time the program reads its events or
// shows its controls, and only where an accessibility bus can be had: with NO_AT_BRIDGE set, or
// with no session bus to ask for one, nothing of it runs, and every call here returns at once.
// Once started, it is served on the program's thread: whenever the program reads its events
// (ServePage) and during its sleeps (the sleep hook), so a screen reader's request is answered
// within the frame it arrives in. Requests are queued for the program, which acts on them in
// its own pass, as it does on the web page's.
#include <SDL.h>
#include <atk-bridge.h>
#include <errno.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "platform/input/MirrorPage.h"
#include "platform/input/posix/MirrorPageAtkTree.h"
#include "platform/input/posix/MirrorPageAtkUtil.h"
#include "platform/input/posix/MirrorPageGlib.h"
#include "platform/input/posix/MirrorPageKeysyms.h"
#include "platform/time/SleepHook.h"

namespace {

enum class BridgeState { NotAsked, Off, On };

// The bridge's one state.
struct Bridge {
  BridgeState state = BridgeState::NotAsked;
  std::unique_ptr<AccessibleTree> tree;
  int generation = 0;
  std::deque<MirrorRequest> requests;
};

Bridge& State() {
  static Bridge bridge;
  return bridge;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Whether an accessibility bus may be there to find: not when the user turned the bridge off,
// nor with no session bus to ask (the bridge would have D-Bus start one from X).
bool BusMayAnswer() {
  if (Set("NO_AT_BRIDGE")) return false;
  return Set("AT_SPI_BUS_ADDRESS") || Set("DBUS_SESSION_BUS_ADDRESS");
}

void Start(Bridge& bridge) {
  bridge.state = BridgeState::Off;
  if (!BusMayAnswer()) return;
  bridge.tree = std::make_unique<AccessibleTree>(program_invocation_short_name);
  InstallAtkToolkit(bridge.tree->Root());
  int argc = 1;
  char* args[] = {program_invocation_short_name, nullptr};
  char** argv = args;
  if (atk_bridge_adaptor_init(&argc, &argv) != 0) return;  // no bus answered
  bridge.state = BridgeState::On;
  SetSleepHook(WaitServingMainContext);
}

// The bridge when it runs, else null; the first call decides.
Bridge* Running() {
  Bridge& bridge = State();
  if (bridge.state == BridgeState::NotAsked) Start(bridge);
  return bridge.state == BridgeState::On ? &bridge : nullptr;
}

// The program's window: the one its drawing goes to.
SDL_Window* ProgramWindow() {
  return SDL_GL_GetCurrentWindow();
}

}  // namespace

AtkRectangle WindowOnScreen() {
  AtkRectangle r{0, 0, 0, 0};
  if (SDL_Window* window = ProgramWindow()) {
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.width, &r.height);
  }
  return r;
}

void AskFromPage(int kind, int index) {
  Bridge& bridge = State();
  bridge.requests.push_back({kind, bridge.generation, index});
}

void ShowControlsInPage(int generation, const std::vector<MirroredControl>& controls) {
  Bridge* bridge = Running();
  if (!bridge) return;
  const bool sameLayout = generation == bridge->generation;
  bridge->generation = generation;
  if (SDL_Window* window = ProgramWindow()) bridge->tree->SetTitle(SDL_GetWindowTitle(window));
  bridge->tree->Show(controls, sameLayout);
}

void ShowFocusInPage(int index) {
  if (Bridge* bridge = Running()) bridge->tree->Focus(index);
}

bool TakePageRequest(MirrorRequest& request) {
  Bridge& bridge = State();
  if (bridge.requests.empty()) return false;
  request = bridge.requests.front();
  bridge.requests.pop_front();
  return true;
}

bool PageTakesKey(const SDL_KeyboardEvent& key) {
  if (!Running()) return false;
  std::string text;
  AtkKeyEventStruct event = AtkKeyEvent(key, text);
  return SnoopKey(event);
}

void ServePage() {
  if (Running()) ServeMainContextNow();
}
