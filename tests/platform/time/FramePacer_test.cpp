#include "platform/time/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A clock that only moves when the test works or the pacer sleeps.
struct FakeTime {
  uint32_t now = 0;
  std::vector<int> sleeps;

  FramePacer Pacer() {
    return FramePacer([this] { return now; },
                      [this](int ms) {
                        sleeps.push_back(ms);
                        now += static_cast<uint32_t>(ms);
                      });
  }
};

TEST(FramePacer, SixtyHertzRunsSixteenSeventeenSeventeen) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  pacer.Start(60);
  EXPECT_EQ(pacer.period(), 16);
  EXPECT_EQ(pacer.remainder(), 40);
  for (int i = 0; i < 6; ++i) pacer.Wait();
  EXPECT_EQ(time.sleeps, (std::vector<int>{16, 17, 17, 16, 17, 17}));
}

TEST(FramePacer, ShortPassesGiveThreeFramesPerFiftyMilliseconds) {
  FakeTime time;
  time.now = 1000;
  FramePacer pacer = time.Pacer();
  pacer.Start(60);
  for (int frame = 0; frame < 30; ++frame) {
    time.now += 5;  // the pass itself
    pacer.Wait();
  }
  EXPECT_EQ(time.now, 1000u + 500u);
}

TEST(FramePacer, LatePassesNeverSleepAndRestartTheSchedule) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  pacer.Start(60);
  for (int frame = 0; frame < 20; ++frame) {
    time.now += 18;
    pacer.Wait();
  }
  EXPECT_TRUE(time.sleeps.empty());
  // After one very late frame nothing is caught up: the next slot counts from then.
  time.now += 200;
  pacer.Wait();
  time.now += 5;
  pacer.Wait();
  EXPECT_EQ(time.sleeps, (std::vector<int>{11}));  // a 16 or 17 ms slot less the 5 ms pass
}

TEST(FramePacer, SurvivesTheClockWrapping) {
  FakeTime time;
  time.now = 0xFFFFFFF0u;
  FramePacer pacer = time.Pacer();
  pacer.Start(60);
  for (int i = 0; i < 3; ++i) pacer.Wait();
  EXPECT_EQ(time.sleeps, (std::vector<int>{16, 17, 17}));
  EXPECT_EQ(time.now, 0xFFFFFFF0u + 50u);
}

TEST(FramePacer, OffWithoutARefreshRate) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  pacer.Start(0);
  EXPECT_FALSE(pacer.IsOn());
  pacer.Wait();
  EXPECT_TRUE(time.sleeps.empty());
}

}  // namespace
