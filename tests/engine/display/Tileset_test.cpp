/*
 * Checks LoadTileset, which takes a base path and loads the images formed by adding "_fg.png" and
 * "_bg.png" to it. The cell size is taken from the foreground image as a sixteenth of its width
 * and height, rounded down, and cells are cut row by row. The results are stored in display.
 * "?USE_DEAFULT" selects display.tileset. The fatal cases run in fresh child processes and must
 * exit with code 255 and one exact stderr line, where DIR and CWD in the expected text are filled
 * in.
 */
#include "engine/display/Tileset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/display/DisplaySettings.h"
#include "platform/image/TImage.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/TestDisplay.h"

namespace {

class TilesetTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = TestFilesDir(); }
  String Path(const std::string& name) const { return FromUtf8(dir_ + "/" + name); }
  std::string dir_;
};

TEST_F(TilesetTest, CellSizeFromTheForegroundImageAndMaskedBlack) {
  // 128 / 16 = 8 and 192 / 16 = 12.
  WriteTestTileset(dir_ + "/tiles", 8, 12);  // 128 x 192
  display.tileset = Path("tiles.png");
  LoadTileset(u"?USE_DEAFULT");
  EXPECT_EQ(display.cellw, 8);
  EXPECT_EQ(display.cellh, 12);
  ASSERT_EQ(display.tilesfg->FrameCount(), 256);
  ASSERT_EQ(display.tilesbg->FrameCount(), 256);
  // Exactly IMAGE_MASKED, with no further flag set.
  EXPECT_EQ(display.tilesfg->flags, IMAGE_MASKED);  // not filtered: blocky when scaled
  // Glyph 'F' (70): stem lit and opaque, a black pixel turned transparent.
  const TPixmap& glyph = *display.tilesfg->pixmaps[70];
  // Pixel (0, 5) must be opaque white and (6, 6) must have alpha 0, which shows that black was
  // masked out.
  EXPECT_EQ(glyph.ReadPixel(0, 5), 0xFFFFFFFFu);
  EXPECT_EQ(glyph.ReadPixel(6, 6) >> 24, 0u);
  EXPECT_EQ(display.tilesbg->pixmaps[255]->ReadPixel(7, 11), 0xFFFFFFFFu);
}

// A width that is not a multiple of 16 rounds the cell down and fits 17 cells per row.
TEST_F(TilesetTest, ImageOf136PixelsCutsSeventeenCellsPerRow) {
  // Fills each 8 × 8 block with its column + 1 in red and its row + 1 in green, so each frame
  // shows where it was cut from.
  auto sheet = TPixmap::Create(136, 128, FORMAT_RGB888);
  for (int cy = 0; cy < 16; ++cy) {
    for (int cx = 0; cx < 17; ++cx) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          sheet->WritePixel(cx * 8 + x, cy * 8 + y, 0xFF000000u | (cx + 1) << 16 | (cy + 1) << 8);
        }
      }
    }
  }
  ASSERT_TRUE(WritePNGFile(*sheet, Path("wide_fg.png"), 6));
  ASSERT_TRUE(WritePNGFile(*sheet, Path("wide_bg.png"), 6));
  LoadTileset(Path("wide.png"));
  EXPECT_EQ(display.cellw, 8);
  EXPECT_EQ(display.cellh, 8);
  // 136 / 16 rounds down to 8, giving 17 cells per row. Frame 16 therefore has red 0x11 (column
  // 17), and frame 17 starts the second row.
  EXPECT_EQ(display.tilesfg->pixmaps[16]->ReadPixel(3, 3), 0xFF110100u);  // column 17, row 1
  EXPECT_EQ(display.tilesfg->pixmaps[17]->ReadPixel(3, 3), 0xFF010200u);  // column 1, row 2
}

struct FatalCase {
  const char* name;
  const char* fg;  // how the "_fg.png" image is made: "none", "text", "WxH" (plain white)
  const char* bg;
  const char* base;  // given to LoadTileset; DIR stands for the test's directory
  const char* message;
};

