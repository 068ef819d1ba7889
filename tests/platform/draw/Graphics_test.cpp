/*
 * Opens real windows on the X display and checks them from outside through Xlib. The checks cover
 * caption, size, position, fixed-size hints, the starting picture and drawing state, reopening,
 * close requests, and failure when no display can be reached. FindWindow makes its own connection,
 * so it sees the windows as any other X client would. Each test opens and closes its own window,
 * and the death test runs in a child process.
 */
#include "platform/draw/Graphics.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

namespace {

// What the X server knows of a top-level window, found by its caption.
struct XWindowFacts {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool fixed_size = false;  // the size hints pin minimum and maximum to the same size
};

// Searches only the direct children of the root window and stops at the first whose name equals
// the caption; if none matches, every field keeps its default.
XWindowFacts FindWindow(const std::string& caption) {
  XWindowFacts facts;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return facts;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, root, &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !facts.found; ++i) {
    char* name = nullptr;
    // Windows without a name are skipped, so XFree is called only on names that XFetchName
    // returned.
    if (!XFetchName(display, children[i], &name) || !name) continue;
    if (caption == name) {
      XWindowAttributes attributes;
      XGetWindowAttributes(display, children[i], &attributes);
      facts = {true, attributes.x, attributes.y, attributes.width, attributes.height, false};
      XSizeHints hints{};
      long supplied = 0;
      if (XGetWMNormalHints(display, children[i], &hints, &supplied)) {
        // fixed_size holds only if both the minimum and maximum size hints are present and equal
        // in each direction.
        facts.fixed_size = (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
                           hints.min_width == hints.max_width &&
                           hints.min_height == hints.max_height;
      }
    }
    XFree(name);
  }
  if (children) XFree(children);
  XCloseDisplay(display);
  return facts;
}

bool AllBlack(const TPixmap& pixmap) {
  for (int y = 0; y < pixmap.height; ++y) {
    for (int x = 0; x < pixmap.width; ++x) {
      if (PixelAt(pixmap, x, y) != Rgb{0, 0, 0}) return false;
    }
  }
  return true;
}

TEST(Graphics, OpensACentredFixedSizeWindowThatStartsBlack) {
  EnsureDisplay();
  WindowTitle = u"Gloam \u00e9 test";
  ASSERT_TRUE(OpenGraphics(768, 384, 0, 60, 0));
  EXPECT_EQ(ScreenWidth(), 768);
  EXPECT_EQ(ScreenHeight(), 384);

  // The caption is compared as UTF-8 bytes, so the é of the title appears here in its two-byte
  // form.
  XWindowFacts window = FindWindow("Gloam \xc3\xa9 test");
  ASSERT_TRUE(window.found);
  EXPECT_EQ(window.width, 768);
  EXPECT_EQ(window.height, 384);
  // Xvfb's screen is 1920 x 1080.
  EXPECT_EQ(window.x, 1920 / 2 - 768 / 2);
  EXPECT_EQ(window.y, 1080 / 2 - 384 / 2);
  EXPECT_TRUE(window.fixed_size);

  // Both buffers: the one drawn to now, and the one shown before the next flip.
  EXPECT_TRUE(AllBlack(*GrabPixmap(0, 0, 768, 384)));
  Flip(0);
  EXPECT_TRUE(AllBlack(*GrabPixmap(0, 0, 768, 384)));

  TVellumGraphics* state = CurrentVellum();
  ASSERT_TRUE(state);
  // A sum of 765 is only possible with all three channels at 255, so the starting colour is white.
  EXPECT_EQ(state->color_red + state->color_green + state->color_blue, 3 * 255);
  EXPECT_EQ(state->blend_mode, BLEND_MASK);
  EXPECT_EQ(state->tform_scale_x, 1);
  EXPECT_EQ(state->_setup, 1);
  CloseGraphics();
  // ScreenWidth gives 0 once graphics are closed.
  EXPECT_EQ(ScreenWidth(), 0);
  EXPECT_FALSE(FindWindow("Gloam \xc3\xa9 test").found);
}

TEST(Graphics, SecondOpeningClosesTheFirstAndAdvancesTheSequence) {
  EnsureDisplay();
  WindowTitle = u"first";
  ASSERT_TRUE(OpenGraphics(320, 200, 0, 60, 0));
  int first = GraphicsSeq;
  WindowTitle = u"second";
  ASSERT_TRUE(OpenGraphics(256, 128, 0, 0, 0));
  // Each opening takes a new sequence number, never 0, so anything stamped with the first number
  // can be told apart.
  EXPECT_NE(GraphicsSeq, first);
  EXPECT_NE(GraphicsSeq, 0);
  EXPECT_FALSE(FindWindow("first").found);
  EXPECT_TRUE(FindWindow("second").found);
  EXPECT_EQ(ScreenWidth(), 256);
  EXPECT_EQ(ScreenHeight(), 128);
  // The window draws as the first one did.
  SetColor(0, 255, 0);
  DrawRect(0, 0, 4, 4);
  EXPECT_EQ(PixelAt(*GrabPixmap(0, 0, 8, 8), 3, 3), (Rgb{0, 255, 0}));
  CloseGraphics();
}

TEST(Graphics, SequenceNumberSkipsZero) {
  int saved = GraphicsSeq;
  // Starting from -1, the next number would be 0; the advance skips it and gives 1.
  GraphicsSeq = -1;
  AdvanceGraphicsSeq();
  EXPECT_EQ(GraphicsSeq, 1);
  // The global is restored so later tests see the session number unchanged.
  GraphicsSeq = saved;
}

TEST(Graphics, CloseRequestLeavesTheWindowOpen) {
  EnsureDisplay();
  WindowTitle = u"closing";
  ASSERT_TRUE(OpenGraphics(64, 48, 0, 60, 0));
  std::vector<XWindow> found = XFindWindowsByTitle("closing");
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(SendCloseRequest(found[0]));

  int requested = 0;
  // Polls up to 100 times with 10 ms pauses, about one second in all, because the request must
  // travel through the X server first.
  for (int i = 0; i < 100 && !requested; ++i) {
    requested = CloseRequested();
    if (!requested) SleepMillis(10);
  }
  EXPECT_EQ(requested, 1);
  // Reading the request clears it, so a second call gives 0.
  EXPECT_EQ(CloseRequested(), 0);
  EXPECT_TRUE(FindWindow("closing").found);
  EXPECT_EQ(ScreenWidth(), 64);
  CloseGraphics();
}

TEST(GraphicsDeathTest, NoDisplayEndsWithAMessageNamingTheFailure) {
  // The threadsafe style runs the death test in a freshly started copy of the test binary instead
  // of a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // DISPLAY names a display the test expects to be absent, and WAYLAND_DISPLAY is removed; the
  // process must then exit with 255 and a message starting "Failed to open window:".
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4999", 1);
        unsetenv("WAYLAND_DISPLAY");
        OpenGraphics(768, 384, 0, 60, 0);
      },
      ::testing::ExitedWithCode(255), "Failed to open window: .+");
}

}  // namespace
