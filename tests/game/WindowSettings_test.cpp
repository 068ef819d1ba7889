/*
 * Checks that FormatWindowSettings and ParseWindowSettings round-trip. It also checks that the
 * parser accepts harmless layout variations, and that any malformed text gives back a
 * default-constructed WindowSettings. Finally, UseRememberedWindow turns the settings file beside
 * the progress file into the current window style. That last test must call SetProgressPath first,
 * because WindowSettingsPath is checked to follow the directory of the progress file.
 */
#include "game/WindowSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "game/ProgressPath.h"
#include "platform/window/WindowControl.h"
#include "tests/support/TestDisplay.h"

// gtest picks up this overload to print a mismatching value as "{fullscreen 1, 1152 x 960}"
// instead of raw bytes.
void PrintTo(const WindowSettings& s, std::ostream* os) {
  *os << "{fullscreen " << s.fullscreen << ", " << s.width << " x " << s.height << "}";
}

namespace {

TEST(WindowSettings, FormattedSettingsReadBackTheSame) {
  // 32768 x 1 round-trips, while "window 40000 600" is rejected further down, so the size limit
  // lies between those two values.
  const WindowSettings cases[] = {
      {false, 0, 0}, {true, 0, 0}, {false, 1152, 960}, {true, 700, 1300}, {false, 32768, 1}};
  for (const WindowSettings& s : cases) {
    EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(s)), s) << FormatWindowSettings(s);
  }
  // Pins the exact layout: one key per line, fullscreen written as 0 or 1, each line ended by
  // "\n".
  EXPECT_EQ(FormatWindowSettings({true, 1152, 960}), "fullscreen 1\nwindow 1152 960\n");
}

TEST(WindowSettings, WellFormedVariantsAreRead) {
  struct Case {
    const char* name;
    std::string text;
    WindowSettings expected;
  };
  // The parser skips blank lines, trims spaces and tabs, accepts "\r\n" and a missing final
  // newline, and leaves any absent key at its default; empty text gives {}.
  const Case cases[] = {
      {"Empty", "", {}},
      {"OnlyTheWindow", "window 800 600\n", {false, 800, 600}},
      {"NoLastLineEnd", "fullscreen 1\nwindow 800 600", {true, 800, 600}},
      {"WindowsLineEnds", "fullscreen 1\r\nwindow 800 600\r\n", {true, 800, 600}},
      {"BlankLinesAndSpaces", "\n  fullscreen   0 \n\nwindow\t640 480\n", {false, 640, 480}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWindowSettings(c.text), c.expected) << c.name;
}

TEST(WindowSettings, DamagedFilesGiveTheDefaults) {
  // One bad line discards the whole file, not just that key. "UnknownKey" still has valid
  // fullscreen and window lines, yet the expected result is {}.
  const std::pair<const char*, std::string> cases[] = {
      {"UnknownKey", "fullscreen 1\nwindow 800 600\nvsync 1\n"},
      {"FullScreenNotABit", "fullscreen 2\nwindow 800 600\n"},
      {"FullScreenWord", "fullscreen yes\n"},
      {"FullScreenMissing", "fullscreen\n"},
      {"SizeMissing", "fullscreen 1\nwindow 800\n"},
      {"SizeZero", "fullscreen 1\nwindow 0 600\n"},
      {"SizeNegative", "window 800 -600\n"},
      {"SizeTooLarge", "window 40000 600\n"},
      {"SizeNotANumber", "window wide 600\n"},
      {"SizeOverflowing", "window 99999999999999999999 600\n"},
      {"TrailingWords", "fullscreen 1\nwindow 800 600 maximised\n"},
      {"FractionalSize", "window 800.5 600\n"},
      {"TrailingFraction", "window 800 600.5\n"},
      {"TrailingCharacters", "fullscreen 1x\n"},
      {"BinaryBytes", std::string("\x00\xff\x13window 800 600\n", 18)},
      {"ProgressFileBytes", std::string(128, '+')},
  };
  // The length 18 is passed explicitly for "BinaryBytes" because its literal begins with a NUL,
  // where the const char* constructor would stop; that is 3 bytes plus the 15 of "window 800
  // 600\n".
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(ParseWindowSettings(text), WindowSettings{}) << name;
  }
}

// The settings file beside the progress file becomes the style of the window about to open; a
// damaged or missing one leaves a plain resizable window.
TEST(WindowSettings, RememberedWindowBecomesTheWindowStyle) {
  const std::string dir = MakeTempDir();
  SetProgressPath(FromUtf8(dir + "/save.dat"));
  EXPECT_EQ(WindowSettingsPath(), FromUtf8(dir + "/settings.txt"));
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    bool fullscreen;
    int width, height;
  } cases[] = {
      {"Remembered", "fullscreen 1\nwindow 900 700\n", true, 900, 700},
      {"Damaged", "fullscreen 1\nwindow 900\n", false, 0, 0},
      {"Missing", nullptr, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Removing the file first keeps the "Missing" case from seeing the file an earlier case wrote.
    // The result of std::remove is ignored because the file may already be absent.
    std::remove((dir + "/settings.txt").c_str());
    if (c.file) WriteTextFile(dir + "/settings.txt", c.file);
    // Resetting the style means a fullscreen or size left by the previous case cannot make this
    // case pass. Every case, including "Missing", expects a resizable window.
    SetWindowStyle({});
    UseRememberedWindow();
    const WindowStyle& style = CurrentWindowStyle();
    EXPECT_TRUE(style.resizable) << c.name;
    EXPECT_EQ(style.fullscreen, c.fullscreen) << c.name;
    EXPECT_EQ(style.width, c.width) << c.name;
    EXPECT_EQ(style.height, c.height) << c.name;
  }
  // Leaves the window style cleared for later tests.
  SetWindowStyle({});
}

}  // namespace
