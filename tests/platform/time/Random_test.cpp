#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr double kTwoTo29 = 536870912.0;

// RandomUnit times 2^29 is the first step's state with its top three and low two bits masked,
// plus the second step's share, which is below 4: the masked first state is recoverable.
int FirstStateBits(double unit) {
  return int(std::floor(unit * kTwoTo29)) & ~3;
}

bool MatchesStartSequence() {
  return std::fabs(RandomUnit() - 0.4189887270692887) < 1e-12 &&
         std::fabs(RandomUnit() - 0.21256311710331344) < 1e-12 &&
         std::fabs(RandomUnit() - 0.694284713397524) < 1e-12;
}

}  // namespace

TEST(Random, FreshProcessStartsFromState4660) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-run in a new process: untouched state
  EXPECT_EXIT(std::exit(MatchesStartSequence() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Random, UnitValuesFollowTheGeneratorStates) {
  SeedRandom(4660);
  // States 224942860 and 539475828 make the first value, 650989866 and 1951098782 the second.
  double first = RandomUnit();
  double second = RandomUnit();
  EXPECT_EQ(FirstStateBits(first), 224942860 & 0x1FFFFFFC);
  EXPECT_EQ(FirstStateBits(second), 650989866 & 0x1FFFFFFC);
  EXPECT_NEAR(first, 0.4189887270692887, 1e-12);
  EXPECT_NEAR(second, 0.21256311710331344, 1e-12);
  EXPECT_NEAR(RandomUnit(), 0.694284713397524, 1e-12);
}

TEST(Random, IntSequenceFromStart) {
  SeedRandom(4660);
  EXPECT_EQ(RandomInt(0, 9500), 3980);
  EXPECT_EQ(RandomInt(0, 9500), 2019);
  EXPECT_EQ(RandomInt(0, 9500), 6596);
}

TEST(Random, IntIncludesBothBoundsInEitherOrder) {
  SeedRandom(1);
  for (int i = 0; i < 100; i++) EXPECT_EQ(RandomInt(5, 5), 5);
  std::set<int> seen;
  for (int i = 0; i < 2000; i++) {
    int value = RandomInt(9, 0);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 9);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
  for (int i = 0; i < 1000; i++) {
    int value = RandomInt(-3, -1);
    ASSERT_GE(value, -3);
    ASSERT_LE(value, -1);
  }
}

TEST(Random, ExtremeBoundsStayInRange) {
  SeedRandom(99);
  for (int i = 0; i < 1000; i++) {
    double unit = RandomUnit();
    ASSERT_GE(unit, 0.0);
    ASSERT_LT(unit, 1.0);
  }
  // Spans near the ends of int must not overflow (the sanitizer build catches that).
  std::set<int> seen;
  for (int i = 0; i < 100; i++) {
    RandomInt(INT32_MIN, INT32_MAX);
    int top = RandomInt(INT32_MAX, INT32_MAX - 1);
    ASSERT_GE(top, INT32_MAX - 1);
    seen.insert(top);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Random, DegenerateSeedsRestartFromTheStartState) {
  for (int seed : {0, 0x7FFFFFFF, int(0x80000000), -1}) {
    SeedRandom(seed);
    EXPECT_TRUE(MatchesStartSequence()) << "seed " << seed;
  }
  SeedRandom(4661);
  EXPECT_FALSE(MatchesStartSequence());
}
