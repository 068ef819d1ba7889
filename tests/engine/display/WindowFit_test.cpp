/*
 * Checks FittingScale on a table. The configured scale is kept when grid × scale fits the desktop,
 * and otherwise it drops to the largest whole scale that fits, but never below 1. A scale of 0 or
 * less is returned unchanged.
 */
#include "engine/display/WindowFit.h"

#include <gtest/gtest.h>

namespace {

TEST(FittingScale, LargestWholeScaleThatFitsAndNeverBelowOne) {
  struct Case {
    const char* name;
    int64_t gridw, gridh;
    int32_t scale;
    int64_t desktopw, desktoph;
    int32_t expected;
  };
  // TooWideOnly: 1200 / 576 allows 2 while 2000 / 480 allows 4, so the answer is 2.
  const Case cases[] = {
      {"FitsAsConfigured", 576, 480, 2, 1920, 1080, 2},
      {"ExactFit", 576, 480, 2, 1152, 960, 2},
      {"LaptopScreen", 576, 480, 2, 1366, 768, 1},
      {"TooWideOnly", 576, 480, 3, 1200, 2000, 2},
      {"TooTallOnly", 576, 480, 4, 4000, 1500, 3},
      {"NothingFitsKeepsOne", 5000, 4000, 3, 1366, 768, 1},
      {"ScaleOneStays", 5000, 4000, 1, 1366, 768, 1},
      {"ZeroOrNegativeScaleKept", 576, 480, 0, 100, 100, 0},
      {"HugeScale", 576, 480, 2000000000, 1920, 1080, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittingScale(c.gridw, c.gridh, c.scale, c.desktopw, c.desktoph), c.expected)
        << c.name;
  }
}

}  // namespace
