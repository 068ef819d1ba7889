// Unchanged frames are left out: game-like frames (Cls, grids drawn through their canvases,
// Flip) with and without changes, mixed with other drawing, are shown in the window (captured
// from the X server after each Flip) exactly as with every frame drawn and presented; identical
// frames really present nothing; window events and read-backs bring drawing back. The frames are
// compared in a window of the grid's size and in larger ones, where the grids stand away from the
// window's corner at a larger scale (letterboxed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/Scanlines.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/FrameRecorder.h"
#include "platform/draw/GLVellumDriver.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/present/RegionPresent.h"
#include "platform/time/Random.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/WindowCapture.h"

// Last: X11's macros (None, Status) would clash with the names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

constexpr int kColumns = 24, kRows = 12, kCellW = 8, kCellH = 12;
constexpr int kWidth = kColumns * kCellW, kHeight = kRows * kCellH;

SDL_SysWMinfo WindowInfo() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  EXPECT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
  return info;
}

// What the X server shows in the window, once everything presented so far has arrived.
std::shared_ptr<TPixmap> Shown() {
  return CaptureCurrentGraphicsWindow();
}

bool SamePixels(const TPixmap& a, const TPixmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), static_cast<size_t>(a.width) * 4) != 0)
      return false;
  }
  return true;
}

TGLVellumDriver& Driver() {
  return *GLVellumDriver();
}

// Frames of a game-like loop, some repeating the one before, some changed in the canvas, in the
// clear colour, the placement or the clipping, some with drawing the recorder does not keep.
std::vector<std::function<void(tilemap&, tilemap&)>> Script() {
  using F = std::function<void(tilemap&, tilemap&)>;
  const F same = [](tilemap&, tilemap&) {};
  const F tile = [](tilemap& screen, tilemap&) { screen.SetTile(3, 4, 'x', 1, 2, 1); };
  const F rect = [](tilemap&, tilemap&) {
    SetColor(255, 0, 0);
    DrawRect(20, 30, 50, 7);
  };
  const F popup = [](tilemap&, tilemap& box) { box.Draw(5, 3, 0, 0, -1, -1); };
  const F popup_changed = [](tilemap&, tilemap& box) {
    box.InsertString(1, 1, u"XX", 14, 9, 0, 0, 1);
    box.Draw(5, 3, 0, 0, -1, -1);
  };
  // Scattered changes in both grids, some cells turning transparent (colour 255) or solid.
  const F scatter = [](tilemap& screen, tilemap& box) {
    for (int n = 0; n < 12; ++n) {
      const int f = RandomInt(0, 255), b = RandomInt(0, 3) ? RandomInt(0, 255) : f;
      screen.SetTile(RandomInt(0, kColumns - 1), RandomInt(0, kRows - 1),
                     static_cast<uint8_t>(RandomInt(0, 255)), static_cast<uint8_t>(f),
                     static_cast<uint8_t>(b), 1);
    }
    box.SetTile(RandomInt(0, 7), RandomInt(0, 3), 'o', static_cast<uint8_t>(RandomInt(0, 255)), 255,
                1);
    box.Draw(5, 3, 0, 0, -1, -1);
  };
  const F scanlines = [](tilemap&, tilemap&) { DrawScanlines(); };
  const F cls_colour = [](tilemap&, tilemap&) { SetClsColor(0, 90, 0); };
  const F moved = [](tilemap& screen, tilemap&) { screen.Draw(1, 1, 0, 0, 3, 3); };
  const F clipped = [](tilemap&, tilemap&) {
    SetViewport(0, 0, 50, 60);
    SetClsColor(0, 0, 200);
    Cls();
    SetViewport(0, 0, ScreenWidth(), ScreenHeight());
  };
  return {same,    same,    same,    same,      tile,      same,  same,    same,    same,
          rect,    same,    same,    same,      popup,     popup, popup,   popup,   popup_changed,
          popup,   popup,   popup,   scanlines, scanlines, same,  same,    same,    cls_colour,
          same,    same,    same,    moved,     moved,     moved, moved,   same,    clipped,
          clipped, clipped, clipped, same,      same,      same,  scatter, scatter, scatter,
          popup,   scatter, same,    same};
}

class FrameRecorderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenTestDisplay(kColumns, kRows, kCellW, kCellH, 1); }

  void SetUp() override {
    Driver().SetSkipUnchangedFrames(true);
    SetClsColor(0, 0, 0);
    SetViewport(0, 0, ScreenWidth(), ScreenHeight());
    screen_ = tilemap::Create(kColumns, kRows);
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        screen_->SetTile(x, y, static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x + 20),
                         static_cast<uint8_t>(y * 3 + 40), 1);
      }
    }
    box_ = tilemap::Create(8, 4);
    box_->SetTiles(0, 0, 8, 4, 'B', 200, 17, 1);
  }
  void TearDown() override { Driver().SetSkipUnchangedFrames(true); }

  // One pass of a game-like loop: the screen grid leaves its last four columns to the clear
  // colour; `extra` draws or changes more.
  void Frame(const std::function<void()>& extra = nullptr) {
    Cls();
    PumpEvents();  // the input polling of a frame loop, which takes in window events
    screen_->Draw(0, 0, 0, 0, kColumns - 4, -1);
    if (extra) extra();
    Flip(-1);
  }

  // The script's frames, as shown after each.
  std::vector<std::shared_ptr<TPixmap>> RunScript() {
    SeedRandom(99);
    scanphase = 0;
    std::vector<std::shared_ptr<TPixmap>> shown;
    for (const auto& step : Script()) {
      // A step's change lasts for the frames after it, as in the game (clear colour, tiles).
      Frame([&] { step(*screen_, *box_); });
      shown.push_back(Shown());
    }
    return shown;
  }

  std::shared_ptr<tilemap> screen_, box_;
};

// The window the frames are shown in: 0 x 0 is the grid's size at scale 1.
struct WindowSize {
  const char* name;
  int width, height;
  int originx, originy, scale;  // where the display places the grids
};

void PrintTo(const WindowSize& w, std::ostream* os) {
  *os << w.name;
}

class FrameRecorderPlaced : public FrameRecorderTest,
                            public ::testing::WithParamInterface<WindowSize> {
 protected:
  static void SetUpTestSuite() {}  // each test opens its own window
  void SetUp() override {
    const WindowSize& size = GetParam();
    OpenTestDisplay(kColumns, kRows, kCellW, kCellH, 1, size.width, size.height);
    EXPECT_EQ(display.originx, size.originx);
    EXPECT_EQ(display.originy, size.originy);
    EXPECT_EQ(display.scale, size.scale);
    FrameRecorderTest::SetUp();
  }
};

