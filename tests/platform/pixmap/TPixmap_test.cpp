/*
 * Tests TPixmap, a pixel buffer in one of six formats whose pixels are read and written as 32-bit
 * ARGB values. Fixture fills a 3 x 2 pixmap with PositionColour. Stored predicts what a colour
 * reads back as once kept in a given format, so every check compares ReadPixel with an ARGB value.
 * The cases cover row pitch and alignment, the byte layout of each format, conversion between
 * every pair of formats, copying, pasting, windows that share memory with their source, and
 * clearing.
 */
#include "platform/pixmap/TPixmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every format that the conversion and clearing loops go through. FORMAT_I8 and FORMAT_A8 lose
// colour, so results are checked through Stored.
const int kFormats[] = {FORMAT_I8,     FORMAT_A8,       FORMAT_BGR888,
                        FORMAT_RGB888, FORMAT_BGRA8888, FORMAT_RGBA8888};

// Colour that encodes its position, with red, green and blue all different, so that a
// transposed, shifted or channel-swapped pixel shows.
uint32_t PositionColour(int x, int y) {
  // At (1, 1) this gives alpha 0x40 + 0x30 + 1 = 0x71, red 0xE0, green 0x28 and blue 0x05 + 0x22 +
  // 0x11 = 0x38, which is 0x71E02838.
  return (static_cast<uint32_t>(0x40 + 0x30 * y + x) << 24) | (0xF0u - 0x10 * x) << 16 |
         (0x20u + 0x08 * y) << 8 | (0x05u + 0x22 * x + 0x11 * y);
}

// A 3 x 2 pixmap (odd width, so rows of 1- and 3-byte formats have slack) of position colours.
std::shared_ptr<TPixmap> Fixture(int format) {
  auto pixmap = TPixmap::Create(3, 2, format, 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) pixmap->WritePixel(x, y, PositionColour(x, y));
  return pixmap;
}

// What a pixel of `argb` reads as once stored in `format`, by the per-format rules.
uint32_t Stored(uint32_t argb, int format) {
  // FORMAT_I8 keeps the integer mean of red, green and blue as an opaque grey. FORMAT_A8 keeps
  // only alpha, over white. The 24-bit formats drop alpha to 0xFF, and the 32-bit formats keep
  // every bit.
  uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  switch (format) {
    case FORMAT_I8: {
      uint32_t v = (r + g + b) / 3;
      return 0xFF000000u | v << 16 | v << 8 | v;
    }
    case FORMAT_A8:
      return a << 24 | 0xFFFFFF;
    case FORMAT_BGR888:
    case FORMAT_RGB888:
      return 0xFF000000u | (argb & 0xFFFFFF);
    default:
      return argb;
  }
}

TEST(TPixmap, PitchIsRowBytesRoundedUpToTheAlignment) {
  struct Case {
    int width, format, align, pitch;
  };
  // Row bytes are rounded up to the alignment: 3 RGB pixels are 9 bytes, so the pitch is 12 with
  // alignment 4 and 16 with alignment 8, while 5 I8 pixels are 5 bytes with alignment 1. Width 0
  // and format 0 both give pitch 0 and still yield a pixmap.
  const Case cases[] = {{3, FORMAT_RGB888, 4, 12},
                        {3, FORMAT_RGBA8888, 4, 12},
                        {5, FORMAT_I8, 4, 8},
                        {5, FORMAT_I8, 1, 5},
                        {3, FORMAT_BGR888, 8, 16},
                        {0, FORMAT_RGB888, 4, 0},
                        {4, 0, 4, 0}};
  for (const Case& c : cases) {
    auto pixmap = TPixmap::Create(c.width, 2, c.format, c.align);
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(pixmap->pitch, c.pitch) << c.width << " px, format " << c.format;
    EXPECT_EQ(pixmap->capacity, c.pitch * 2);
  }
  EXPECT_FALSE(TPixmap::Create(-1, 2, FORMAT_I8, 4));
  // 100000 x 100000 x 4 bytes is about 40 GB, so Create gives nothing rather than a pixmap.
  EXPECT_FALSE(TPixmap::Create(100000, 100000, FORMAT_RGBA8888, 4)) << "more than 2 GiB";
}

