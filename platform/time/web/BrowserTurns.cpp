/*
 * Counts every handover to the browser, then yields through emscripten_sleep with negative waits
 * clamped to zero.
 */
#include "platform/time/web/BrowserTurns.h"

#include <emscripten.h>

namespace {

uint64_t turns = 0;

}  // namespace

void GiveBrowserTurn(int ms) {
  ++turns;
  emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
}

uint64_t BrowserTurnsGiven() {
  return turns;
}
