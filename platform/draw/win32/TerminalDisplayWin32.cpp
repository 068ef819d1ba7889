// No terminal port on this system: programs always open a window.
#include "platform/draw/TerminalDisplay.h"

bool TerminalDisplayWanted() {
  return false;
}

void UseTerminalDisplay(int, int) {}

bool TerminalDisplayOn() {
  return false;
}

void PaintTerminalCell(int, int, int, int32_t, int32_t) {}
