/*
 * Writes the test tileset, palette and configuration files, then starts the engine on them.
 * WriteTestDisplay calls the image writers and writes a configuration that names the new files.
 * OpenTestDisplay puts this together with the X server, engine start-up and the window style.
 * Directories from MakeTempDir are collected in a list and removed when the process exits.
 */
#include "tests/support/TestDisplay.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Engine.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/window/WindowControl.h"
#include "tests/support/Xvfb.h"

namespace {

// Filled by MakeTempDir and read only by RemoveMadeDirs at exit.
std::vector<std::string> made_dirs;

void RemoveMadeDirs() {
  std::error_code ignored;
  for (const std::string& dir : made_dirs) std::filesystem::remove_all(dir, ignored);
}

void MustWrite(const TPixmap& pixmap, const std::string& path) {
  // Any write failure throws, so a test never runs on a half-written tileset.
  if (!WritePNGFile(pixmap, FromUtf8(path), 6)) throw std::runtime_error("cannot write " + path);
}

constexpr uint32_t kInk = 0xFFFFFFFF;
constexpr uint32_t kPaper = 0xFF000000;

}  // namespace

std::string MakeTempDir() {
  char pattern[] = "/tmp/gloam-display-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary directory");
  // The exit handler is registered once, with the first directory.
  if (made_dirs.empty()) std::atexit(RemoveMadeDirs);
  made_dirs.push_back(pattern);
  return pattern;
}

std::string TestFilesDir(const std::string& name) {
  std::string leaf = name;
  if (leaf.empty()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) throw std::logic_error("TestFilesDir without a name outside a test");
    leaf = std::string(test->test_suite_name()) + "." + test->name();
  }
  for (char& c : leaf) {
    // Parameterised test names contain "/", which would otherwise add levels of directories.
    if (c == '/') c = '_';
  }
  // Absolute as the system sees it: on Windows that includes the drive.
  const std::filesystem::path dir =
      std::filesystem::absolute(std::filesystem::path(GLOAM_BINARY_DIR) / "test-files" / leaf);
  // These filesystem calls throw on failure, so a directory that cannot be emptied stops the test.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.generic_string();  // "/" on every system, as the engine reports paths
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool TestGlyphLit(int glyph, int x, int y, int cellw, int cellh) {
  // The order matters: the stem and bar win over the data rows.
  if (x == 0) return true;                            // stem
  if (y == 0) return x <= cellw / 2;                  // bar
  if (x == cellw - 1 && y == cellh - 1) return true;  // corner dot
  const int bit = x - 2;
  if (bit < 0 || bit > 3) return false;
  // For an 8 x 8 cell and glyph 5, row 3 lights x = 2 and x = 4 (bits 0 and 2), and row 5 stays
  // dark because the high four bits are 0.
  if (y == cellh / 2 - 1) return glyph >> bit & 1;
  if (y == cellh / 2 + 1) return glyph >> (bit + 4) & 1;
  return false;
}

void WriteTestTileset(const std::string& base, int cellw, int cellh) {
  // The glyph image is not cleared first, because the loop writes every one of its pixels.
  auto fg = TPixmap::Create(16 * cellw, 16 * cellh, FORMAT_RGB888);
  auto bg = TPixmap::Create(16 * cellw, 16 * cellh, FORMAT_RGB888);
  bg->ClearPixels(kInk);
  for (int g = 0; g < 256; ++g) {
    for (int y = 0; y < cellh; ++y) {
      for (int x = 0; x < cellw; ++x) {
        // Glyph g sits in column g % 16 and row g / 16 of the 16 x 16 sheet.
        fg->WritePixel(g % 16 * cellw + x, g / 16 * cellh + y,
                       TestGlyphLit(g, x, y, cellw, cellh) ? kInk : kPaper);
      }
    }
  }
  MustWrite(*fg, base + "_fg.png");
  MustWrite(*bg, base + "_bg.png");
}

void WritePlainPNG(const std::string& path, int width, int height, uint32_t argb) {
  auto pixmap = TPixmap::Create(width, height, FORMAT_RGB888);
  pixmap->ClearPixels(argb);
  MustWrite(*pixmap, path);
}

Rgb TestColour(int n) {
  // For n = 17: (16 + 1 * 15, 16 + 1 * 15, 200 - 3 * 20) = (31, 31, 140).
  return {16 + n % 16 * 15, 16 + n / 16 * 15, 200 - n % 7 * 20};
}

void WriteTestPallet(const std::string& path, int width, int height) {
  auto pixmap = TPixmap::Create(width, height, FORMAT_RGB888);
  for (int i = 0; i < width * height; ++i) {
    const Rgb c = TestColour(i % 256);
    // The pixel is packed as opaque ARGB.
    pixmap->WritePixel(i % width, i / width, 0xFF000000u | c.r << 16 | c.g << 8 | c.b);
  }
  MustWrite(*pixmap, path);
}

std::string WriteTestDisplay(const std::string& dir, int width, int height, int cellw, int cellh,
                             int scale, const std::string& title, const std::string& extra) {
  WriteTestTileset(dir + "/tiles", cellw, cellh);
  WriteTestPallet(dir + "/pallet.png", 16, 16);
  const std::string config = dir + "/graphics.txt";
  // The title is quoted so that spaces in it stay in one argument.
  WriteTextFile(config, "// test display\nwidth " + std::to_string(width) + "\nheight " +
                            std::to_string(height) + "\ntileset " + dir + "/tiles.png\npallet " +
                            dir + "/pallet.png\ntitle \"" + title + "\"\nscale " +
                            std::to_string(scale) + "\n" + extra);
  return config;
}

void OpenTestDisplay(int width, int height, int cellw, int cellh, int scale, int windoww,
                     int windowh) {
  EnsureDisplay();
  InitEngine();
  WindowStyle style;
  // The window is resizable only when both sizes are positive; otherwise the sizes stay 0.
  style.resizable = windoww > 0 && windowh > 0;
  style.width = windoww;
  style.height = windowh;
  SetWindowStyle(style);
  OpenDisplay(FromUtf8(WriteTestDisplay(MakeTempDir(), width, height, cellw, cellh, scale)),
              u"?USE_DEFAULT");
  // The style is reset after opening, so displays opened later get the default style.
  SetWindowStyle({});
}
