// Frame pacing in a browser: as on the desktop, and a late frame still gives the browser a turn
// when its loop gave none since the previous frame, so that no frame loop shuts the page out.
#include <utility>

#include "platform/FramePacer.h"
#include "platform/Input.h"
#include "platform/web/BrowserTurns.h"

namespace {

uint64_t turns_at_last_frame = 0;

}  // namespace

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
  if (accumulator_ >= hertz_) {
    accumulator_ -= hertz_;
    next_ += 1;
  }
  uint32_t now = clock_();
  int wait = static_cast<int32_t>(next_ - now);
  if (wait > 0) {
    sleep_(wait);
  } else {
    next_ = now;
    if (BrowserTurnsGiven() == turns_at_last_frame) sleep_(0);
  }
  turns_at_last_frame = BrowserTurnsGiven();
}
