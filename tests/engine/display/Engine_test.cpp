// Engine start-up and display opening through the real configuration, tileset, palette and
// window (Xvfb); fatal paths on a re-run copy of the process.
#include "engine/display/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/Config.h"
#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/WindowCapture.h"
#include "tests/support/Xvfb.h"

namespace {

// Builds a plain string vector from an option list, turning each empty entry into "-", so that two
// lists can be compared directly with an expected vector.
std::vector<std::string> Entries(const OptionList& list) {
  std::vector<std::string> entries;
  for (const std::optional<String>& entry : list) entries.push_back(entry ? ToUtf8(*entry) : "-");
  return entries;
}

// The first InitEngine of a process, checked in a fresh copy of it: exits 0 when all is well,
// else names what was wrong on stderr.
void FirstAndSecondInitEngine() {
  // Writes the reason to stderr and exits with 1. The death test expects exit code 0 and an empty
  // stderr, so any failure shows up as both a wrong code and the named reason.
  auto fail = [](const char* what) {
    std::fputs(what, stderr);
    std::exit(1);
  };
  // Fills the token store and one palette byte with leftover values, so that the first InitEngine
  // has something it must clear.
  tokencount = 3;
  tokens[0] = u"left over";
  palletdata[100] = 9;
  InitEngine();
  if (tokencount != 0 || !tokens[0].empty()) fail("token store not cleared");
  for (uint8_t byte : palletdata) {
    if (byte) fail("palette not zeroed");
  }
  if (Entries(oklist) != std::vector<std::string>{"Ok"}) fail("oklist");
  if (Entries(yesnolist) != std::vector<std::string>{"Yes", "No"}) fail("yesnolist");
  // Dirties the stores again after the first call. A second call that prepared them anew would
  // zero palletdata[100] and tokencount.
  palletdata[100] = 9;
  tokencount = 2;
  InitEngine();  // changes nothing
  if (palletdata[100] != 9 || tokencount != 2) fail("second call touched the stores");
  // The sizes must stay at 1 and 2. Growing lists would mean the second call appended its entries
  // again.
  if (Entries(oklist).size() != 1 || Entries(yesnolist).size() != 2) fail("lists grew");
  std::exit(0);
}

TEST(InitEngine, PreparesTheStoresOnceOnly) {
  // With "threadsafe" style the test binary is run again for this test alone. The child therefore
  // makes its own first InitEngine call, even if OpenDisplayTest's suite set-up has already called
  // InitEngine in the parent process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FirstAndSecondInitEngine(), ::testing::ExitedWithCode(0), ::testing::StrEq(""));
}

class OpenDisplayTest : public ::testing::Test {
 protected:
  // Starts the X display and prepares the engine stores once for every test in the suite.
  // CloseGraphics runs only after the last test.
  static void SetUpTestSuite() {
    EnsureDisplay();
    InitEngine();
  }
  static void TearDownTestSuite() { CloseGraphics(); }
  // Gives each test its own directory from TestFilesDir, where it writes its configuration and
  // images.
  void SetUp() override { dir_ = TestFilesDir(); }
  std::string dir_;
};

// Window pixels are expected to be cells × cell size × scale, for example 96 × 8 × 1 = 768 and 32
// × 12 × 1 = 384.
struct SizeCase {
  int cellw, cellh, width, height, scale;
  int screenw, screenh;
};

class OpenDisplaySize : public OpenDisplayTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OpenDisplaySize, WindowIsCellsTimesCellSizeTimesScale) {
  const SizeCase& c = GetParam();
  OpenDisplay(FromUtf8(WriteTestDisplay(dir_, c.width, c.height, c.cellw, c.cellh, c.scale)),
              u"?USE_DEFAULT");
  EXPECT_EQ(display.cellw, c.cellw);
  EXPECT_EQ(display.cellh, c.cellh);
  EXPECT_EQ(display.screenw, c.screenw);
  EXPECT_EQ(display.screenh, c.screenh);
  EXPECT_EQ(ScreenWidth(), c.screenw);  // the window really has that size
  EXPECT_EQ(ScreenHeight(), c.screenh);
}

// The third case is not square: 3 cells × 5 px × 3 = 45 wide and 2 × 7 × 3 = 42 high. This catches
// any mix-up of width and height.
INSTANTIATE_TEST_SUITE_P(Sizes, OpenDisplaySize,
                         ::testing::Values(SizeCase{8, 12, 96, 32, 1, 768, 384},
                                           SizeCase{8, 12, 96, 32, 2, 1536, 768},
                                           SizeCase{5, 7, 3, 2, 3, 45, 42}));

// name becomes the test's name, given is the title passed to OpenDisplay, and caption is the
// window caption that must result.
struct TitleCase {
  const char* name;
  const char16_t* given;
  const char* caption;
};

class OpenDisplayTitle : public OpenDisplayTest, public ::testing::WithParamInterface<TitleCase> {};

