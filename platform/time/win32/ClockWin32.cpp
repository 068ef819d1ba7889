#include <windows.h>
// after windows.h, which it needs
#include <timeapi.h>

#include "platform/time/Clock.h"

namespace {

// The multimedia timer ticks every millisecond only once asked to; the request lasts for the
// process (Windows drops it when the process ends).
void UseMillisecondTimer() {
  static const bool asked = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)asked;
}

}  // namespace

void SleepMillis(int ms) {
  if (ms < 0) return;
  UseMillisecondTimer();
  Sleep(static_cast<DWORD>(ms));
}

uint32_t MilliSecs() {
  UseMillisecondTimer();
  return timeGetTime();
}
