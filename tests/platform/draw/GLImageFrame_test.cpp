/*
 * Draws image frames as textures on one shared 256 x 128 window and reads the result back from the
 * screen. Each test builds pixmaps with Filled or WritePixel, wraps them with ImageOf, draws with
 * DrawImageFrame, then grabs the window with Screen to compare single pixels or the box a colour
 * covers. The suite setup opens graphics once, before any SetUp runs. SetUp then resets scale,
 * colour and clear colour and clears the window, so the tests do not depend on each other's order.
 * Some tests also read a frame's texture coordinates and sequence number through TGLImageFrame.
 */
#include "platform/draw/GLImageFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/draw/Vellum.h"
#include "platform/image/TImage.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr Rgb kClear{9, 9, 9};  // the background, so black drawn pixels show

uint32_t Argb(int a, int r, int g, int b) {
  // Packs the channels into one word with alpha in the top byte, then red, green and blue, so
  // Argb(255, 0, 0, 1) is 0xFF000001.
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

std::shared_ptr<TPixmap> Filled(int width, int height, int format, uint32_t argb) {
  auto pixmap = TPixmap::Create(width, height, format, 4);
  pixmap->ClearPixels(argb);
  return pixmap;
}

std::shared_ptr<TImage> ImageOf(std::shared_ptr<TPixmap> pixmap, int flags) {
  return TImage::Load(std::move(pixmap), flags, 0, 0, 0);
}

class GLImageFrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureDisplay();
    WindowTitle = u"frames";
    OpenGraphics(256, 128, 0, 60, 0);
  }
  static void TearDownTestSuite() { CloseGraphics(); }

  void SetUp() override {
    // A failed suite-level open shows here as a wrong width and stops the test before it draws
    // anything.
    ASSERT_EQ(ScreenWidth(), 256);
    SetDrawScale(1, 1);
    SetColor(255, 255, 255);
    SetClsColor(kClear.r, kClear.g, kClear.b);
    Cls();
  }

  static std::shared_ptr<TPixmap> Screen() { return GrabPixmap(0, 0, 256, 128); }
};

TEST_F(GLImageFrameTest, MaskedPictureWithoutAlphaDropsOnlyTheMaskColour) {
  auto picture = Filled(4, 2, FORMAT_RGB888, Argb(255, 0, 0, 0));
  // Only the exactly black pixels should vanish; (0, 0, 1) differs from black by one in blue and
  // must still be drawn.
  picture->WritePixel(1, 0, Argb(255, 0, 0, 1));
  picture->WritePixel(2, 0, Argb(255, 200, 100, 50));
  picture->WritePixel(3, 1, Argb(255, 255, 255, 255));
  auto image = ImageOf(picture, IMAGE_MASKED);
  SetColor(255, 128, 255);
  DrawImageFrame(image, 10, 20, 0);
  auto screen = Screen();
  EXPECT_EQ(PixelAt(*screen, 10, 20), kClear);
  EXPECT_EQ(PixelAt(*screen, 11, 20), (Rgb{0, 0, 1}));
  Rgb tinted = PixelAt(*screen, 12, 20);  // texel x colour
  EXPECT_EQ(tinted.r, 200);
  // Green is 100 x 128 / 255, about 50.2, so rounding may give 50 or 51.
  EXPECT_NEAR(tinted.g, 50, 1);
  EXPECT_EQ(tinted.b, 50);
  // A white texel takes the drawing colour unchanged.
  EXPECT_EQ(PixelAt(*screen, 13, 21), (Rgb{255, 128, 255}));
  EXPECT_EQ(PixelAt(*screen, 12, 21), kClear);
}

TEST_F(GLImageFrameTest, PictureWithAlphaIgnoresTheMaskAndDropsAlphaBelowHalf) {
  auto picture = TPixmap::Create(4, 1, FORMAT_RGBA8888, 4);
  picture->WritePixel(0, 0, Argb(0, 255, 0, 0));
  // Alpha 127 is just below half and is dropped; 128 is drawn.
  picture->WritePixel(1, 0, Argb(127, 255, 0, 0));
  picture->WritePixel(2, 0, Argb(128, 255, 0, 0));
  picture->WritePixel(3, 0, Argb(255, 0, 0, 0));  // the mask colour, opaque: drawn
  DrawImageFrame(ImageOf(picture, IMAGE_MASKED), 0, 0, 0);
  auto screen = Screen();
  EXPECT_EQ(PixelAt(*screen, 0, 0), kClear);
  EXPECT_EQ(PixelAt(*screen, 1, 0), kClear);
  EXPECT_EQ(PixelAt(*screen, 2, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(*screen, 3, 0), (Rgb{0, 0, 0}));
}

TEST_F(GLImageFrameTest, ScaledFrameCoversTheSamePixelsAsTheRect) {
  auto image = ImageOf(Filled(8, 12, FORMAT_RGB888, Argb(255, 0, 200, 0)), IMAGE_MASKED);
  SetDrawScale(2, 2);
  DrawImageFrame(image, 16, 24, 0);
  // At scale 2 the 8 x 12 frame covers 16 x 24 pixels: columns 16 to 31 and rows 24 to 47.
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 200, 0}), FilledBox(16, 24, 31, 47));
  SetColor(0, 0, 200);
  DrawRect(16, 24, 8, 12);
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 0, 200}), FilledBox(16, 24, 31, 47));

  auto* frame = dynamic_cast<TGLImageFrame*>(image->Frame(0).get());
  ASSERT_TRUE(frame);
  // The texture is 8 wide, so the frame spans all of it across, while its 12 rows sit in a texture
  // 16 rows tall.
  EXPECT_FLOAT_EQ(frame->u1, 1.0f);
  EXPECT_FLOAT_EQ(frame->v1, 0.75f);  // 12 rows of a 16-row texture
  EXPECT_FLOAT_EQ(frame->vscale, 1.0f / 16);
  // The texture is stamped with the graphics session that made it.
  EXPECT_EQ(frame->seq, GraphicsSeq);
}

