// The painter in a real terminal emulator (a private tmux server): a stroke of the brush by
// mouse reports, saved under a name pasted into the line-input prompt, and the file opened by a
// new painter shows the same cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/Tmux.h"

namespace {

namespace fs = std::filesystem;

// The painter in `dir` (its data folder's recovery file there too) in a 96 x 40 terminal. Its
// exit status goes to "status"; the pane's shell then waits, so its modes stay readable.
std::string PainterCommand(const TempDir& dir, const std::string& file = "") {
  return "cd " + ShellQuote(dir.dir()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
         "XDG_DATA_HOME=" + ShellQuote(dir.Native("home")) + " TERM=xterm-256color " +
         ShellQuote(GLOAM_BINARY_DIR "/bin/gloamreach-paint") + " --terminal" +
         (file.empty() ? "" : " " + ShellQuote(file)) + " 2>" + ShellQuote(dir.Native("err")) +
         "; echo $? >" + ShellQuote(dir.Native("status")) + "; exec sleep 600";
}

// The first rows of the canvas view (left of the panel, below the title row).
std::string CanvasRows(const std::string& screen) {
  std::istringstream lines(screen);
  std::string line, rows;
  std::getline(lines, line);  // the title row names the file
  for (int row = 0; row < 6 && std::getline(lines, line); ++row) {
    rows += line.substr(0, line.find("║")) + "\n";
  }
  return rows;
}

TEST(TerminalPainter, DrawsSavesAndReopensAFile) {
  TempDir dir;
  ASSERT_TRUE(dir.Make("terminalpaint"));
  const std::string file = dir.Native("stroke.vxtm");  // characters the prompt takes
  std::string drawn;
  {
    Tmux tmux(PainterCommand(dir), 96, 40);
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitForText("B Brush")) << tmux.LastScreen() << dir.Bytes("err");
    // The brush (the first tool, ink glyph 219) dragged along row 3 from column 2 to 9.
    std::string stroke = "\x1b[<0;3;4M";
    for (int x = 4; x <= 10; ++x) stroke += "\x1b[<32;" + std::to_string(x) + ";4M";
    tmux.SendBytes(stroke + "\x1b[<0;10;4m");
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
      return s.find("\n  ████████ ") != std::string::npos;
    })) << tmux.LastScreen();
    drawn = CanvasRows(tmux.LastScreen());

    tmux.SendKeys("C-s");
    ASSERT_TRUE(tmux.WaitForText("Save as")) << tmux.LastScreen();
    // The name pasted (bracketed paste), then Enter.
    tmux.SendBytes("\x1b[200~" + file + "\x1b[201~");
    ASSERT_TRUE(tmux.WaitForText(file)) << tmux.LastScreen();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForText("Saved " + file)) << tmux.LastScreen();
    tmux.SendKeys("Escape");  // nothing unsaved: the painter ends at once
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return !dir.Bytes("status").empty(); }))
        << tmux.LastScreen();
    EXPECT_EQ(dir.Bytes("status"), "0\n");
    EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
  }
  ASSERT_TRUE(fs::exists(file));

  Tmux again(PainterCommand(dir, file), 96, 40);
  ASSERT_TRUE(again.WaitForText("stroke.vxtm")) << again.LastScreen() << dir.Bytes("err");
  ASSERT_TRUE(again.WaitFor([&](const std::string& s) { return CanvasRows(s) == drawn; }))
      << again.LastScreen();
}

}  // namespace
