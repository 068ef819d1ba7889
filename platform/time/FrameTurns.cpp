#include "platform/time/FrameTurns.h"

// A desktop program runs beside the system's own work: it owes no turns.
bool LateFrameOwesATurn() {
  return false;
}

void FrameDone() {}