// The caption is checked on the X window itself, whose picture must show the grid drawn.
TEST_P(OpenDisplayTitle, CaptionAndPictureOfTheWindow) {
  const TitleCase& c = GetParam();
  // Writes a 4 × 2 grid of 8 × 8 cells at scale 1, so the window is 32 × 16 pixels, with
  // "Configured title" in the configuration.
  OpenDisplay(FromUtf8(WriteTestDisplay(dir_, 4, 2, 8, 8, 1, "Configured title")), c.given);
  EXPECT_EQ(ToUtf8(WindowTitle), c.caption);
  auto grid = tilemap::Create(4, 2);
  // Puts "OK!" at cell (0, 0) with colours 20 and 30, and glyph 200 at cell (3, 1) with colours 40
  // and 41. The decoded capture must give back these glyph, foreground and background values.
  grid->InsertString(0, 0, u"OK!", 20, 30, 0, 1, 0);
  grid->SetTile(3, 1, 200, 40, 41, 1);
  SetClsColor(0, 0, 0);
  Cls();
  grid->Draw(0, 0, 0, 0, -1, -1);
  Flip(0);
  // Looks the window up by its caption, so finding it also proves that the X window itself carries
  // that caption.
  auto shot = CaptureWindowByTitle(c.caption);
  ASSERT_TRUE(shot) << "no window with the caption " << c.caption;
  // 32 is 4 cells × 8 pixels × scale 1.
  ASSERT_EQ(shot->width, 32);
  CellDecoder decoder = CellDecoder::FromDisplay();
  DecodedGrid cells = decoder.Decode(*shot);
  EXPECT_EQ(decoder.RowText(cells, 0).substr(0, 3), "OK!");
  EXPECT_EQ(cells.At(0, 0), (DecodedCell{'O', 20, 30}));
  EXPECT_EQ(cells.At(3, 1), (DecodedCell{200, 40, 41}));
}

