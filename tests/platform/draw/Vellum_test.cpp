/*
 * Draws rectangles, lines and clears through the Vellum drawing state on one window and checks the
 * pixels grabbed back. Each setting (transform, origin, handle, alpha, blend, viewport, colour) is
 * judged by where or how a rectangle lands. The parameterised suites give their placement and
 * blend cases as tables. SetUp puts every setting back to its opening value before each test, so a
 * test may change any of them freely.
 */
#include "platform/draw/Vellum.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pixmap/TPixmap.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int kWidth = 768, kHeight = 384;
constexpr Rgb kRed{255, 0, 0};

// One window for the whole file; every test starts from a black screen in the opening state.
class VellumTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureDisplay();
    WindowTitle = u"vellum";
    OpenGraphics(kWidth, kHeight, 0, 60, 0);
  }
  static void TearDownTestSuite() { CloseGraphics(); }

  void SetUp() override {
    ASSERT_EQ(ScreenWidth(), kWidth);
    SetBlend(BLEND_MASK);
    SetTransform(0, 1, 1);
    SetOrigin(0, 0);
    SetHandle(0, 0);
    SetAlpha(1);
    SetViewport(0, 0, kWidth, kHeight);
    SetClsColor(0, 0, 0);
    Cls();
  }

  static std::shared_ptr<TPixmap> Screen() { return GrabPixmap(0, 0, kWidth, kHeight); }
};

TEST_F(VellumTest, ScaledRectCoversExactlyItsPixels) {
  SetDrawScale(2, 2);
  SetColor(255, 0, 0);
  DrawRect(16, 24, 8, 12);
  // 8 x 12 at scale 2 is 16 x 24 pixels: columns 16 to 31 and rows 24 to 47.
  EXPECT_EQ(BoxOf(*Screen(), kRed), FilledBox(16, 24, 31, 47));
  // A grab of part of the screen keeps the top row on top.
  auto part = GrabPixmap(16, 44, 20, 10);
  // The grab starts at (16, 44), so screen rows 44 to 47 become rows 0 to 3, and columns 16 to 31
  // become 0 to 15.
  EXPECT_EQ(BoxOf(*part, kRed), FilledBox(0, 0, 15, 3));
}

TEST_F(VellumTest, LineWithLastPixelFillsTheWholeRow) {
  SetColor(0, 0, 255);
  // The last argument asks for the end pixel too, so the row reaches column 767.
  DrawLine(0, 5, kWidth - 1, 5, 1);
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 0, 255}), FilledBox(0, 5, kWidth - 1, 5));
  Cls();
  SetOrigin(2, 3);  // the origin moves both ends
  DrawLine(10, 7, 10, 20, 1);
  // Origin (2, 3) moves the line from (10, 7)-(10, 20) to (12, 10)-(12, 23).
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 0, 255}), FilledBox(12, 10, 12, 23));
}

TEST_F(VellumTest, ColourIsStoredAsGivenAndDrawnClamped) {
  SetColor(300, -5, 128);
  EXPECT_EQ(CurrentVellum()->color_red, 300);
  EXPECT_EQ(CurrentVellum()->color_green, -5);
  DrawRect(0, 0, 4, 4);
  // 300 is drawn as 255 and -5 as 0.
  EXPECT_EQ(PixelAt(*Screen(), 2, 2), (Rgb{255, 0, 128}));
  SetClsColor(-1, 400, 0);
  Cls();
  // The clear colour is clamped the same way: -1 becomes 0 and 400 becomes 255.
  EXPECT_EQ(PixelAt(*Screen(), 2, 2), (Rgb{0, 255, 0}));
}

// One placement case: the transform, origin and handle to set, the rectangle to draw, and the box
// it must cover.
struct PlacementCase {
  const char* name;
  float rotation, scale_x, scale_y;
  float origin_x, origin_y, handle_x, handle_y;
  float x, y, w, h;
  PixelBox expected;
};

class VellumPlacement : public VellumTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(VellumPlacement, RectLandsWhereTheMatrixPutsIt) {
  const PlacementCase& c = GetParam();
  SetTransform(c.rotation, c.scale_x, c.scale_y);
  SetOrigin(c.origin_x, c.origin_y);
  SetHandle(c.handle_x, c.handle_y);
  SetColor(255, 0, 0);
  DrawRect(c.x, c.y, c.w, c.h);
  EXPECT_EQ(BoxOf(*Screen(), kRed), c.expected);
}

