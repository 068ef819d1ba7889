// Clock in a browser: sleeping gives the browser its turn, so a frame loop's pause is when the
// page shows the frame and takes input.
#include <emscripten.h>

#include "platform/time/Clock.h"
#include "platform/time/web/BrowserTurns.h"

void SleepMillis(int ms) {
  if (ms < 0) return;
  GiveBrowserTurn(ms);
}

uint32_t MilliSecs() {
  return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}