TEST_P(FrameRecorderPlaced, WindowShowsEveryFrameAsWithEveryFrameDrawn) {
  const long skipped_before = Driver().SkippedFrames();
  const long regions_before = Driver().RegionFrames();
  std::vector<std::shared_ptr<TPixmap>> fast = RunScript();
  const long skipped = Driver().SkippedFrames() - skipped_before;
  EXPECT_GE(skipped, 8) << "unchanged frames were drawn";
  EXPECT_GE(Driver().RegionFrames() - regions_before, 5) << "changes were drawn whole";

  FrameRecorderTest::SetUp();  // the same grids and clear colour again
  Driver().SetSkipUnchangedFrames(false);
  std::vector<std::shared_ptr<TPixmap>> drawn = RunScript();
  EXPECT_EQ(Driver().SkippedFrames() - skipped_before, skipped) << "skipped while switched off";

  ASSERT_EQ(fast.size(), drawn.size());
  for (size_t i = 0; i < fast.size(); ++i) {
    ASSERT_TRUE(fast[i] && drawn[i]);
    EXPECT_EQ(fast[i]->width, ScreenWidth());
    EXPECT_TRUE(SamePixels(*fast[i], *drawn[i])) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameRecorderPlaced,
                         ::testing::Values(WindowSize{"Fitted", 0, 0, 0, 0, 1},
                                           WindowSize{"LetterboxedScale1", 300, 201, 54, 28, 1},
                                           WindowSize{"LetterboxedScale2", 461, 343, 38, 27, 2}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FrameRecorderTest, IdenticalFramesPresentNothingUntilSomethingChanges) {
  // (what happens before the frame, whether it is presented)
  struct Step {
    const char* what;
    std::function<void()> before;
    std::function<void()> extra;
    bool presented;
  };
  // The window presents by copying (the X server's GLX has copy-sub-buffer), so the back buffer
  // keeps each presented frame and a frame equal to it need not be presented again.
  ASSERT_TRUE(CanPresentRegion());
  const std::vector<Step> steps = {
      {"unchanged", nullptr, nullptr, false},
      {"tile changed", [this] { screen_->SetTile(0, 0, 'q', 3, 4, 1); }, nullptr, true},
      {"once more after the change", nullptr, nullptr, false},
      {"a line", nullptr, [] { DrawLine(0, 0, 10, 10); }, true},
      // A frame that was drawn only in part as recorded is not known; the next one is shown.
      {"without the line", nullptr, nullptr, true},
      {"after the line", nullptr, nullptr, false},
      {"read back before drawing", [] { GrabPixmap(0, 0, 4, 4); }, nullptr, false},
      {"read back after drawing", nullptr, [] { GrabPixmap(0, 0, 4, 4); }, true},
      {"after the read-back", nullptr, nullptr, true},
      {"and once more", nullptr, nullptr, false},
  };
  for (int warm = 0; warm < 4; ++warm) Frame();  // new canvases, window events
  for (const Step& step : steps) {
    if (step.before) step.before();
    const long presented = Driver().PresentedFrames();
    Frame(step.extra);
    EXPECT_EQ(Driver().PresentedFrames() - presented, step.presented ? 1 : 0) << step.what;
  }
}

TEST_F(FrameRecorderTest, BackBufferHoldsThePictureAfterLeftOutFrames) {
  for (int i = 0; i < 5; ++i) Frame();
  std::shared_ptr<TPixmap> shown = Shown();
  std::shared_ptr<TPixmap> back = GrabPixmap(0, 0, kWidth, kHeight);
  ASSERT_TRUE(shown && back);
  EXPECT_TRUE(SamePixels(*shown, *back));
}

// Paints a magenta bar straight into the window, behind the program's back.
void Scribble(Display* display, Window window) {
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, 0xFF00FF);
  XFillRectangle(display, window, gc, 10, 10, 60, 20);
  XFreeGC(display, gc);
}

struct DamageCase {
  const char* name;
  // Damages the window and tells the program, or not.
  std::function<void(Display*, Window)> damage;
  bool redrawn;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowDamage : public FrameRecorderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(WindowDamage, EventAfterDamageBringsThePictureBack) {
  for (int i = 0; i < 4; ++i) Frame();
  std::shared_ptr<TPixmap> before = Shown();
  ASSERT_TRUE(before);

  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  GetParam().damage(display, WindowInfo().info.x11.window);
  XSync(display, False);
  XCloseDisplay(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the event reaches the program

  const long presented = Driver().PresentedFrames();
  Frame();
  EXPECT_EQ(Driver().PresentedFrames() - presented, GetParam().redrawn ? 1 : 0);
  std::shared_ptr<TPixmap> after = Shown();
  ASSERT_TRUE(after);
  EXPECT_EQ(SamePixels(*before, *after), GetParam().redrawn);
  const long again = Driver().PresentedFrames();
  Frame();
  Frame();
  EXPECT_LE(Driver().PresentedFrames() - again, 1) << "the event should cost one frame";
}

void PushFocus() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&event);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowDamage,
    ::testing::Values(DamageCase{"Expose",
                                 [](Display* d, Window w) {
                                   Scribble(d, w);
                                   XClearArea(d, w, 0, 0, 1, 1, True);
                                 },
                                 true},
                      DamageCase{"Focus",
                                 [](Display* d, Window w) {
                                   Scribble(d, w);
                                   PushFocus();
                                 },
                                 true},
                      // Nothing tells the program: the frame is left out, so the scribble stays.
                      DamageCase{"Unnoticed", [](Display* d, Window w) { Scribble(d, w); }, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The region a frame differs in from the shown one, worked out from the commands alone: a
// 100 x 50 window, cleared, with a 40 x 20 canvas drawn at scale 2 from (10, 4).
FrameCommand Clear(bool scissored = false) {
  FrameCommand clear;
  clear.state.resolution = {100, 50};
  clear.state.scissored = scissored;
  clear.state.scissor = {0, 30, 30, 20};  // GL's y up: window rows 0 ... 19, columns 0 ... 29
  return clear;
}

FrameCommand Canvas(uint64_t version, std::vector<PixelRect> damage, int blend = BLEND_SOLID) {
  FrameCommand quad = Clear();
  quad.kind = FrameCommand::kQuad;
  quad.state.blend = blend;
  quad.texture = 5;
  quad.version = version;
  quad.previous_version = version - 1;
  quad.u1 = quad.v1 = 1;
  quad.canvas_w = 40;
  quad.canvas_h = 20;
  quad.corners = {10, 4, 90, 4, 90, 44, 10, 44};
  quad.damage = std::make_shared<const std::vector<PixelRect>>(std::move(damage));
  return quad;
}

std::optional<std::vector<PixelRect>> RegionAfter(const std::vector<FrameCommand>& shown,
                                                  const std::vector<FrameCommand>& next,
                                                  bool back_kept = true) {
  FrameRecorder recorder;
  for (const FrameCommand& command : shown) recorder.Record(command);
  recorder.Presented(back_kept);
  for (const FrameCommand& command : next) recorder.Record(command);
  return recorder.ChangedRegion(100, 50);
}

TEST(FrameRegion, IsTheChangedCanvasPixelsInTheWindow) {
  const PixelRect cell{4, 2, 10, 8};  // canvas pixels; at scale 2 from (10, 4): (18, 8)-(30, 20)
  const auto one = Canvas(1, {}), two = Canvas(2, {cell});
  EXPECT_EQ(RegionAfter({Clear(), one}, {Clear(), two}), (std::vector<PixelRect>{{18, 8, 30, 20}}));
  EXPECT_EQ(RegionAfter({Clear(), one}, {Clear(), one}), std::vector<PixelRect>{});
  // Clipped by the canvas's own scissor box.
  auto clipped_one = one, clipped_two = two;
  clipped_one.state.scissored = clipped_two.state.scissored = true;
  clipped_one.state.scissor = clipped_two.state.scissor = {0, 30, 25, 20};
  EXPECT_EQ(RegionAfter({Clear(), clipped_one}, {Clear(), clipped_two}),
            (std::vector<PixelRect>{{18, 8, 25, 20}}));
  // Opaque and masked drawing of a canvas differ only where its content changed.
  EXPECT_TRUE(RegionAfter({Clear(), one}, {Clear(), Canvas(2, {cell}, BLEND_MASK)}));

  struct Whole {
    const char* why;
    std::vector<FrameCommand> shown, next;
    bool back_kept = true;
  };
  auto moved = two;
  moved.corners = {12, 4, 92, 4, 92, 44, 12, 44};
  auto mirrored = two;
  mirrored.corners = {90, 4, 10, 4, 10, 44, 90, 44};
  auto virtual_size = two;
  virtual_size.state.resolution = {200, 100};
  auto unknown = two;
  unknown.damage = nullptr;
  const std::vector<Whole> wholes = {
      {"back buffer not kept", {Clear(), one}, {Clear(), two}, false},
      {"uploaded twice since", {Clear(), one}, {Clear(), Canvas(3, {cell})}},
      {"moved", {Clear(), one}, {Clear(), moved}},
      {"mirrored", {Clear(), one}, {Clear(), mirrored}},
      {"projection not in pixels", {Clear(), one}, {Clear(), virtual_size}},
      {"damage unknown", {Clear(), one}, {Clear(), unknown}},
      {"another command", {Clear(), one}, {Clear(), two, two}},
      {"clear changed", {Clear(), one}, {Clear(true), two}},
  };
  for (const Whole& w : wholes) {
    EXPECT_FALSE(RegionAfter(w.shown, w.next, w.back_kept)) << w.why;
  }
}

TEST(FrameRegion, RedrawStartsWithTheLastOpaqueCover) {
  const PixelRect inside{20, 10, 30, 20}, edge{5, 10, 15, 20};
  const auto opaque = Canvas(2, {}), masked = Canvas(2, {}, BLEND_MASK);
  using Pieces = std::vector<std::vector<PixelRect>>;
  // Inside the opaque canvas the clear is left out; across its edge both draw their parts.
  EXPECT_EQ(RegionPieces({Clear(), opaque}, {inside, edge}, 100, 50),
            (Pieces{{edge}, {inside, {10, 10, 15, 20}}}));
  EXPECT_EQ(RegionPieces({Clear(), masked}, {inside}, 100, 50), (Pieces{{inside}, {inside}}));
  // A later clear covers everything before it; a scissored one only its box.
  EXPECT_EQ(RegionPieces({Clear(), opaque, Clear()}, {inside}, 100, 50),
            (Pieces{{}, {}, {inside}}));
  const PixelRect beyond_box{40, 10, 50, 20};
  EXPECT_EQ(RegionPieces({Clear(), opaque, Clear(true)}, {inside, beyond_box}, 100, 50),
            (Pieces{{}, {beyond_box}, {inside}}));
}

}  // namespace
