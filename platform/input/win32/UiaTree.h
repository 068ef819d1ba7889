// UiaTree: what UI Automation reads of the mirrored controls, shared between the program's
// thread, which changes it, and the providers (UiaRoot, UiaFragment), which read it and queue
// the player's requests. The providers are free-threaded: they do not ask for COM threading, so
// UI Automation may call them on any of its threads, and every access to the tree holds its
// lock. (Asking for COM threading would bring the calls to the window's thread, but Wine 8
// deadlocks there when a call made on that thread creates an element.) Nothing that can call
// back into a provider (raising an event, sending a message) runs while the lock is held, and
// the program's thread never waits for UI Automation while holding it.
#pragma once

#include "platform/input/win32/UiaCore.h"

#include <deque>
#include <mutex>
#include <vector>

#include "platform/input/AssistiveMirror.h"

class UiaRoot;

struct UiaTreeState {
  // Read and changed on the program's thread only (MirrorPageUia.cpp, its window procedure):
  WNDPROC oldproc = nullptr;                 // the window's procedure before ours
  UiaRoot* root = nullptr;                   // one reference, while the window is ours
  bool cominitialised = false;               // this thread is a COM apartment
  String announced;                          // the message last announced, "" when none
  int focusgeneration = 0, focusindex = -1;  // the focus last raised as an event

  // Shared with the providers, under the lock:
  HWND window = nullptr;
  String title;                      // the window's
  int drawablew = 0, drawableh = 0;  // the window's drawable size when the list came
  int generation = 0;
  std::vector<MirroredControl> controls;
  std::vector<int> parents;  // MirrorParents(controls)
  int focus = -1;
  std::deque<MirrorRequest> requests;
  std::mutex mutex;
};

// The tree; hold LockUiaTree() while reading or changing it.
UiaTreeState& UiaTree();
std::unique_lock<std::mutex> LockUiaTree();

// Where a step from a control (-1: the window) leads in the tree: a control's index, -1 for the
// window, -2 for nowhere (under the lock).
int UiaNavigateFrom(const UiaTreeState& tree, int from, NavigateDirection direction);

// Whether `index` names a control of the tree's list `generation` (under the lock).
bool UiaControlExists(const UiaTreeState& tree, int generation, int index);

// A control's rectangle in screen pixels: drawable pixels scaled to the client area, then moved
// by the client area's place on the screen (under the lock).
RECT UiaScreenRect(const UiaTreeState& tree, const MirroredControl& control);
