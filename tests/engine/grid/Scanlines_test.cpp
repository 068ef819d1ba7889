// The scan-line effect on a real window: which rows go dark, and the random numbers it uses.
#include "engine/grid/Scanlines.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/time/Random.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int kWidth = 64, kHeight = 600;

// What one call does to the phase and which rows it darkens, worked out from the same random
// sequence, drawn in the documented order.
struct Expected {
  int phase = 0;
  std::set<int> rows;
  bool bands = false;  // a row was darkened by the phase rule
};

Expected Replay(int phase) {
  Expected e;
  if (RandomInt(0, 9500) == 0 || phase == 0) phase = RandomInt(1, 78);
  e.phase = phase + RandomInt(1, 2);
  for (int r = 0; r < kHeight; ++r) {
    if (RandomInt(0, 227) == 0) {
      e.rows.insert(r);
    } else if (RandomInt(0, 2) == 0 && r % RandomInt(24, 25) == e.phase) {
      e.rows.insert(r);
      e.bands = true;
    }
  }
  return e;
}

class ScanlinesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureDisplay();
    WindowTitle = u"scanlines";
    OpenGraphics(kWidth, kHeight, 0, 60, 0);
  }
  static void TearDownTestSuite() { CloseGraphics(); }

  // Rows of the white screen that are black from the first to the last pixel.
  static std::set<int> DarkRows() {
    auto screen = GrabPixmap(0, 0, kWidth, kHeight);
    std::set<int> rows;
    for (int y = 0; y < kHeight; ++y) {
      const bool left = PixelAt(*screen, 0, y) == Rgb{0, 0, 0};
      const bool right = PixelAt(*screen, kWidth - 1, y) == Rgb{0, 0, 0};
      EXPECT_EQ(left, right) << "row " << y << " darkened only in part";
      if (left) rows.insert(y);
    }
    return rows;
  }

  // Draws once on a white screen and checks rows, phase and the generator's position.
  static Expected DrawAndCompare(int seed) {
    const int phase = scanphase;
    SeedRandom(seed);
    Expected expected = Replay(phase);
    const int next = RandomInt(0, 1 << 30);
    SetClsColor(255, 255, 255);
    Cls();
    SeedRandom(seed);
    EXPECT_EQ(DrawScanlines(), 0);
    EXPECT_EQ(RandomInt(0, 1 << 30), next) << "a different count of random numbers was drawn";
    EXPECT_EQ(scanphase, expected.phase);
    EXPECT_EQ(DarkRows(), expected.rows);
    return expected;
  }
};

TEST_F(ScanlinesTest, FirstCallPicksAPhaseAndDarkensTheReplayedRows) {
  // Find a seed whose first call draws the regular bands, so both rules are checked.
  int seed = 1;
  for (;; ++seed) {
    SeedRandom(seed);
    if (Replay(0).bands) break;
  }
  scanphase = 0;
  Expected first = DrawAndCompare(seed);
  EXPECT_TRUE(first.bands);
  EXPECT_GE(first.phase, 2);
  EXPECT_LE(first.phase, 80);
  // Later calls keep the phase and add 1 or 2 (unless the 1 in 9501 reset comes up).
  const int before = scanphase;
  Expected second = DrawAndCompare(seed + 1000);
  EXPECT_TRUE(second.phase == before + 1 || second.phase == before + 2);
}

TEST_F(ScanlinesTest, AHighPhaseLeavesOnlyTheSingleRandomRows) {
  scanphase = 500;  // above every r mod n: no bands
  Expected e = DrawAndCompare(7);
  EXPECT_FALSE(e.bands);
  EXPECT_FALSE(e.rows.empty());
}

}  // namespace