// Scale3x2 scales only the size around the position, so 2 x 2 becomes 6 x 4 at (10, 10).
// OriginAndHandle adds the origin and subtracts the handle: (10 + 5 - 2, 10 + 6 - 1) is (13, 15).
// Rotated90 sends the width of 10 down rows 100 to 109 and the height of 5 left over columns 95 to
// 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, VellumPlacement,
    ::testing::Values(
        PlacementCase{"Plain", 0, 1, 1, 0, 0, 0, 0, 3, 4, 5, 6, FilledBox(3, 4, 7, 9)},
        PlacementCase{"Scale3x2", 0, 3, 2, 0, 0, 0, 0, 10, 10, 2, 2, FilledBox(10, 10, 15, 13)},
        PlacementCase{"OriginAndHandle", 0, 1, 1, 5, 6, 2, 1, 10, 10, 4, 4,
                      FilledBox(13, 15, 16, 18)},
        // Turning clockwise by 90 degrees: local x runs down the screen, local y to the left.
        PlacementCase{"Rotated90", 90, 1, 1, 0, 0, 0, 0, 100, 100, 10, 5,
                      FilledBox(95, 100, 99, 109)}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlendCase {
  const char* name;
  int mode;
  float alpha;
  Rgb expected;  // source (200, 40, 0) over destination (100, 100, 100)
};

class VellumBlend : public VellumTest, public ::testing::WithParamInterface<BlendCase> {};

// With the alpha byte 63 (about 0.247), Alpha mixes: 100 + (200 - 100) x 0.247 gives 125 red.
// Light adds: 100 + 200 x 0.247 gives about 149. Shade multiplies: 200 x 100 / 255 gives 78. Mask
// keeps the destination whenever alpha is below half, even at 0.499, and mode 9 draws like solid.
TEST_P(VellumBlend, CombinesSourceAndDestination) {
  const BlendCase& c = GetParam();
  SetClsColor(100, 100, 100);
  Cls();
  SetBlend(c.mode);
  SetAlpha(c.alpha);
  SetColor(200, 40, 0);
  DrawRect(0, 0, 8, 8);
  // Pixel (4, 4) lies inside the 8 x 8 rectangle, and a tolerance of 2 allows for rounding in the
  // blend.
  Rgb got = PixelAt(*Screen(), 4, 4);
  EXPECT_NEAR(got.r, c.expected.r, 2);
  EXPECT_NEAR(got.g, c.expected.g, 2);
  EXPECT_NEAR(got.b, c.expected.b, 2);
  SetBlend(BLEND_MASK);
}

// Alpha 0.25 is the byte 63.
INSTANTIATE_TEST_SUITE_P(
    Modes, VellumBlend,
    ::testing::Values(BlendCase{"MaskOpaque", BLEND_MASK, 1, {200, 40, 0}},
                      BlendCase{"MaskDropsLowAlpha", BLEND_MASK, 0.25f, {100, 100, 100}},
                      BlendCase{"MaskDropsJustBelowHalf", BLEND_MASK, 0.499f, {100, 100, 100}},
                      BlendCase{"SolidIgnoresAlpha", BLEND_SOLID, 0.25f, {200, 40, 0}},
                      BlendCase{"Alpha", BLEND_ALPHA, 0.25f, {125, 85, 75}},
                      BlendCase{"Light", BLEND_LIGHT, 0.25f, {149, 110, 100}},
                      BlendCase{"Shade", BLEND_SHADE, 0.25f, {78, 16, 0}},
                      BlendCase{"UnknownIsSolid", 9, 0.25f, {200, 40, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VellumTest, ViewportCutsClearingAndDrawing) {
  SetViewport(10, 20, 30, 40);
  SetClsColor(0, 0, 255);
  Cls();
  // Viewport (10, 20, 30, 40) covers columns 10 to 39 and rows 20 to 59, and clearing stays inside
  // it.
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 0, 255}), FilledBox(10, 20, 39, 59));
  SetColor(255, 0, 0);
  // A rectangle over the whole window is cut down to the viewport.
  DrawRect(0, 0, kWidth, kHeight);
  EXPECT_EQ(BoxOf(*Screen(), kRed), FilledBox(10, 20, 39, 59));
  // Back to the whole window: drawing reaches everywhere again.
  SetViewport(0, 0, kWidth, kHeight);
  DrawRect(0, 0, kWidth, kHeight);
  EXPECT_EQ(BoxOf(*Screen(), kRed), FilledBox(0, 0, kWidth - 1, kHeight - 1));
}

}  // namespace
