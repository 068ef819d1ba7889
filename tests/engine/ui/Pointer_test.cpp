// Pointer helpers through the real input path: mouse events go into SDL's queue and reach
// UpdateMouse through the platform's polled input. No window is needed for that.
#include "engine/ui/Pointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "platform/input/Input.h"
#include "tests/support/SdlEvents.h"

namespace {

struct CellCase {
  int pixel, cell, scale, expected;
};

TEST(PixelToCell, DividesByCellThenScaleTowardZero) {
  const std::vector<CellCase> cases = {
      {31, 8, 2, 1},   {47, 12, 2, 1},  // last pixel of cell 1 at 8 x 12, scale 2
      {32, 8, 2, 2},   {48, 12, 2, 2},  // first pixel of cell 2
      {0, 8, 1, 0},    {7, 8, 1, 0},    {8, 8, 1, 1},
      {-1, 8, 2, 0},   {-15, 8, 2, 0},  // left of the window: truncated toward zero
      {-16, 8, 2, -1}, {-33, 8, 2, -2}, {100, 0, 2, 0},
      {100, 8, 0, 0},  // no cell size yet (display not open): cell 0
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(PixelToCell(c.pixel, c.cell, c.scale), c.expected)
        << c.pixel << " / " << c.cell << " / " << c.scale;
  }
}

// The flags as {down1, down2, down3, click1, click2, click3}.
std::vector<int> Flags() {
  return {mousedown1, mousedown2, mousedown3, mouseclick1, mouseclick2, mouseclick3};
}

class UpdateMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatform();
    StartPolledInput();
    display.cellw = 8;
    display.cellh = 12;
    display.scale = 2;
    UpdateMouse();
    UpdateMouse();  // whatever an earlier test left is forgotten
  }
  void TearDown() override { StopPolledInput(); }
};

TEST_F(UpdateMouseTest, PointerCellFollowsMotion) {
  PushMotion(31, 47);
  UpdateMouse();
  EXPECT_EQ(mousecellx, 1);
  EXPECT_EQ(mousecelly, 1);
  PushMotion(32, 48);
  PushMotion(200, 30);  // the last position counts
  UpdateMouse();
  EXPECT_EQ(mousecellx, 12);
  EXPECT_EQ(mousecelly, 1);
}

TEST_F(UpdateMouseTest, ClickRegistersOnReleaseForOneUpdate) {
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_RIGHT, true);
  UpdateMouse();
  EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 0, 0, 0, 0}));

  PushButton(SDL_BUTTON_LEFT, false);
  PushButton(SDL_BUTTON_MIDDLE, true);
  UpdateMouse();
  EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 1, 1, 0, 0}));

  PushButton(SDL_BUTTON_RIGHT, false);
  PushButton(SDL_BUTTON_MIDDLE, false);
  UpdateMouse();
  EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0, 1, 1}));

  UpdateMouse();  // no change since: every click flag goes back to 0
  EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// A click shorter than a pass (a tap on a touchpad) is seen held by one update and released by
// the next, as is every click of a burst between two updates, in order.
TEST_F(UpdateMouseTest, ClicksBetweenUpdatesAreEachSeenHeldThenReleased) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // SDL button, down
    std::vector<int> clicks1;                  // mouseclick1 after each update
    int clicks2 = 0;                           // releases of the right button seen in all
  };
  const Case cases[] = {
      {"OneClick", {{SDL_BUTTON_LEFT, true}, {SDL_BUTTON_LEFT, false}}, {0, 1, 0}},
      {"DoubleClick",
       {{SDL_BUTTON_LEFT, true},
        {SDL_BUTTON_LEFT, false},
        {SDL_BUTTON_LEFT, true},
        {SDL_BUTTON_LEFT, false}},
       {0, 1, 0, 1, 0}},
      {"ClickThenHold",
       {{SDL_BUTTON_LEFT, true}, {SDL_BUTTON_LEFT, false}, {SDL_BUTTON_LEFT, true}},
       {0, 1, 0, 0}},
      {"RightClickLeavesLeftAlone",
       {{SDL_BUTTON_RIGHT, true}, {SDL_BUTTON_RIGHT, false}},
       {0, 0},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [button, down] : c.events) PushButton(button, down);
    std::vector<int> clicks1;
    int clicks2 = 0;
    for (size_t i = 0; i < c.clicks1.size(); ++i) {
      UpdateMouse();
      clicks1.push_back(mouseclick1);
      clicks2 += mouseclick2;
    }
    EXPECT_EQ(clicks1, c.clicks1);
    EXPECT_EQ(clicks2, c.clicks2);
    PushButton(SDL_BUTTON_LEFT, false);
    UpdateMouse();
    UpdateMouse();
  }
}

// Held, then released and pressed again between two updates: the release is not lost.
TEST_F(UpdateMouseTest, ReleaseAndPressBetweenUpdatesStillClicks) {
  PushButton(SDL_BUTTON_LEFT, true);
  UpdateMouse();
  PushButton(SDL_BUTTON_LEFT, false);
  PushButton(SDL_BUTTON_LEFT, true);
  UpdateMouse();
  EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  UpdateMouse();
  EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST(MouseInRect, InclusiveStartExclusiveEnd) {
  mousecellx = 5;
  mousecelly = 3;
  EXPECT_EQ(MouseInRect(5, 3, 1, 1), 1);
  EXPECT_EQ(MouseInRect(2, 1, 4, 3), 1);
  EXPECT_EQ(MouseInRect(2, 1, 3, 3), 0);  // x + w is outside
  EXPECT_EQ(MouseInRect(2, 1, 4, 2), 0);  // y + h is outside
  EXPECT_EQ(MouseInRect(6, 3, 1, 1), 0);
  for (int x = -2; x <= 8; ++x) {
    EXPECT_EQ(MouseInRect(x, 0, 0, 10), 0) << x;  // no width: never inside
    EXPECT_EQ(MouseInRect(0, x, 10, 0), 0) << x;
  }
  mousecellx = mousecelly = 0;
}

}  // namespace
