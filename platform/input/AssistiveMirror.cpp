/*
 * Keeps the last mirrored list and focus in one function-local state and passes each change on to
 * the page. Requests from the page and from PostMirrorRequest share one queue that is taken oldest
 * first.
 */
#include "platform/input/AssistiveMirror.h"

#include <deque>

#include "platform/input/MirrorPage.h"

namespace {

// The mirror's one state: what was handed on last and the requests not yet taken.
struct Mirror {
  int generation = 0;
  std::vector<MirroredControl> controls;
  int focus = -1;
  std::deque<MirrorRequest> requests;
};

Mirror& State() {
  static Mirror mirror;
  return mirror;
}

}  // namespace

void MirrorControls(int generation, const std::vector<MirroredControl>& controls) {
  Mirror& mirror = State();
  mirror.generation = generation;
  mirror.controls = controls;
  // -2 matches no index, so the next MirrorFocus call, even with -1, is always passed on for the
  // new list.
  mirror.focus = -2;  // the focus is told again for the new list
  ShowControlsInPage(generation, controls);
}

void MirrorFocus(int index) {
  Mirror& mirror = State();
  // A repeat of the same focus is not passed on again.
  if (mirror.focus == index) return;
  mirror.focus = index;
  ShowFocusInPage(index);
}

bool TakeMirrorRequest(MirrorRequest& request) {
  Mirror& mirror = State();
  MirrorRequest fromPage;
  while (TakePageRequest(fromPage)) mirror.requests.push_back(fromPage);
  if (mirror.requests.empty()) return false;
  request = mirror.requests.front();
  mirror.requests.pop_front();
  return true;
}

void PostMirrorRequest(const MirrorRequest& request) {
  State().requests.push_back(request);
}

int MirroredGeneration() {
  return State().generation;
}

const std::vector<MirroredControl>& MirroredControls() {
  return State().controls;
}

int MirroredFocus() {
  return State().focus;
}
