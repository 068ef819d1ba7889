// Polled input from real X input: xdotool presses keys and moves and clicks the mouse on a
// plain SDL window under Xvfb, and the answers come out of the polled queries.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr char kTitle[] = "Polled input window";
constexpr int kWidth = 320;
constexpr int kHeight = 200;

class RealInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureDisplay();
    InitPlatform();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    StartPolledInput();
    std::vector<XWindow> found = XFindWindowsByTitle(kTitle);
    ASSERT_EQ(found.size(), 1u);
    xwindow_ = found[0];
  }
  static void TearDownTestSuite() {
    StopPolledInput();
    if (window_) SDL_DestroyWindow(window_);
  }

  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(XMovePointer(xwindow_, kWidth / 2, kHeight / 2));
    ASSERT_TRUE(XFocusWindow(xwindow_));
    ASSERT_TRUE(WaitUntil([] { return SDL_GetKeyboardFocus() == window_ || !PumpAll(); }));
    ClearKeys();
    ClearMouse();
  }

  // Pumps once; always true, for use inside WaitUntil conditions.
  static bool PumpAll() {
    PumpEvents();
    return true;
  }

  static SDL_Window* window_;
  static XWindow xwindow_;
};

SDL_Window* RealInputTest::window_ = nullptr;
XWindow RealInputTest::xwindow_ = 0;

// Collects KeyHitCount answers until `expected` hits came or time is up, then a little longer
// so that extra hits would show.
int CollectHits(int key, int expected) {
  int hits = 0;
  WaitUntil([&] { return (hits += KeyHitCount(key)) >= expected; });
  WaitUntil([&] { return (hits += KeyHitCount(key)) > expected; }, 100);
  return hits;
}

std::u16string CollectCharacters(size_t expected) {
  std::u16string typed;
  WaitUntil([&] {
    while (int code = NextCharCode()) typed += char16_t(code);
    return typed.size() >= expected;
  });
  return typed;
}

}  // namespace

TEST_F(RealInputTest, KeyPressesCountAndTypeCharacters) {
  ASSERT_TRUE(XKeyPress("o o"));
  EXPECT_EQ(CollectHits(KEY_O, 2), 2);
  EXPECT_EQ(CollectCharacters(2), u"oo");

  ASSERT_TRUE(XTypeText("Hi!"));
  ASSERT_TRUE(XKeyPress("Return BackSpace"));
  EXPECT_EQ(CollectCharacters(5), u"Hi!\r\b");
}

TEST_F(RealInputTest, ShiftIsReportedBySide) {
  ASSERT_TRUE(XKeyDown("Shift_L"));
  EXPECT_TRUE(WaitUntil([] { return IsKeyDown(KEY_LSHIFT) == 1; }));
  EXPECT_EQ(IsKeyDown(16), 0);
  ASSERT_TRUE(XKeyUp("Shift_L"));
  EXPECT_TRUE(WaitUntil([] { return IsKeyDown(KEY_LSHIFT) == 0; }));
  EXPECT_EQ(KeyHitCount(KEY_LSHIFT), 1);
}

TEST_F(RealInputTest, PointerAndButtons) {
  ASSERT_TRUE(XMovePointer(xwindow_, 50, 60));
  EXPECT_TRUE(WaitUntil([] { return PointerX() == 50 && PointerY() == 60; }))
      << PointerX() << "," << PointerY();

  ASSERT_TRUE(XButtonDown(3));  // X's right button is our button 2
  EXPECT_TRUE(WaitUntil([] { return IsMouseDown(2) == 1; }));
  EXPECT_EQ(IsMouseDown(1), 0);
  ASSERT_TRUE(XButtonUp(3));
  EXPECT_TRUE(WaitUntil([] { return IsMouseDown(2) == 0; }));
}