// Only the exact "?USE_DEFAULT" selects the configured title. "?USE_DEAFULT" and the lowercase
// form are used as captions just as given.
INSTANTIATE_TEST_SUITE_P(
    Placeholder, OpenDisplayTitle,
    ::testing::Values(TitleCase{"Default", u"?USE_DEFAULT", "Configured title"},
                      TitleCase{"ImagePlaceholder", u"?USE_DEAFULT", "?USE_DEAFULT"},
                      TitleCase{"OtherCase", u"?use_default", "?use_default"},
                      TitleCase{"Own", u"Own caption", "Own caption"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenDisplayTest, MissingConfigurationAfterOneWasReadKeepsTheSettings) {
  // The first call reads 5 × 3 cells of 8 px at scale 2. The second names a file that does not
  // exist. The grid and the 5 × 8 × 2 = 80 pixel window from the first call remain, while the
  // title is taken from the second call.
  OpenDisplay(FromUtf8(WriteTestDisplay(dir_, 5, 3, 8, 8, 2)), u"?USE_DEFAULT");
  OpenDisplay(FromUtf8(dir_ + "/gone.txt"), u"second");
  EXPECT_EQ(display.width, 5);
  EXPECT_EQ(ScreenWidth(), 80);
  EXPECT_EQ(ToUtf8(WindowTitle), "second");
}

// ---------------------------------------------------------------------------------------------
// Fatal paths, each in a fresh copy of the process (threadsafe death tests), so the first
// OpenDisplay there has read no configuration before.

int seq_at_start = 0;

// Appended to the fatal message on stderr when OpenDisplay got further than it should have.
void ReportWindow() {
  // Runs through atexit while the child process is exiting. Any text it adds lands after the fatal
  // message, so the exact StrEq match fails when a window was opened.
  if (GraphicsSeq != seq_at_start) std::fputs(" [a window was opened]", stderr);
}
void ReportTileset() {
  // Either a foreground tileset or a nonzero cell width shows that the tileset was loaded before
  // the fatal exit.
  if (display.tilesfg || display.cellw) std::fputs(" [the tileset was loaded]", stderr);
}

void OpenWatched(const std::string& config) {
  // The starting sequence number and the atexit hook must be in place before OpenDisplay, because
  // the fatal path exits from inside that call.
  seq_at_start = GraphicsSeq;
  std::atexit(ReportWindow);
  OpenDisplay(FromUtf8(config), u"?USE_DEFAULT");
}

TEST_F(OpenDisplayTest, MissingConfigurationOpensNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 255 together with exactly one line on stderr means the read failure ended the
  // program and neither hook added anything.
  EXPECT_EXIT(
      {
        std::atexit(ReportTileset);
        OpenWatched(dir_ + "/graphics.txt");
      },
      ::testing::ExitedWithCode(255),
      ::testing::StrEq("Failed to read " + dir_ + "/graphics.txt\n"));
}

// Each case breaks one input of an otherwise complete test display and gives the single line
// OpenDisplay must print before exiting.
struct BrokenCase {
  const char* name;
  const char* remove;   // file of the test display to delete, or ""
  const char* extra;    // lines appended to the configuration
  const char* message;  // DIR stands for the directory
};

class OpenDisplayFatal : public OpenDisplayTest,
                         public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(OpenDisplayFatal, EndsTheProgramBeforeAnyWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenCase& c = GetParam();
  // Writes the full display first, so that all three images exist and exactly one of them is then
  // removed.
  const std::string config = WriteTestDisplay(dir_, 4, 2, 8, 8, 1, "Broken", c.extra);
  if (*c.remove) std::remove((dir_ + "/" + c.remove).c_str());
  std::string message = c.message;
  // Replaces every "DIR" in the expected message with the test's directory.
  for (size_t at; (at = message.find("DIR")) != std::string::npos;) message.replace(at, 3, dir_);
  EXPECT_EXIT(OpenWatched(config), ::testing::ExitedWithCode(255),
              ::testing::StrEq(message + "\n"));
}

// The missing background uses its own wording, "tileset image". In WindowTooLarge the appended
// lines make the window 100000000 cells × 8 px × scale 100, and that total must be rejected before
// any window is opened.
INSTANTIATE_TEST_SUITE_P(
    Messages, OpenDisplayFatal,
    ::testing::Values(
        BrokenCase{"MissingForeground", "tiles_fg.png", "", "Failed to load DIR/tiles_fg.png"},
        BrokenCase{"MissingBackground", "tiles_bg.png", "",
                   "Failed to load tileset image DIR/tiles_bg.png"},
        BrokenCase{"MissingPallet", "pallet.png", "", "Failed to load DIR/pallet.png"},
        BrokenCase{"WindowTooLarge", "", "width 100000000\nscale 100\n",
                   "Window width of 100000000 cells of 8 pixels at scale 100 is too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings built in code: the same window as from a file, with no configuration file read.
TEST_F(OpenDisplayTest, OptionsInCodeOpenTheWindowWithTheirImages) {
  // Called only to write the images into dir_. The configuration file it also writes is never
  // passed to OpenDisplay.
  WriteTestDisplay(dir_, 1, 1, 5, 7, 1);  // tiles_fg.png, tiles_bg.png and pallet.png in dir_
  DisplayOptions options;
  options.width = 3;
  options.height = 2;
  options.scale = 3;
  options.title = u"Options in code";
  // Gives the tileset's base name "tiles.png". The loader reads tiles_fg.png and tiles_bg.png from
  // it.
  options.tileset = FromUtf8(dir_ + "/tiles.png");
  options.pallet = FromUtf8(dir_ + "/pallet.png");
  OpenDisplay(options);
  EXPECT_EQ(display.cellw, 5);
  // 3 cells × 5 px × 3 = 45 and 2 × 7 × 3 = 42, the same as the file-based size case.
  EXPECT_EQ(display.screenw, 45);
  EXPECT_EQ(display.screenh, 42);
  EXPECT_EQ(ToUtf8(WindowTitle), "Options in code");
  EXPECT_TRUE(CaptureWindowByTitle("Options in code"));
}

TEST_F(OpenDisplayTest, OptionsInCodeFindTheImagesInTheDataFolder) {
  DisplayOptions options;
  options.width = 10;
  options.height = 4;
  options.scale = 2;
  options.datafolder = FromUtf8(GLOAM_SOURCE_DIR "/data");
  OpenDisplay(options);
  // Without a tileset in the options, the tileset path is built from the data folder.
  EXPECT_EQ(display.tileset, options.datafolder + u"/image/curses.png");
  EXPECT_EQ(display.screenw, 10 * 6 * 2);  // the shipped 6 x 12 cells
  EXPECT_EQ(display.screenh, 4 * 12 * 2);
  // No title is given, so the default title is expected.
  EXPECT_EQ(ToUtf8(WindowTitle), "Gloamreach");
}

TEST_F(OpenDisplayTest, OptionsInCodeWithoutASizeEndTheProgramBeforeAnyWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Zeroes each field in turn, and each EXPECT_EXIT runs in its own child process. The ternary
  // selects a reference to the field being zeroed, while the other two keep their defaults.
  for (const char* name : {"width", "height", "scale"}) {
    DisplayOptions options;
    options.datafolder = FromUtf8(GLOAM_SOURCE_DIR "/data");
    (std::string(name) == "width"    ? options.width
     : std::string(name) == "height" ? options.height
                                     : options.scale) = 0;
    EXPECT_EXIT(
        {
          seq_at_start = GraphicsSeq;
          std::atexit(ReportWindow);
          OpenDisplay(options);
        },
        ::testing::ExitedWithCode(255),
        ::testing::StrEq(std::string("Invalid ") + name +
                         " '0' in the display options: it must be at least 1\n"));
  }
}

}  // namespace
