// TestDisplay: a small tileset, palette and display configuration written by a test, so the
// engine's real start-up (InitEngine, OpenDisplay) can run on files whose every pixel the test
// knows.
//
// Glyph g is an asymmetric "F": a stem down column 0, a bar along row 0 up to the middle, a dot
// in the bottom-right corner (so glyphs touch all four cell borders), and the 8 bits of g as
// pixels in rows cellh/2 - 1 and cellh/2 + 1, so every glyph differs and none is blank. Ink is
// white on black (transparent once loaded). The background image is white in every cell.
// Colour n of the test palette is (16 + n % 16 * 15, 16 + n / 16 * 15, 200 - n % 7 * 20): never
// black, and distinct for all 256 numbers.
#pragma once

#include <string>

#include "platform/core/String.h"
#include "tests/support/ScreenPixels.h"

// A fresh empty directory under /tmp, removed when the process exits.
std::string MakeTempDir();
// An emptied directory under the build tree named after `name`, or after the running test when
// `name` is empty. Death tests re-run in a new process (threadsafe style) find the same path, so
// a message naming a file can be compared in the parent. Left in place at exit.
std::string TestFilesDir(const std::string& name = "");
void WriteTextFile(const std::string& path, const std::string& text);

bool TestGlyphLit(int glyph, int x, int y, int cellw, int cellh);
// Writes base + "_fg.png" and base + "_bg.png": 16 x 16 cells of cellw x cellh.
void WriteTestTileset(const std::string& base, int cellw, int cellh);
// A picture of the given size, all pixels white (or `argb`), e.g. for size edge cases.
void WritePlainPNG(const std::string& path, int width, int height, uint32_t argb = 0xFFFFFFFF);

Rgb TestColour(int n);
// width x height pixels holding colours 0, 1, 2 ... row by row (past 255 the numbering wraps).
void WriteTestPallet(const std::string& path, int width, int height);

// Writes tiles_fg.png, tiles_bg.png, pallet.png (16 x 16) and graphics.txt into `dir` and
// returns the configuration's path. `extra` lines are appended to the configuration.
std::string WriteTestDisplay(const std::string& dir, int width, int height, int cellw, int cellh,
                             int scale, const std::string& title = "Test grid",
                             const std::string& extra = "");
// Starts the engine in this process on such a display in a fresh directory, in the private X
// server (EnsureDisplay, InitEngine, then OpenDisplay of the configuration). Given a window size,
// the window opens resizable at that size instead, and the display places the grid in it.
void OpenTestDisplay(int width, int height, int cellw, int cellh, int scale, int windoww = 0,
                     int windowh = 0);
