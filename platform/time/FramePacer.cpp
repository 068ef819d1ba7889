/*
 * Start sets the slot length and its remainder; each Wait moves the target time one slot on and
 * sleeps until it, or resets the target to now when the frame is late.
 */
#include "platform/time/FramePacer.h"
#include "platform/time/FrameTurns.h"

#include <utility>

#include "platform/time/Clock.h"

FramePacer::FramePacer() : FramePacer(MilliSecs, SleepMillis) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::Start(int hertz) {
  hertz_ = hertz > 0 ? hertz : 0;
  if (!hertz_) return;
  period_ = 1000 / hertz_;
  remainder_ = 1000 - period_ * hertz_;
  accumulator_ = 0;
  next_ = clock_();
}

void FramePacer::Wait() {
  if (!IsOn()) return;
  next_ += period_;
  accumulator_ += remainder_;
  // At 60 Hz the remainder 40 adds up to 40, then 80 (one extra ms, 20 kept), then 60 (one extra
  // ms, 0 kept), so the slots are 16, 17 and 17 ms.
  if (accumulator_ >= hertz_) {
    accumulator_ -= hertz_;
    next_ += 1;
  }
  uint32_t now = clock_();
  // Signed difference, so the schedule survives the clock wrapping around.
  int wait = static_cast<int32_t>(next_ - now);
  if (wait > 0) {
    sleep_(wait);
  } else {
    next_ = now;
    if (LateFrameOwesATurn()) sleep_(0);
  }
  FrameDone();
}
