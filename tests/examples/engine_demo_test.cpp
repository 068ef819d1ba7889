// The engine demo end to end: the real program runs as a child under this test's own Xvfb, is
// driven by real X input (xdotool), and every screen is checked on the window's pixels, decoded
// into cells with the shipped tileset and palette. The files it saves are read back here. Its
// window resized larger shows the grid letterboxed, and its tools answer there as well.
// Set GLOAM_DEMO_SHOTS to a directory to keep a PNG of every screen checked.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/grid/tilemap.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/WindowCapture.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"
#include "tests/support/XvfbServer.h"

extern char** environ;

namespace {

const std::string kBin = std::string(GLOAM_BINARY_DIR) + "/bin/";
const std::string kData = std::string(GLOAM_SOURCE_DIR) + "/data/";
constexpr char kTitle[] = "Gloamreach engine demo";
constexpr int kScale = 2, kCellW = 6, kCellH = 12;  // data/graphics.txt
constexpr int kColumns = 96, kRows = 40;
constexpr int kWait = 8000;  // ms for the window to show an answer

// The demo as a child process; killed by its pid if it is still running at the end.
class Child {
 public:
  explicit Child(const std::string& path) {
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // The exit status once the child ended within `timeout_ms`, else -1.
  int WaitForExit(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

class EngineDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPrivateXvfbScreen("2560x1600x24");  // room for a window larger than the grid at scale 3
    EnsureDisplay();
    std::remove((kBin + "demo_screen.map").c_str());
    std::remove((kBin + "demo_screen.png").c_str());
    Place(0, 0, kScale);
    ASSERT_EQ(decoder_->CellWidth(), kCellW);
    ASSERT_EQ(decoder_->CellHeight(), kCellH);
  }

  // Where the grid is expected in the window: its top-left pixel and scale.
  void Place(int x, int y, int scale) {
    originx_ = x;
    originy_ = y;
    decoder_ = std::make_unique<CellDecoder>(CellDecoder::FromFiles(
        FromUtf8(kData + "image/curses.png"), FromUtf8(kData + "image/pallet.png"), scale));
  }

  // The window's text, one line per cell row, read at the expected placement; empty when the
  // window does not hold the grid there.
  std::string ScreenText() {
    std::shared_ptr<TPixmap> shot = CaptureWindow(window_);
    const int scale = decoder_->Scale();
    if (!shot || originx_ + kColumns * kCellW * scale > shot->width ||
        originy_ + kRows * kCellH * scale > shot->height) {
      return "";
    }
    last_shot_ = shot;
    return decoder_->Text(decoder_->Decode(*shot, originx_, originy_, kColumns, kRows));
  }
  // Waits until the window shows `text`.
  bool Shows(const std::string& text) {
    std::string seen;
    const bool found = WaitUntil(
        [&] {
          seen = ScreenText();
          return seen.find(text) != std::string::npos;
        },
        kWait);
    if (!found) ADD_FAILURE() << "the window does not show \"" << text << "\":\n" << seen;
    return found;
  }
  // Keeps the last capture when GLOAM_DEMO_SHOTS names a directory.
  void KeepShot(const std::string& name) {
    const char* dir = std::getenv("GLOAM_DEMO_SHOTS");
    if (dir && last_shot_) WritePNGFile(*last_shot_, FromUtf8(std::string(dir) + "/" + name), 6);
  }
  // Clicks the middle of a grid cell. The button is held for a few frames: the demo looks at
  // the buttons once a frame, and a click counts only when one look saw the button held.
  void ClickCell(int x, int y) {
    const int scale = decoder_->Scale();
    ASSERT_TRUE(XMovePointer(window_, originx_ + (x * kCellW + kCellW / 2) * scale,
                             originy_ + (y * kCellH + kCellH / 2) * scale));
    ASSERT_TRUE(XButtonDown(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(XButtonUp(1));
  }
  // Moves to the next screen and waits for its title bar.
  void Next(const std::string& title) {
    ASSERT_TRUE(XKeyPress("Right"));
    ASSERT_TRUE(Shows(title));
  }
  void Previous(const std::string& title) {
    ASSERT_TRUE(XKeyPress("Left"));
    ASSERT_TRUE(Shows(title));
  }

  std::unique_ptr<CellDecoder> decoder_;
  int originx_ = 0, originy_ = 0;
  XWindow window_ = 0;
  std::shared_ptr<TPixmap> last_shot_;
};

TEST_F(EngineDemo, EveryScreenShowsItsToolAndAnswers) {
  Child demo(kBin + "engine_demo");
  ASSERT_TRUE(demo.started());
  std::vector<XWindow> found = XFindWindowsByTitle(kTitle, 15000);
  ASSERT_EQ(found.size(), 1u);
  window_ = found[0];
  ASSERT_TRUE(XFocusWindow(window_));
  ASSERT_TRUE(Shows("Engine demo (1/10)"));
  EXPECT_TRUE(Shows("10. PNG export: ExportPNG"));
  KeepShot("01_contents.png");

  Next("Flood fill (2/10)");
  EXPECT_TRUE(Shows("seed 1,1"));
  KeepShot("02_floodfill.png");
  ClickCell(4 + 13, 5 + 2);  // a dot of the maze's right-hand room
  EXPECT_TRUE(Shows("seed 13,2"));
  KeepShot("02_floodfill_seed.png");

  Next("Copying cells (3/10)");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("00123456789"));  // the strip moved one cell right, its first cell stays
  KeepShot("03_copy.png");

  Next("Glyph and colour tables (4/10)");
  EXPECT_TRUE(Shows("InsertCharTable"));
  KeepShot("04_tables.png");

  Next("Particles (5/10)");
  EXPECT_TRUE(Shows("Particles alive:"));
  KeepShot("05_particles.png");

  Next("Scan lines (6/10)");
  KeepShot("06_scanlines.png");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("Scan lines: off"));

  Next("Check box and pop-up (7/10)");
  EXPECT_TRUE(Shows("The box is ticked."));
  // The keyboard alone: the check box names itself, so Tab reaches it and Enter clicks it.
  ASSERT_TRUE(XKeyPress("Tab"));
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("The box is not ticked."));
  KeepShot("07_focus.png");
  ClickCell(4 + 2, 3 + 4);                   // the check box: window (4, 3), box (2, 4) inside it
  EXPECT_TRUE(Shows("The box is ticked."));  // and the click hid the focus: Enter is the demo's
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("Do you like what"));
  KeepShot("07_popup.png");
  ASSERT_TRUE(XKeyPress("Right"));  // inside the pop-up: moves the choice to "No"
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("You answered No (PopupYesNo returned 1)."));
  KeepShot("07_answered.png");

  Next("Line input (8/10)");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("What is your name?"));
  ASSERT_TRUE(XTypeText("Ada L"));  // the blank is not taken
  EXPECT_TRUE(Shows("What is your name? AdaL"));
  KeepShot("08_prompt.png");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("Hello, AdaL!"));
  KeepShot("08_answered.png");

  Next("Cell-map files (9/10)");
  ASSERT_TRUE(XKeyPress("s"));
  EXPECT_TRUE(Shows("Save returned 1: 96 x 40 cells"));
  std::shared_ptr<tilemap> saved = tilemap::Read(FromUtf8(kBin + "demo_screen.map"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->tmapw, 96);
  EXPECT_EQ(saved->tmaph, 40);
  int ch = 0, fg = 0, bg = 0;
  saved->GrabTileInt(2, 0, ch, fg, bg);  // the first letter of the title
  EXPECT_EQ(ch, 'C');
  ASSERT_TRUE(XKeyPress("n"));
  ASSERT_TRUE(XKeyPress("r"));
  EXPECT_TRUE(Shows("Read back 96 x 40 cells, checksum " + std::to_string(saved->GetChecksum())));
  KeepShot("09_cellmap.png");

  Next("PNG export (10/10)");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("ExportPNG wrote 576 x 480 pixels"));
  KeepShot("10_export.png");
  std::shared_ptr<TPixmap> picture = LoadPixmap(FromUtf8(kBin + "demo_screen.png"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 96 * kCellW);
  EXPECT_EQ(picture->height, 40 * kCellH);

  Next("Engine demo (1/10)");  // round to the first screen and back
  ASSERT_TRUE(XKeyPress("Left"));
  EXPECT_TRUE(Shows("PNG export (10/10)"));
  ASSERT_TRUE(XKeyPress("Escape"));
  EXPECT_EQ(demo.WaitForExit(10000), 0);
}

