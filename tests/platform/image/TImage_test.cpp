/*
 * Checks images built from pixmaps: masking by colour, cutting a picture into cells, loading whole
 * files, and how frames keep or replace their pixmaps. Pixels are read back through At, which
 * unpacks the ARGB word from ReadPixel into an Rgba that gtest can compare and print. ImageCells
 * writes a real PNG to a temporary path before each test and deletes it afterwards. No graphics
 * are open in this file, so frames never get textures.
 */
#include "platform/image/TImage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/pixmap/TPixmap.h"

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
// Lets gtest print an Rgba as (r, g, b, a) in failure messages.
void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba At(const TPixmap& pixmap, int x, int y) {
  uint32_t v = pixmap.ReadPixel(x, y);
  // Alpha comes from the top byte, then red, green and blue, matching Argb.
  return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
}

uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

std::shared_ptr<TPixmap> Rgb888(int width, int height, std::initializer_list<uint32_t> pixels) {
  auto pixmap = TPixmap::Create(width, height, FORMAT_RGB888, 4);
  int i = 0;
  // Fills row by row: the i-th value goes to column i % width and row i / width.
  for (uint32_t p : pixels) pixmap->WritePixel(i % width, i / width, p), ++i;
  return pixmap;
}

TEST(ApplyMaskColor, MaskPixelsTakeTheMeanOfTheirUnmaskedNeighbours) {
  const uint32_t k = Argb(255, 0, 0, 0);  // the mask colour
  auto source = Rgb888(3, 3,
                       {k, Argb(255, 30, 60, 90), k,  //
                        Argb(255, 10, 20, 30), k, k,  //
                        k, k, Argb(255, 255, 0, 1)});
  // Each masked pixel becomes transparent and takes the truncated mean of its unmasked neighbours
  // among the 8 around it. The centre sees (30, 60, 90), (10, 20, 30) and (255, 0, 1), giving (295
  // / 3, 80 / 3, 121 / 3) = (98, 26, 40).
  auto result = ApplyMaskColor(*source, 0, 0, 0);
  // The result gains an alpha channel even from an RGB source.
  ASSERT_EQ(result->format, FORMAT_RGBA8888);
  const Rgba expected[3][3] = {
      {{20, 40, 60, 0}, {30, 60, 90, 255}, {30, 60, 90, 0}},
      {{10, 20, 30, 255}, {98, 26, 40, 0}, {142, 30, 45, 0}},
      {{10, 20, 30, 0}, {132, 10, 15, 0}, {255, 0, 1, 255}},
  };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(*result, x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(ApplyMaskColor, OnlyTheExactColourIsMaskedAndAlphaBecomesOpaque) {
  auto source = TPixmap::Create(3, 1, FORMAT_RGBA8888, 4);
  source->WritePixel(0, 0, Argb(7, 5, 5, 5));    // near the mask colour, low alpha
  source->WritePixel(1, 0, Argb(255, 5, 5, 6));  // the mask colour
  source->WritePixel(2, 0, Argb(0, 5, 5, 6));    // the mask colour whatever its alpha
  auto result = ApplyMaskColor(*source, 5, 5, 6);
  // Only an exact match is masked; any other pixel is made opaque, whatever its alpha was.
  EXPECT_EQ(At(*result, 0, 0), (Rgba{5, 5, 5, 255}));
  // This masked pixel takes its only unmasked neighbour, (5, 5, 5), with alpha 0.
  EXPECT_EQ(At(*result, 1, 0), (Rgba{5, 5, 5, 0}));
  EXPECT_EQ(At(*result, 2, 0), (Rgba{0, 0, 0, 0}));  // its only neighbours are masked
  auto alone = ApplyMaskColor(*Rgb888(1, 1, {Argb(255, 5, 5, 6)}), 5, 5, 6);
  // A lone masked pixel has no neighbours to average and becomes transparent black.
  EXPECT_EQ(At(*alone, 0, 0), (Rgba{0, 0, 0, 0}));
}

// A 128 x 192 picture of 8 x 12 cells, each filled with a colour naming its column and row.
class ImageCells : public ::testing::Test {
 protected:
  // 16 columns by 16 rows of cells make 256. Each cell's red is its column x 16 and its green its
  // row x 16, so cell n sits at column n % 16, row n / 16.
  void SetUp() override {
    auto picture = TPixmap::Create(128, 192, FORMAT_RGB888, 4);
    for (int y = 0; y < 192; ++y) {
      for (int x = 0; x < 128; ++x)
        picture->WritePixel(x, y, Argb(255, x / 8 * 16, y / 12 * 16, 77));
    }
    // The process id keeps this file name apart from other runs that share the temporary folder.
    path_ = std::string(::testing::TempDir()) + "cells_" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(WritePNGFile(*picture, FromUtf8(path_), 1), 1);
  }
  void TearDown() override { unlink(path_.c_str()); }
  String Path() const { return FromUtf8(path_); }

  std::string path_;
};

TEST_F(ImageCells, CutsCellsLeftToRightThenTopToBottom) {
  auto image = LoadImageCells(Path(), 8, 12, 0, 256, IMAGE_MASKED);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->FrameCount(), 256);
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 12);
  EXPECT_EQ(image->flags, IMAGE_MASKED);
  EXPECT_EQ(At(*image->pixmaps[0], 7, 11), (Rgba{0, 0, 77, 255}));
  // Cell 17 is column 1, row 1, hence (16, 16).
  EXPECT_EQ(At(*image->pixmaps[17], 0, 0), (Rgba{16, 16, 77, 255}));
  EXPECT_EQ(At(*image->pixmaps[255], 3, 3), (Rgba{240, 240, 77, 255}));
  // This load starts at cell 250, which is column 10, row 15; flags -1 asks for the default flags.
  auto tail = LoadImageCells(Path(), 8, 12, 250, 6, -1);
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->flags, kDefaultImageFlags);
  EXPECT_EQ(At(*tail->pixmaps[0], 0, 0), (Rgba{10 * 16, 15 * 16, 77, 255}));
}

