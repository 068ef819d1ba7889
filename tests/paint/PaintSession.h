// PaintSession: the painter as a child process under the test's own Xvfb, driven by real X
// input (xdotool) and read back from its window's pixels, decoded into cells with the shipped
// tileset and palette. Each session runs in a folder of its own, which is also its data home
// (XDG_DATA_HOME), so files named at the prompt and the recovery file land there.
// Set GLOAM_PAINT_SHOTS to a folder to keep a PNG of the window at every Keep().
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/grid/tilemap.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowCapture.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

extern char** environ;

namespace paint_test {

inline const std::string kPainter = std::string(GLOAM_BINARY_DIR) + "/bin/gloamreach-paint";
inline const std::string kData = std::string(GLOAM_SOURCE_DIR) + "/data/";
constexpr int kColumns = 96, kRows = 40, kCellW = 6, kCellH = 12, kScale = 2;
constexpr int kViewX = 0, kViewY = 1;  // the canvas's cell (0, 0) on the screen at zoom 1
constexpr int kWait = 8000;

class PaintSession {
 public:
  explicit PaintSession(const TempDir& dir) : dir_(dir) {}
  ~PaintSession() { Kill(); }

  // Starts the painter with `args` and `extra` environment ("NAME=value"), and waits for its
  // window to show `first` (the panel's title, unless a pop-up comes first).
  bool Start(const std::vector<std::string>& args = {}, const std::vector<std::string>& extra = {},
             const std::string& first = "Gloamreach paint") {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("XDG_DATA_HOME=" + dir_.dir());
    for (const std::string& setting : extra) {  // a name given again replaces the inherited one
      const std::string name = setting.substr(0, setting.find('=') + 1);
      std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
      env.push_back(setting);
    }
    std::vector<char*> envp, argv{const_cast<char*>(kPainter.c_str())};
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = args;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.dir().c_str());
    const int failed =
        posix_spawn(&pid_, kPainter.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    const std::vector<XWindow> found = XFindWindowsByPid(pid_, 15000);
    if (found.size() != 1) return false;
    window_ = found[0];
    if (!XFocusWindow(window_)) return false;
    decoder_ = std::make_unique<CellDecoder>(CellDecoder::FromFiles(
        FromUtf8(kData + "image/curses.png"), FromUtf8(kData + "image/pallet.png"), kScale));
    return Shows(first);
  }

