#include "platform/time/Clock.h"

#include <time.h>

#include "platform/time/SleepHook.h"

void SleepMillis(int ms) {
  if (ms < 0) return;
  if (SleepHook hook = CurrentSleepHook(); hook && ms > 0) {
    hook(ms);
    return;
  }
  timespec wait{ms / 1000, (ms % 1000) * 1000000L};
  // A signal may cut the sleep short; go on sleeping for the rest.
  while (nanosleep(&wait, &wait) != 0) {
  }
}

uint32_t MilliSecs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
  return uint32_t(ms);
}
