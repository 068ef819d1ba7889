// FramePacer: software pacing of presented frames by a millisecond clock. At `hertz` frames per
// second each frame's slot is 1000 / hertz ms (integer division); the remainder of that division
// is spread over the frames by an accumulator, so at 60 Hz the slots run 16, 17, 17 ms (50 ms per
// 3 frames). A frame that is already late sleeps not at all and restarts the schedule from now:
// nothing is caught up.
#pragma once

#include <cstdint>
#include <functional>

class FramePacer {
 public:
  using Clock = std::function<uint32_t()>;
  using Sleep = std::function<void(int ms)>;

  // The clock and sleep default to MilliSecs() and SleepMillis() (Clock.h).
  FramePacer();
  FramePacer(Clock clock, Sleep sleep);

  // Starts a schedule at `hertz` from the clock's now; 0 or less turns pacing off.
  void Start(int hertz);
  void Stop() { hertz_ = 0; }
  bool IsOn() const { return hertz_ > 0; }

  // Waits until the current frame's slot has passed (when pacing is on).
  void Wait();

  int period() const { return period_; }
  int remainder() const { return remainder_; }

 private:
  Clock clock_;
  Sleep sleep_;
  int hertz_ = 0;
  int period_ = 0;
  int remainder_ = 0;
  int accumulator_ = 0;
  uint32_t next_ = 0;
};
