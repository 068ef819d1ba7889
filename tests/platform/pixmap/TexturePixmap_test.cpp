/*
 * Tests the texture helpers: TextureSizeFor rounds a length up to a power of two, PadPixmap copies
 * a pixmap into a larger RGBA8888 one and repeats its last column and row once, and HalvePixmap
 * averages each 2x2 block into a pixmap of half size. Positions builds inputs whose pixels encode
 * their own coordinates, so a pixel copied to the wrong place shows up as a wrong value.
 */
#include "platform/pixmap/TexturePixmap.h"

#include <gtest/gtest.h>

#include "platform/pixmap/TPixmap.h"

namespace {

// Each pixel's colour names its position: red = x, green = y (+1, so no pixel is black).
std::shared_ptr<TPixmap> Positions(int width, int height) {
  auto pixmap = TPixmap::Create(width, height, FORMAT_RGB888, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel (2,1) becomes 0xFF030200: opaque, red 3, green 2, blue 0.
      pixmap->WritePixel(x, y, 0xFF000000u | uint32_t(x + 1) << 16 | uint32_t(y + 1) << 8);
    }
  }
  return pixmap;
}

TEST(TexturePixmap, TextureSizeIsTheNextPowerOfTwo) {
  // Zero maps to 1, so a texture side is never zero.
  const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {8, 8}, {12, 16}, {129, 256}};
  for (auto [n, size] : cases) EXPECT_EQ(TextureSizeFor(n), size) << n;
}

TEST(TexturePixmap, PaddingRepeatsOnlyTheLastColumnAndRowOnce) {
  auto source = Positions(3, 2);
  auto padded = PadPixmap(*source, 8, 4);
  ASSERT_TRUE(padded);
  ASSERT_EQ(padded->format, FORMAT_RGBA8888);
  auto at = [&](int x, int y) { return padded->ReadPixel(x, y); };
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, y), source->ReadPixel(x, y));
    EXPECT_EQ(at(3, y), source->ReadPixel(2, y)) << "repeated column, row " << y;
    // Pixels beyond the single repeated column stay zero.
    EXPECT_EQ(at(4, y), 0u) << "beyond the repeat, row " << y;
  }
  for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, 2), source->ReadPixel(x, 1)) << "repeated row";
  EXPECT_EQ(at(3, 2), source->ReadPixel(2, 1));  // the corner
  for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, 3), 0u);

  // Full width: nothing to repeat sideways.
  auto tall = PadPixmap(*Positions(4, 3), 4, 4);
  EXPECT_EQ(tall->ReadPixel(3, 3), tall->ReadPixel(3, 2));
  // The target width 2 is smaller than the source width 3, so PadPixmap returns null.
  EXPECT_FALSE(PadPixmap(*source, 2, 4));  // does not fit
}

TEST(TexturePixmap, HalvingAveragesEachTwoByTwoBlock) {
  auto source = TPixmap::Create(4, 2, FORMAT_RGBA8888, 4);
  const uint32_t left[4] = {0xFF000000, 0xFF040000, 0x00080000, 0x000C0000};
  for (int i = 0; i < 4; ++i) source->WritePixel(i % 2, i / 2, left[i]);
  for (int i = 0; i < 4; ++i) source->WritePixel(2 + i % 2, i / 2, 0xFF00FF00);
  auto half = HalvePixmap(*source);
  ASSERT_EQ(half->width, 2);
  ASSERT_EQ(half->height, 1);
  // Integer division truncates, so alpha 510 / 4 = 127.5 becomes 0x7F.
  EXPECT_EQ(half->ReadPixel(0, 0), 0x7F060000u);  // alpha (255 + 255) / 4, red (0+4+8+12) / 4
  EXPECT_EQ(half->ReadPixel(1, 0), 0xFF00FF00u);
  // A side of 1 stays 1 rather than becoming 0, while the odd height 5 truncates to 2.
  auto thin = HalvePixmap(*Positions(1, 5));
  EXPECT_EQ(thin->width, 1);
  EXPECT_EQ(thin->height, 2);
}

}  // namespace
