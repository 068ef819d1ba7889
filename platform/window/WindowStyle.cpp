// The window style asked for, the same on every system; each system's WindowControl reads it
// when it opens a window.
#include "platform/window/WindowControl.h"

namespace {

WindowStyle style;

}  // namespace

void SetWindowStyle(const WindowStyle& s) {
  style = s;
}

const WindowStyle& CurrentWindowStyle() {
  return style;
}