// "none" writes no file, and "text" writes something that is not an image. Otherwise "WxH" is
// parsed: stoi stops at the 'x' to give the width, then reads the height after it.
void MakeImage(const std::string& kind, const std::string& path) {
  if (kind == "none") return;
  if (kind == "text") return WriteTextFile(path, "not a picture");
  const int w = std::stoi(kind), h = std::stoi(kind.substr(kind.find('x') + 1));
  WritePlainPNG(path, w, h);
}

// Replaces every "DIR" with the test directory and every "CWD" with the working directory in slash
// form.
std::string Expand(std::string text, const std::string& dir) {
  for (size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir);
  const std::string cwd = std::filesystem::current_path().generic_string();
  for (size_t at; (at = text.find("CWD")) != std::string::npos;) text.replace(at, 3, cwd);
  return text;
}

class TilesetFatal : public TilesetTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(TilesetFatal, EndsTheProgramWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FatalCase& c = GetParam();
  MakeImage(c.bg, dir_ + "/t_bg.png");
  MakeImage(c.fg, dir_ + "/t_fg.png");
  EXPECT_EXIT(LoadTileset(FromUtf8(Expand(c.base, dir_))), ::testing::ExitedWithCode(255),
              ::testing::StrEq(Expand(c.message, dir_) + "\n"));
}

// The foreground is checked first, so its message wins when both images are missing. A base
// without ".png" still gains the suffixes, and backslashes become slashes. "?USE_DEFAULT" is not
// the image placeholder, so it is treated as a relative path. Each side must be at least 16 pixels
// and less than 4096.
INSTANTIATE_TEST_SUITE_P(
    Messages, TilesetFatal,
    ::testing::Values(
        FatalCase{"MissingForeground", "none", "128x128", "DIR/t.png",
                  "Failed to load DIR/t_fg.png"},
        FatalCase{"BrokenForeground", "text", "128x128", "DIR/t.png",
                  "Failed to load DIR/t_fg.png"},
        FatalCase{"BackslashesNormalised", "none", "none", "DIR\\t.png",
                  "Failed to load DIR/t_fg.png"},
        FatalCase{"TitlePlaceholderIsAPath", "none", "none", "?USE_DEFAULT",
                  "Failed to load ?USE_DEFAULT_fg.png (CWD/?USE_DEFAULT_fg.png)"},
        FatalCase{"MissingBackground", "128x128", "none", "DIR/t",
                  "Failed to load tileset image DIR/t_bg.png"},
        FatalCase{"BackgroundTooSmall", "128x128", "128x120", "DIR/t.png",
                  "Failed to load tileset image DIR/t_bg.png"},
        FatalCase{"BrokenBackground", "128x128", "text", "DIR/t.png",
                  "Failed to load tileset image DIR/t_bg.png"},
        FatalCase{"ForegroundTooNarrow", "15x128", "128x128", "DIR/t.png",
                  "Tileset image DIR/t_fg.png is too small: it must be at least 16 x 16 pixels"},
        FatalCase{"ForegroundTooLow", "128x8", "128x128", "DIR/t.png",
                  "Tileset image DIR/t_fg.png is too small: it must be at least 16 x 16 pixels"},
        FatalCase{"ForegroundTooWide", "4096x16", "4096x16", "DIR/t.png",
                  "Tileset image DIR/t_fg.png is too large: it must be less than 4096 x 4096 "
                  "pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TilesetTest, LargestCellsStillFit) {
  // 4095 / 16 rounds down to 255 and 16 / 16 = 1. This is the largest cell that stays within the
  // size limit.
  WritePlainPNG(dir_ + "/big_fg.png", 4095, 16);  // cells of 255 x 1
  WritePlainPNG(dir_ + "/big_bg.png", 4095, 16);
  LoadTileset(Path("big.png"));
  EXPECT_EQ(display.cellw, 255);
  EXPECT_EQ(display.cellh, 1);
}

}  // namespace
