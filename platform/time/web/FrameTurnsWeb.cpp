// Frame turns in a browser: a late frame gives the browser a turn when its loop gave none since
// the previous frame.
#include "platform/time/FrameTurns.h"

#include <cstdint>

#include "platform/time/web/BrowserTurns.h"

namespace {

uint64_t turns_at_last_frame = 0;

}  // namespace

bool LateFrameOwesATurn() {
  return BrowserTurnsGiven() == turns_at_last_frame;
}

void FrameDone() {
  turns_at_last_frame = BrowserTurnsGiven();
}