TEST_F(RealInputTest, DraggingOutsideTheWindowReportsPositionsOutsideIt) {
  ASSERT_TRUE(XMovePointer(xwindow_, 10, 10));
  ASSERT_TRUE(XButtonDown(1));
  EXPECT_TRUE(WaitUntil([] { return IsMouseDown(1) == 1; }));
  ASSERT_TRUE(XMovePointer(xwindow_, -30, kHeight + 40));
  EXPECT_TRUE(WaitUntil([] { return PointerX() == -30 && PointerY() == kHeight + 40; }))
      << PointerX() << "," << PointerY();
  ASSERT_TRUE(XButtonUp(1));
  EXPECT_TRUE(WaitUntil([] { return IsMouseDown(1) == 0; }));

  // Without a button held, the pointer outside the window is not followed.
  ASSERT_TRUE(XMovePointer(xwindow_, 100, 100));
  EXPECT_TRUE(WaitUntil([] { return PointerX() == 100 && PointerY() == 100; }));
  ASSERT_TRUE(XMovePointer(xwindow_, kWidth + 50, kHeight + 50));
  WaitUntil([] { return PointerX() > kWidth; }, 300);
  EXPECT_GE(PointerX(), 0);
  EXPECT_LT(PointerX(), kWidth);
  EXPECT_GE(PointerY(), 0);
  EXPECT_LT(PointerY(), kHeight);
}

TEST_F(RealInputTest, SwitchingAwayForgetsHeldButtonsAndKeys) {
  ASSERT_TRUE(XButtonDown(1));
  ASSERT_TRUE(XKeyDown("w"));
  EXPECT_TRUE(WaitUntil([] { return IsMouseDown(1) == 1 && IsKeyDown(KEY_W) == 1; }));
  XWindow root = XRootWindow();
  ASSERT_NE(root, 0u);
  ASSERT_TRUE(XFocusWindow(root));
  EXPECT_TRUE(WaitUntil([] { return IsSuspended() == 1; }));
  EXPECT_EQ(IsMouseDown(1), 0);
  EXPECT_EQ(IsKeyDown(KEY_W), 0);

  ASSERT_TRUE(XFocusWindow(xwindow_));
  EXPECT_TRUE(WaitUntil([] { return IsSuspended() == 0; }));
  EXPECT_EQ(IsMouseDown(1), 0);  // still physically held, but not seen as held on return
  EXPECT_EQ(IsKeyDown(KEY_W), 0);
  ASSERT_TRUE(XKeyUp("w"));
  ASSERT_TRUE(XButtonUp(1));
}

TEST_F(RealInputTest, HeldKeyRepeatsCharactersButCountsOneHit) {
  ASSERT_TRUE(XKeyDown("x"));
  EXPECT_TRUE(WaitUntil([] { return IsKeyDown(KEY_X) == 1; }));
  // The X server repeats a held key (by default after 660 ms, then 25 times a second).
  std::u16string typed = CollectCharacters(4);
  EXPECT_EQ(IsKeyDown(KEY_X), 1);
  ASSERT_TRUE(XKeyUp("x"));
  EXPECT_TRUE(WaitUntil([] { return IsKeyDown(KEY_X) == 0; }));
  EXPECT_EQ(KeyHitCount(KEY_X), 1);
  EXPECT_GE(typed.size(), 4u);
  EXPECT_EQ(typed.find_first_not_of(u'x'), std::u16string::npos);
}

// Clicks and a key tap made while the program is busy (no query runs until they are over), as
// a quick click or a touchpad tap between two frames: each press is answered as held once,
// then its release; the tap is counted and typed.
TEST_F(RealInputTest, InputBetweenQueriesIsNotLost) {
  ASSERT_TRUE(XMovePointer(xwindow_, 40, 40));
  ASSERT_TRUE(XClick(1));
  ASSERT_TRUE(XClick(1));
  ASSERT_TRUE(XKeyPress("x"));
  // Everything reaches SDL's queue (the key's release comes last) before the first query.
  ASSERT_TRUE(WaitUntil([] {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYUP, SDL_KEYUP) > 0;
  }));
  EXPECT_EQ(IsMouseDown(1), 1);
  EXPECT_EQ(IsMouseDown(1), 0);
  EXPECT_EQ(IsMouseDown(1), 1);
  EXPECT_EQ(IsMouseDown(1), 0);
  EXPECT_EQ(IsMouseDown(1), 0);
  EXPECT_EQ(KeyHitCount(KEY_X), 1);
  EXPECT_EQ(IsKeyDown(KEY_X), 0);
  EXPECT_EQ(CollectCharacters(1), u"x");
}