// Resized to 1900 x 1500, the window shows the grid at scale 3 (1728 x 1440) in its middle, and
// the line-input prompt, a check box and the pop-up answer there.
TEST_F(EngineDemo, LetterboxedWindowShowsTheGridScaledUpAndTakesInputThere) {
  Child demo(kBin + "engine_demo");
  ASSERT_TRUE(demo.started());
  std::vector<XWindow> found = XFindWindowsByTitle(kTitle, 15000);
  ASSERT_EQ(found.size(), 1u);
  window_ = found[0];
  ASSERT_TRUE(XFocusWindow(window_));
  ASSERT_TRUE(Shows("Engine demo (1/10)"));
  ASSERT_TRUE(XMoveResizeClient(window_, 0, 0, 1900, 1500));
  Place(86, 30, 3);
  ASSERT_TRUE(Shows("Engine demo (1/10)"));
  ASSERT_TRUE(last_shot_);
  EXPECT_EQ(last_shot_->width, 1900);
  EXPECT_EQ(last_shot_->height, 1500);
  KeepShot("letterboxed_contents.png");

  // Backwards, round past the first screen.
  Previous("PNG export (10/10)");
  Previous("Cell-map files (9/10)");
  Previous("Line input (8/10)");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("What is your name?"));
  ASSERT_TRUE(XTypeText("Grace"));
  EXPECT_TRUE(Shows("What is your name? Grace"));
  KeepShot("letterboxed_prompt.png");
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("Hello, Grace!"));

  Previous("Check box and pop-up (7/10)");
  EXPECT_TRUE(Shows("The box is ticked."));
  ClickCell(4 + 2, 3 + 4);
  EXPECT_TRUE(Shows("The box is not ticked."));
  ClickCell(4 + 2, 3 + 4);
  EXPECT_TRUE(Shows("The box is ticked."));
  KeepShot("letterboxed_checkbox.png");
  // The pop-up's own frame loop: "No" is clicked, in the middle row of its option (box
  // columns 19 and 20, row 6, the box 38 x 8 cells in the middle of the grid).
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_TRUE(Shows("Do you like what"));
  ClickCell(kColumns / 2 - 19 + 19, kRows / 2 - 4 + 6);
  EXPECT_TRUE(Shows("You answered No (PopupYesNo returned 1)."));
  ASSERT_TRUE(XKeyPress("Escape"));
  EXPECT_EQ(demo.WaitForExit(10000), 0);
}

}  // namespace
