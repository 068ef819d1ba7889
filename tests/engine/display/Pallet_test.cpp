/*
 * Checks loading of the palette into palletdata. The image's pixels, read row by row from the top,
 * fill the entries, which are stored as three planes of 256 bytes for red, green and blue, with
 * alpha dropped. PalletTest zeroes palletdata before each test, so any entry an image does not
 * reach reads as black. Further tests cover brightness and drawing with an entry on an Xvfb
 * window. Bad palettes end a fresh child process with exit code 255 and an exact message.
 */
#include "engine/display/Pallet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/display/DisplaySettings.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/Xvfb.h"

namespace {

// Entry n is gathered from offsets n, 256 + n and 512 + n.
Rgb Entry(int n) {
  return {palletdata[n], palletdata[256 + n], palletdata[512 + n]};
}

class PalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestFilesDir();
    // Zeroing is needed so that ShortPalette can expect black beyond the image's last colour.
    std::memset(palletdata, 0, sizeof palletdata);
  }
  String Path(const std::string& name) const { return FromUtf8(dir_ + "/" + name); }
  std::string dir_;
};

TEST_F(PalletTest, FullPaletteInEitherShape) {
  // 16 × 16 and 256 × 1 both hold exactly 256 pixels, so each shape must fill the whole palette.
  for (auto [w, h] : {std::pair{16, 16}, std::pair{256, 1}}) {
    SCOPED_TRACE(w);
    std::memset(palletdata, 0, sizeof palletdata);
    WriteTestPallet(dir_ + "/p.png", w, h);
    LoadPallet(Path("p.png"));
    for (int n = 0; n < 256; ++n) ASSERT_EQ(Entry(n), TestColour(n)) << "colour " << n;
  }
}

TEST_F(PalletTest, ShortPaletteLeavesTheRestBlack) {
  WriteTestPallet(dir_ + "/p16.png", 4, 4);
  LoadPallet(Path("p16.png"));
  EXPECT_EQ(Entry(0), TestColour(0));
  // In a 4 × 4 image entry 5 is row 1 × 4 + column 1.
  EXPECT_EQ(Entry(5), TestColour(5));  // row 1, column 1: rows are read top to bottom
  EXPECT_EQ(Entry(15), TestColour(15));
  for (int n = 16; n < 256; ++n) ASSERT_EQ(Entry(n), (Rgb{0, 0, 0})) << "colour " << n;
}

TEST_F(PalletTest, AlphaIsIgnoredAndThePlaceholderUsesTheConfiguredPath) {
  auto image = TPixmap::Create(2, 1, FORMAT_RGBA8888);
  // Both pixels are written as 0xAARRGGBB. The first has alpha 0 and the second alpha 0x80, yet
  // the entries keep only the red, green and blue bytes.
  image->WritePixel(0, 0, 0x00102030);  // fully transparent still gives its colour
  image->WritePixel(1, 0, 0x80FF0001);
  ASSERT_TRUE(WritePNGFile(*image, Path("alpha.png"), 6));
  display.pallet = Path("alpha.png");
  // "?USE_DEAFULT" makes LoadPallet use display.pallet in place of the given argument.
  LoadPallet(u"?USE_DEAFULT");
  EXPECT_EQ(Entry(0), (Rgb{0x10, 0x20, 0x30}));
  EXPECT_EQ(Entry(1), (Rgb{0xFF, 0, 1}));
}

TEST_F(PalletTest, BrightnessIsTheTruncatedMean) {
  palletdata[7] = 10, palletdata[256 + 7] = 11, palletdata[512 + 7] = 12;
  palletdata[8] = 255, palletdata[256 + 8] = 255, palletdata[512 + 8] = 254;
  // (10 + 11 + 12) / 3 = 11 exactly, while 764 / 3 truncates 254.67 down to 254.
  EXPECT_EQ(PalletBrightness(7), 11);
  EXPECT_EQ(PalletBrightness(8), 254);  // 764 / 3
  EXPECT_EQ(PalletBrightness(0), 0);
  EXPECT_EQ(PalletBrightness(-1), 0);  // no colour: nothing outside the palette is read
  EXPECT_EQ(PalletBrightness(256), 0);
}

// The death tests run in a fresh copy of the process, so nothing here leaks into the others.
TEST_F(PalletTest, TooManyColoursNamesTheConfiguredPath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A 257 × 1 image has one colour more than the palette holds. The message names display.pallet,
  // not the placeholder.
  WriteTestPallet(dir_ + "/p257.png", 257, 1);
  display.pallet = Path("p257.png");
  const std::string message =
      "Too many colors in pallet " + dir_ + "/p257.png, 256 is the proper amount.";
  EXPECT_EXIT(LoadPallet(u"?USE_DEAFULT"), ::testing::ExitedWithCode(255),
              ::testing::StrEq(message + "\n"));
}

TEST_F(PalletTest, UnloadablePaletteIsFatalWithThePathAsGiven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A relative path is followed by the absolute one, for a player to find the file.
  EXPECT_EXIT(
      LoadPallet(u"data\\missing.png"), ::testing::ExitedWithCode(255),
      ::testing::StrEq("Failed to load data\\missing.png (" +
                       std::filesystem::current_path().generic_string() + "/data/missing.png)\n"));
  // An existing file that is not an image fails with the path only. The absolute path is appended
  // only for a relative path.
  WriteTextFile(dir_ + "/broken.png", "not a picture");
  EXPECT_EXIT(LoadPallet(Path("broken.png")), ::testing::ExitedWithCode(255),
              ::testing::StrEq("Failed to load " + dir_ + "/broken.png\n"));
}

TEST_F(PalletTest, SetPalletColorDrawsWithTheEntry) {
  EnsureDisplay();
  WindowTitle = u"pallet";
  // Opens a 32 × 16 pixel window.
  OpenGraphics(32, 16, 0, 60, 0);
  WriteTestPallet(dir_ + "/p.png", 16, 16);
  LoadPallet(Path("p.png"));
  SetClsColor(0, 0, 0);
  Cls();
  SetPalletColor(200);
  SetPalletColor(256);  // outside the palette: the colour stays
  SetPalletColor(-3);
  // SetPalletColor(256) and (-3) leave colour 200 in place. The 8 × 8 rectangle at (4, 4) fills
  // pixels 4 to 11, which FilledBox gives as its inclusive corners.
  DrawRect(4, 4, 8, 8);
  auto screen = GrabPixmap(0, 0, 32, 16);
  EXPECT_EQ(BoxOf(*screen, TestColour(200)), FilledBox(4, 4, 11, 11));
  CloseGraphics();
}

}  // namespace
