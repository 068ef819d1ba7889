// The game in a real terminal on a real X display: xterm under the test's Xvfb runs the game
// with --terminal (a display is there, the flag chooses the terminal), and the picture of xterm's
// window shows the first screen's colours as the palette gives them in 24-bit colour. With
// GLOAM_SCREENSHOT_DIR set the picture is kept there as terminal-first-screen.png.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/pixmap/TPixmap.h"
#include "tests/game/GameProcess.h"
#include "tests/support/Tmux.h"

namespace {

// How many pixels of `picture` are exactly `rgb`.
int PixelsOf(const TPixmap& picture, uint32_t rgb) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) count += (picture.ReadPixel(x, y) & 0xFFFFFF) == rgb;
  }
  return count;
}

uint32_t PaletteColour(const TPixmap& palette, int n) {
  return palette.ReadPixel(n % palette.width, n / palette.width) & 0xFFFFFF;
}

TEST(GameInXterm, TheFirstScreenInTheTerminalsColours) {
  ASSERT_FALSE(EnsureDisplay().empty());
  const std::filesystem::path dir = gamerun::MakeGameDirectory();
  const std::shared_ptr<TPixmap> palette =
      LoadPixmap(FromUtf8(GLOAM_SOURCE_DIR "/data/image/pallet.png"));
  ASSERT_TRUE(palette);
  const std::string game = "COLORTERM=truecolor TERM=xterm-256color exec " +
                           ShellQuote((dir / "gloamreach").string()) + " --terminal";
  const pid_t xterm = fork();
  if (xterm == 0) {
    execlp("xterm", "xterm", "-fa", "DejaVu Sans Mono", "-fs", "8", "-geometry", "96x40+0+0", "-bg",
           "black", "-fg", "white", "-bw", "0", "-b", "0", "-e", "sh", "-c", game.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(xterm, 0);
  // However the test ends, xterm ends, and hangs up on the game, which ends with it.
  struct EndXterm {
    pid_t pid;
    ~EndXterm() {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  } end_xterm{xterm};
  std::shared_ptr<TPixmap> picture;
  const std::vector<XWindow> windows = XFindWindowsByPid(xterm, gamerun::kTimeoutMs);
  ASSERT_FALSE(windows.empty()) << "no xterm window";
  // "Found: 4 / 128" in colour 14 and "Combine" in colour 46, drawn by xterm: pixels in exactly
  // those colours at the heart of the letters (their edges are blended with the ground).
  const bool shown = WaitUntil(
      [&] {
        for (XWindow window : windows) {
          picture = CaptureWindow(window);
          if (picture && PixelsOf(*picture, PaletteColour(*palette, 14)) > 5 &&
              PixelsOf(*picture, PaletteColour(*palette, 46)) > 5)
            return true;
        }
        return false;
      },
      gamerun::kTimeoutMs);
  EXPECT_TRUE(shown) << "pixels of colour 14: "
                     << (picture ? PixelsOf(*picture, PaletteColour(*palette, 14)) : -1)
                     << ", of colour 46: "
                     << (picture ? PixelsOf(*picture, PaletteColour(*palette, 46)) : -1);
  if (const char* keep = std::getenv("GLOAM_SCREENSHOT_DIR"); keep && *keep && picture) {
    const std::string file = std::string(keep) + "/terminal-first-screen.png";
    EXPECT_EQ(WritePNGFile(*picture, FromUtf8(file), 9), 1) << file;
  }
}

}  // namespace
