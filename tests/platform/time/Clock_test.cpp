#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Clock, SleepLastsAtLeastItsTimeAndTheClockFollows) {
  auto before = std::chrono::steady_clock::now();
  uint32_t start = MilliSecs();
  SleepMillis(30);
  uint32_t slept = MilliSecs() - start;
  auto elapsed = std::chrono::steady_clock::now() - before;
  EXPECT_GE(elapsed, std::chrono::milliseconds(30));
  // The clock's count agrees with the system's steady clock to its 1 ms resolution.
  EXPECT_GE(slept, 29u);
  EXPECT_LE(slept,
            uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) + 1);
}

TEST(Clock, NegativeSleepReturnsWithoutSleeping) {
  // Far longer than any real sleep of 1 ms, so a sleep of the absolute value would show.
  auto before = std::chrono::steady_clock::now();
  SleepMillis(-100000);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(50));
}

TEST(Clock, NeverGoesBackwards) {
  uint32_t last = MilliSecs();
  for (int i = 0; i < 100000; i++) {
    uint32_t now = MilliSecs();
    ASSERT_LT(now - last, 1000u);  // unsigned: a step back would wrap to a huge difference
    last = now;
  }
}