TEST_F(GLImageFrameTest, FilteredMipmappedFrameKeepsItsEdgesAtScale) {
  // Linear filtering at scale 3 reads past the last column and row; the repeated edge keeps the
  // colour uniform up to the frame's border.
  auto image = ImageOf(Filled(5, 3, FORMAT_RGB888, Argb(255, 10, 200, 30)),
                       IMAGE_MASKED | IMAGE_FILTERED | IMAGE_MIPMAPPED);
  SetDrawScale(3, 3);
  DrawImageFrame(image, 30, 40, 0);
  // 5 x 3 at scale 3 is 15 x 9 pixels: columns 30 to 44 and rows 40 to 48.
  EXPECT_EQ(BoxOf(*Screen(), Rgb{10, 200, 30}), FilledBox(30, 40, 44, 48));
}

TEST_F(GLImageFrameTest, PictureWiderThanAnyTextureIsShrunkToTheLargestThatFits) {
  // 16385 pixels would need a 32768-wide texture, more than the driver takes (llvmpipe: 16384).
  auto picture = Filled(16385, 1, FORMAT_RGB888, Argb(255, 0, 255, 0));
  auto image = ImageOf(picture, 0);
  DrawImageFrame(image, 0, 0, 0);
  auto* frame = dynamic_cast<TGLImageFrame*>(image->Frame(0).get());
  ASSERT_TRUE(frame);
  // vscale is 1/16 for a 16-row texture, so uscale is one over the texture width; at most 1/8192
  // means the picture was shrunk to a texture at least 8192 wide rather than refused.
  EXPECT_LE(frame->uscale, 1.0f / 8192);
  EXPECT_FLOAT_EQ(frame->u1, 1.0f);  // the whole texture width holds the shrunk picture
  // The window is only 256 pixels wide, so the whole top row turns green.
  EXPECT_EQ(BoxOf(*Screen(), Rgb{0, 255, 0}), FilledBox(0, 0, 255, 0));
}

TEST_F(GLImageFrameTest, FramesOutsideTheImageDrawNothing) {
  auto image = ImageOf(Filled(4, 4, FORMAT_RGB888, Argb(255, 255, 0, 0)), 0);
  // Indexes 1 and -1 fall outside the image's frames.
  DrawImageFrame(image, 0, 0, 1);
  DrawImageFrame(image, 0, 0, -1);
  EXPECT_EQ(BoxOf(*Screen(), Rgb{255, 0, 0}).count, 0);
  auto empty = TImage::Create(0, 0, 1, 0, 0, 0, 0);
  DrawImageFrame(empty, 0, 0, 0);  // no pixels, no texture
  EXPECT_FALSE(empty->Frame(0));
}

TEST_F(GLImageFrameTest, NewPixelsReachTheScreenThroughAFreshTexture) {
  // Replacing a frame's pixmap frees its texture; the next one may reuse the same name.
  auto image = ImageOf(Filled(4, 4, FORMAT_RGB888, Argb(255, 255, 0, 0)), 0);
  const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (const Rgb& c : colours) {
    image->SetPixmap(0, Filled(4, 4, FORMAT_RGB888, Argb(255, c.r, c.g, c.b)));
    Cls();
    DrawImageFrame(image, 4, 4, 0);
    // If the old texture were still used, the box would show the previous colour.
    EXPECT_EQ(BoxOf(*Screen(), c), FilledBox(4, 4, 7, 7));
  }
}

TEST_F(GLImageFrameTest, ASecondWindowGivesImagesNewTextures) {
  auto image = ImageOf(Filled(8, 12, FORMAT_RGB888, Argb(255, 40, 80, 120)), IMAGE_MASKED);
  DrawImageFrame(image, 0, 0, 0);
  // seqs[0] records the session whose texture frame 0 holds; after the first draw it matches the
  // open one.
  int before = image->seqs[0];
  ASSERT_EQ(before, GraphicsSeq);

  OpenGraphics(256, 128, 0, 60, 0);
  // Reopening replaces the window, so the per-test state is set again on the new one.
  SetUp();
  EXPECT_NE(GraphicsSeq, before);
  DrawImageFrame(image, 2, 3, 0);
  EXPECT_EQ(image->seqs[0], GraphicsSeq);
  // The 8 x 12 frame drawn at (2, 3) reaches (9, 14), which shows that it got a texture in the new
  // session.
  EXPECT_EQ(BoxOf(*Screen(), Rgb{40, 80, 120}), FilledBox(2, 3, 9, 14));
}

}  // namespace