  // Ends the process at once, as a crash or kill -9 would.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The exit status once the painter ended by itself within `timeout_ms`, else -1.
  int WaitForExit(int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // The screen grid decoded from the window; empty when it cannot be read.
  DecodedGrid Cells() {
    last_ = CaptureWindow(window_);
    if (!last_ || last_->width < kColumns * kCellW * kScale) return {};
    return decoder_->Decode(*last_, 0, 0, kColumns, kRows);
  }
  std::string Text() {
    const DecodedGrid grid = Cells();
    return grid.cells.empty() ? "" : decoder_->Text(grid);
  }
  // Waits until the window shows `text` somewhere.
  bool Shows(const std::string& text, int timeout_ms = kWait) {
    std::string seen;
    const bool found = WaitUntil(
        [&] {
          seen = Text();
          return seen.find(text) != std::string::npos;
        },
        timeout_ms);
    if (!found) ADD_FAILURE() << "the painter does not show \"" << text << "\":\n" << seen;
    return found;
  }
  // Keeps the last picture as `name` in GLOAM_PAINT_SHOTS, when that is set.
  void Keep(const std::string& name) {
    const char* dir = std::getenv("GLOAM_PAINT_SHOTS");
    Cells();
    if (dir && last_) WritePNGFile(*last_, FromUtf8(std::string(dir) + "/" + name), 9);
  }

  // The pointer to the middle of screen cell (x, y).
  void MoveTo(int x, int y) {
    ASSERT_TRUE(XMovePointer(window_, (x * kCellW + kCellW / 2) * kScale,
                             (y * kCellH + kCellH / 2) * kScale));
    Settle();
  }
  // Presses and releases X button 1 (left), 2 (middle) or 3 (right) over screen cell (x, y).
  // The button is held over a few frames: the painter looks at the buttons once a frame.
  void Click(int x, int y, int button = 1) {
    MoveTo(x, y);
    ASSERT_TRUE(XButtonDown(button));
    Settle();
    ASSERT_TRUE(XButtonUp(button));
    Settle();
  }
  // Drags with the left button from one screen cell to another, through the cells between.
  void Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    ASSERT_TRUE(XButtonDown(1));
    Settle();
    const int steps = 4;
    for (int s = 1; s <= steps; ++s) MoveTo(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps);
    ASSERT_TRUE(XButtonUp(1));
    Settle();
  }
  // Canvas cells at zoom 1 without scrolling.
  void ClickCanvas(int x, int y, int button = 1) { Click(kViewX + x, kViewY + y, button); }
  void DragCanvas(int x0, int y0, int x1, int y1) {
    Drag(kViewX + x0, kViewY + y0, kViewX + x1, kViewY + y1);
  }
  void Keys(const std::string& keys) {
    ASSERT_TRUE(XKeyPress(keys));
    Settle();
  }
  void Type(const std::string& text) {
    ASSERT_TRUE(XTypeText(text));
    Settle();
  }
  // Answers the line-input prompt that `key` opens with `name` and Enter.
  void Prompt(const std::string& key, const std::string& prompt, const std::string& name) {
    Keys(key);
    ASSERT_TRUE(Shows(prompt));
    Type(name);
    ASSERT_TRUE(Shows(prompt + " " + name));
    Keys("Return");
  }
  // Exports the canvas to `name` in the session's folder (Ctrl+E) and reads it back.
  std::shared_ptr<tilemap> Export(const std::string& name) {
    std::remove(Path(name).c_str());
    Prompt("ctrl+e", "Export to (.png, .xp, .txt, .vxtr, .vxtm):", name);
    if (!Shows("Exported to " + name)) return nullptr;
    return tilemap::Read(FromUtf8(Path(name)));
  }

  std::string Path(const std::string& name) const { return dir_.Native(name); }
  XWindow Window() const { return window_; }
  int Pid() const { return pid_; }

 private:
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(120)); }

  const TempDir& dir_;  // made before Start
  pid_t pid_ = -1;
  XWindow window_ = 0;
  std::unique_ptr<CellDecoder> decoder_;
  std::shared_ptr<TPixmap> last_;
};

// A picture of a canvas region: rows of characters, '.' for a blank cell and '#' for a cell of
// the ink, any other character for that glyph in the ink's colours.
inline std::string Picture(const tilemap& grid, int x0, int y0, int w, int h, int inkfg = 0,
                           int inkbg = 7) {
  std::string out;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      int ch = 0, fg = 0, bg = 0;
      grid.GrabTileInt(x, y, ch, fg, bg);
      if (ch == 0 && fg == 0 && bg == 7)
        out += '.';
      else if (ch == 219 && fg == inkfg && bg == inkbg)
        out += '#';
      else if (fg == inkfg && bg == inkbg && ch >= 32 && ch < 127)
        out += static_cast<char>(ch);
      else
        out += '?';
    }
    out += '\n';
  }
  return out;
}

// The same picture read from the screen: the canvas's cells at the view's top-left as the painter
// shows them at zoom 1. A glyph with no lit pixel (a blank, a space) on background 7 is '.', a
// cell all of colour 0 (the ink's full block) is '#', a letter in the ink's colours itself.
inline std::string ScreenPicture(const DecodedGrid& screen, int w, int h) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const DecodedCell& c = screen.At(kViewX + x, kViewY + y);
      if (c.fg == -1 && c.bg == 7)
        out += '.';
      else if ((c.fg == -1 && c.bg == 0) || (c.glyph == 219 && c.fg == 0))
        out += '#';
      else if (c.fg == 0 && c.bg == 7 && c.glyph > 32 && c.glyph < 127)
        out += static_cast<char>(c.glyph);
      else
        out += '?';
    }
    out += '\n';
  }
  return out;
}

}  // namespace paint_test