TEST(TPixmap, PixelBytesAndValuesPerFormat) {
  struct Case {
    int format;
    std::vector<uint8_t> bytes;
    uint32_t read;
  };
  const Case cases[] = {
      {FORMAT_I8, {117}, 0xFF757575},  // (255 + 64 + 32) / 3
      {FORMAT_A8, {0x80}, 0x80FFFFFF},
      {FORMAT_BGR888, {0x20, 0x40, 0xFF}, 0xFFFF4020},
      {FORMAT_RGB888, {0xFF, 0x40, 0x20}, 0xFFFF4020},
      {FORMAT_BGRA8888, {0x20, 0x40, 0xFF, 0x80}, 0x80FF4020},
      {FORMAT_RGBA8888, {0xFF, 0x40, 0x20, 0x80}, 0x80FF4020},
      {7, {0xAA}, 0},  // channel extracts read 0 and ignore writes
  };
  for (const Case& c : cases) {
    auto pixmap = TPixmap::Create(2, 2, c.format, 4);
    // Filling with 0xAA first makes any byte that WritePixel leaves untouched show up in the
    // comparison.
    std::memset(pixmap->pixels, 0xAA, pixmap->capacity);
    pixmap->WritePixel(1, 1, 0x80FF4020);
    std::vector<uint8_t> stored(pixmap->PixelPtr(1, 1), pixmap->PixelPtr(1, 1) + c.bytes.size());
    EXPECT_EQ(stored, c.bytes) << "format " << c.format;
    EXPECT_EQ(pixmap->ReadPixel(1, 1), c.read) << "format " << c.format;
    // The pixel at (1, 1) lies one pitch and one pixel's bytes past the start of the buffer.
    EXPECT_EQ(pixmap->PixelPtr(1, 1) - pixmap->pixels, pixmap->pitch + BytesPerPixel(c.format));
  }
}

TEST(TPixmap, ConvertsEveryFormatPairThroughArgb) {
  for (int from : kFormats) {
    auto source = Fixture(from);
    for (int to : kFormats) {
      auto converted = source->Convert(to);
      ASSERT_TRUE(converted);
      EXPECT_EQ(converted->format, to);
      EXPECT_EQ(converted->pitch % 4, 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          // The expected value comes from the source's stored pixel, not from the original colour,
          // so losses compound. For example, I8 converted to A8 reads as opaque white.
          EXPECT_EQ(converted->ReadPixel(x, y), Stored(source->ReadPixel(x, y), to))
              << "format " << from << " -> " << to << " at " << x << "," << y;
        }
    }
  }
}

TEST(TPixmap, CopyIsIndependentAndEqual) {
  auto source = Fixture(FORMAT_BGR888);
  auto copy = source->Copy();
  ASSERT_EQ(copy->format, FORMAT_BGR888);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(copy->ReadPixel(x, y), source->ReadPixel(x, y));
  copy->WritePixel(0, 0, 0);
  // Writing to the copy leaves the source's pixel as Fixture stored it.
  EXPECT_EQ(source->ReadPixel(0, 0), Stored(PositionColour(0, 0), FORMAT_BGR888));
}

TEST(TPixmap, PasteConvertsIntoPlaceAndLeavesTheRest) {
  auto target = TPixmap::Create(5, 4, FORMAT_BGRA8888, 4);
  target->ClearPixels(0x11223344);
  // The 3 x 2 source lands at columns 1 to 3 and rows 2 to 3. Its pixels read opaque because they
  // went through FORMAT_RGB888.
  target->Paste(*Fixture(FORMAT_RGB888), 1, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      bool inside = x >= 1 && x < 4 && y >= 2;
      uint32_t expected =
          inside ? Stored(PositionColour(x - 1, y - 2), FORMAT_RGB888) : 0x11223344u;
      EXPECT_EQ(target->ReadPixel(x, y), expected) << x << "," << y;
    }
}

TEST(TPixmap, WindowSharesMemoryAndKeepsItsSourceAlive) {
  auto source = Fixture(FORMAT_RGBA8888);
  std::weak_ptr<TPixmap> watch = source;
  auto view = source->Window(1, 1, 2, 1);
  // A capacity of -1 marks the view as not owning its memory. The view uses the source's pitch,
  // and its (0, 0) is the source's (1, 1).
  EXPECT_EQ(view->capacity, -1);
  EXPECT_EQ(view->pitch, source->pitch);
  EXPECT_EQ(view->ReadPixel(0, 0), PositionColour(1, 1));
  view->WritePixel(1, 0, 0x01020304);
  EXPECT_EQ(source->ReadPixel(2, 1), 0x01020304u);

  source.reset();
  // The view holds a reference to the source, so the source's memory outlives the last outside
  // pointer.
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(view->ReadPixel(0, 0), PositionColour(1, 1));
}

TEST(TPixmap, ClearPixels) {
  // Zero clears only the pixel bytes when rows have slack.
  auto slack = TPixmap::Create(3, 2, FORMAT_RGB888, 4);
  std::memset(slack->pixels, 0xAA, slack->capacity);
  // With 3 RGB pixels per 12-byte row, only the first 9 bytes become zero and the 3 bytes of slack
  // keep 0xAA.
  slack->ClearPixels(0);
  for (int y = 0; y < 2; ++y) {
    const uint8_t* row = slack->PixelPtr(0, y);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 12),
              std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xAA, 0xAA}));
  }
  // Other values are written as WritePixel would.
  for (int format : kFormats) {
    auto pixmap = TPixmap::Create(3, 2, format, 4);
    pixmap->ClearPixels(0x80FF4020);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixmap->ReadPixel(x, y), Stored(0x80FF4020, format)) << "format " << format;
  }
}

}  // namespace
