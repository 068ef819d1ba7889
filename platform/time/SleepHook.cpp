/*
 * Stores the single sleep hook in a function-local static, null until SetSleepHook is called.
 */
#include "platform/time/SleepHook.h"

namespace {

SleepHook& Hook() {
  static SleepHook hook = nullptr;
  return hook;
}

}  // namespace

void SetSleepHook(SleepHook hook) {
  Hook() = hook;
}

SleepHook CurrentSleepHook() {
  return Hook();
}