TEST_F(ImageCells, TooFewCellsOrABadCutGiveNoImage) {
  // 257 cells, or 256 cells starting from cell 1, need more than the 256 the picture holds.
  EXPECT_FALSE(LoadImageCells(Path(), 8, 12, 0, 257, 0));
  EXPECT_FALSE(LoadImageCells(Path(), 8, 12, 1, 256, 0));
  EXPECT_FALSE(LoadImageCells(Path(), 0, 12, 0, 1, 0));
  EXPECT_FALSE(LoadImageCells(Path(), 8, 12, -1, 2, 0));
  EXPECT_FALSE(LoadImageCells(Path() + u".missing", 8, 12, 0, 1, 0));
  EXPECT_FALSE(LoadImageFile(Path() + u".missing", -1));
}

TEST_F(ImageCells, WholePictureUsesTheMaskColourOfItsLoad) {
  // The mask colour is global and taken when the file is loaded; it is reset straight away so
  // later loads use (0, 0, 0) again.
  SetImageMaskColor(16, 16, 77);
  auto image = LoadImageFile(Path(), -1);
  SetImageMaskColor(0, 0, 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->FrameCount(), 1);
  EXPECT_EQ(image->width, 128);
  EXPECT_EQ(image->height, 192);
  EXPECT_EQ(image->mask_r, 16);
  // (8, 12) is the first pixel of the cell at column 1, row 1, whose colour is the mask; (7, 12)
  // lies in the cell at column 0, row 1 and stays opaque.
  EXPECT_EQ(At(*image->pixmaps[0], 8, 12).a, 0);
  EXPECT_EQ(At(*image->pixmaps[0], 7, 12).a, 255);
}

TEST(TImage, PixmapsWithAlphaKeepItAndUnmaskedImagesKeepTheirPixmap) {
  auto masked = TImage::Create(2, 1, 1, IMAGE_MASKED, 0, 0, 0);
  auto alpha = TPixmap::Create(2, 1, FORMAT_RGBA8888, 4);
  alpha->WritePixel(0, 0, Argb(100, 0, 0, 0));
  alpha->WritePixel(1, 0, Argb(255, 0, 0, 0));
  // A pixmap that has alpha keeps it even in a masked image, so 100 stays 100.
  masked->SetPixmap(0, alpha);
  EXPECT_EQ(At(*masked->pixmaps[0], 0, 0).a, 100);
  EXPECT_EQ(At(*masked->pixmaps[0], 1, 0).a, 255);

  auto plain = TImage::Create(1, 1, 1, 0, 0, 0, 0);
  auto rgb = Rgb888(1, 1, {Argb(255, 0, 0, 0)});
  plain->SetPixmap(0, rgb);
  // Without the mask flag, the image keeps the very pixmap object it was given.
  EXPECT_EQ(plain->pixmaps[0], rgb);
}

TEST(TImage, LockMakesMissingPixmapsAndIndexesOutsideGiveNothing) {
  auto image = TImage::Create(3, 2, 2, 0, 0, 0, 0);
  // Locking frame 1 while it has no pixmap makes a transparent RGBA one of the image's size.
  auto pixmap = image->Lock(1, 1, 1);
  ASSERT_TRUE(pixmap);
  EXPECT_EQ(pixmap->width, 3);
  EXPECT_EQ(pixmap->format, FORMAT_RGBA8888);
  EXPECT_EQ(At(*pixmap, 2, 1), (Rgba{0, 0, 0, 0}));
  // A second lock returns the same pixmap.
  EXPECT_EQ(image->Lock(1, 1, 0), pixmap);
  // Frame 2 is past the image's two frames.
  EXPECT_FALSE(image->Lock(2, 1, 0));
  EXPECT_FALSE(image->Lock(-1, 1, 0));
  image->SetPixmap(5, pixmap);  // ignored
  // Without open graphics no texture can be made; nothing is remembered.
  EXPECT_FALSE(image->Frame(0));
  EXPECT_EQ(image->seqs[0], 0);
  EXPECT_FALSE(image->Frame(2));
  // Drawing with no graphics open, and drawing a null image, must simply return.
  DrawImageFrame(image, 0, 0, 0);
  DrawImageFrame(nullptr, 0, 0, 0);
}

}  // namespace
