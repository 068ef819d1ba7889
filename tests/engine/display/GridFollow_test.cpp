// The grid that follows its window: the rule on its own, then on a real window under Xvfb that
// is resized, with the pointer and the placement following.
#include "engine/display/GridFollow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Placement.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Popup.h"
#include "platform/draw/Graphics.h"
#include "platform/input/Input.h"
#include "platform/window/GLContext.h"
#include "tests/support/FrameScript.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/Watchdog.h"

void PrintTo(const FollowedGrid& g, std::ostream* os) {
  *os << g.width << " x " << g.height << " cells at {x " << g.place.x << ", y " << g.place.y
      << ", scale " << g.place.scale << "}";
}

namespace {

TEST(FollowGrid, ConfiguredGridWhereItFitsAtTheFloorElseAsManyCellsAsFit) {
  struct Case {
    const char* name;
    int64_t areaw, areah;
    int floor;
    FollowedGrid expected;
  };
  // The game's grid: 96 x 40 cells of 6 x 12 pixels.
  const Case cases[] = {
      {"FitsExactlyAtScale1", 576, 480, 1, {96, 40, {0, 0, 1}}},
      {"FitsAtScale2Centred", 1200, 1000, 1, {96, 40, {24, 20, 2}}},
      {"FitsAtTheFloorOfAHiDpiScreen", 1152, 960, 2, {96, 40, {0, 0, 2}}},
      {"DesktopWindowTall400x700", 400, 700, 1, {66, 58, {2, 2, 1}}},
      {"DesktopWindowWide900x330", 900, 330, 1, {150, 27, {0, 3, 1}}},
      {"PhoneUprightDpr3", 1170, 2532, 3, {65, 70, {0, 6, 3}}},
      {"PhoneSidewaysDpr3", 2532, 1170, 3, {140, 32, {6, 9, 3}}},
      {"Phone360x640Dpr2", 720, 1280, 2, {60, 53, {0, 4, 2}}},
      {"Tablet768x1024Dpr2", 1536, 2048, 2, {96, 40, {192, 544, 2}}},
      {"LaptopAtBrowserZoom200", 1280, 720, 2, {106, 30, {4, 0, 2}}},
      {"OneRowShortAtTheFloor", 1152, 959, 2, {96, 39, {0, 11, 2}}},
      // Never fewer than 40 x 24 cells: a smaller window cuts the picture off.
      {"SmallestGrid", 240, 288, 1, {40, 24, {0, 0, 1}}},
      {"BelowTheSmallestGrid", 100, 100, 1, {40, 24, {0, 0, 1}}},
      {"SmallestGridAtTheFloor", 480, 576, 2, {40, 24, {0, 0, 2}}},
      {"FloorBelowOneIsOne", 400, 700, 0, {66, 58, {2, 2, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FollowGrid(96, 40, 6, 12, c.areaw, c.areah, c.floor), c.expected) << c.name;
  }
  // A grid configured smaller than 40 x 24 never grows for a small window.
  EXPECT_EQ(FollowGrid(30, 10, 8, 8, 100, 50, 1), (FollowedGrid{30, 10, {0, 0, 1}}));
  // Before the display is open there is no cell size to follow with.
  EXPECT_EQ(FollowGrid(96, 40, 0, 12, 400, 700, 1), (FollowedGrid{96, 40, {}}));
}

// A resizable window that follows, opened at 400 x 700 pixels, then resized.
class FollowingWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display.followwindow = true;
    OpenTestDisplay(96, 40, 6, 12, 1, 400, 700);
  }

  // The drawable's new size is measured at the flip after the window system resized it.
  static void Resize(int width, int height) {
    SDL_SetWindowSize(CurrentSdlWindow(), width, height);
    for (int tries = 0; tries < 200; ++tries) {
      PumpEvents();
      Flip(0);
      if (ScreenWidth() == width && ScreenHeight() == height) break;
      SDL_Delay(5);
    }
    ASSERT_EQ(ScreenWidth(), width);
    ASSERT_EQ(ScreenHeight(), height);
    PlaceDisplay();
  }
};

TEST_F(FollowingWindow, GridSizeFollowsTheWindowAndIsAnnouncedOnce) {
  Resize(400, 700);
  GridSizeChanged();
  EXPECT_EQ(display.width, 66);
  EXPECT_EQ(display.height, 58);
  EXPECT_EQ(display.configwidth, 96);
  EXPECT_EQ(display.configheight, 40);

  Resize(900, 330);
  EXPECT_EQ(display.width, 150);
  EXPECT_EQ(display.height, 27);
  EXPECT_EQ(display.originy, 3);
  EXPECT_TRUE(GridSizeChanged());
  EXPECT_FALSE(GridSizeChanged());
  Resize(900, 330);
  EXPECT_FALSE(GridSizeChanged()) << "the same size again is no change";

  // Large enough for the configured grid: its own cells at the largest whole scale.
  Resize(1200, 1000);
  EXPECT_EQ(display.width, 96);
  EXPECT_EQ(display.height, 40);
  EXPECT_EQ(display.scale, 2);
  EXPECT_TRUE(GridSizeChanged());
}

TEST_F(FollowingWindow, WindowGoesDownTo40x24CellsAtScale1) {
  int minw = 0, minh = 0;
  SDL_GetWindowMinimumSize(CurrentSdlWindow(), &minw, &minh);
  EXPECT_EQ(minw, 40 * 6);
  EXPECT_EQ(minh, 24 * 12);
  Resize(240, 288);
  EXPECT_EQ(display.width, 40);
  EXPECT_EQ(display.height, 24);
  EXPECT_EQ(display.scale, 1);
}

TEST_F(FollowingWindow, PointerCellsFollowTheNewPlacement) {
  Resize(900, 330);  // 150 x 27 cells from pixel (0, 3)
  PushMotion(899, 329);
  UpdateMouse();
  EXPECT_EQ(mousecellx, 149);
  EXPECT_EQ(mousecelly, 27);  // the last 3 pixel rows are border below the grid
  PushMotion(6 * 20 + 1, 3 + 12 * 26);
  UpdateMouse();
  EXPECT_EQ(mousecellx, 20);
  EXPECT_EQ(mousecelly, 26);
}

// A pop-up up while the window changes size stands in the middle of the new grid and takes
// its clicks there: "Yes" (Escape would answer "No") of a 66 x 58 grid placed at (2, 2).
TEST_F(FollowingWindow, APopUpFollowsTheGridWhileItIsUp) {
  Resize(900, 330);
  const std::shared_ptr<TGraphics> real = CurrentGraphics();
  constexpr int kYesX = 2 + (66 / 2 - 19 + 15) * 6 + 3, kYesY = 2 + (58 / 2 - 4 + 6) * 12 + 6;
  Watchdog watchdog("grid follow test: the pop-up hung");
  FrameScript script([&](int frame) {
    if (frame == 1) {
      // The window system resizes the window; the next frame measures it.
      SDL_SetWindowSize(CurrentSdlWindow(), 400, 700);
      for (int tries = 0; tries < 200 && !real->Remeasure(); ++tries) SDL_Delay(5);
      SetGraphics(CurrentGraphics());
    } else if (frame == 3) {
      PushMotion(kYesX, kYesY);
      PushButton(SDL_BUTTON_LEFT, true);
    } else if (frame == 4) {
      PushButton(SDL_BUTTON_LEFT, false);
    } else if (frame > 60) {
      PushKeyPress(SDL_SCANCODE_ESCAPE);
    }
  });
  EXPECT_EQ(PopupYesNo(u"", u"Follow?"), 0) << "the click missed Yes";
  EXPECT_LT(script.frames(), 60);
  EXPECT_EQ(display.width, 66);
  EXPECT_EQ(display.height, 58);
}

}  // namespace
