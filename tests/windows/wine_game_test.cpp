// The Windows game as a player meets it, run under Wine: the packaged gloamreach.exe in a folder
// whose name is not ASCII, on the test's Xvfb, driven by real X input and read back as cells.
// Needs GLOAM_WINE_GAME, the unpacked package folder (scripts/windows/test.sh sets it, with
// WINEPREFIX); without it the tests are skipped.
//
// No window manager runs: Wine gives the game's window no frame then, and X requests from the
// test (xdotool windowsize) resize it as a window manager would; Wine passes the new size on to
// the game as Windows does. Wine must not be running on another X server when the tests start
// (scripts/windows/test.sh waits for it to end): its desktop would keep that screen's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"
#include "tests/support/XvfbServer.h"
#include "tests/windows/WinePackage.h"

namespace {

using namespace gamerun;

// Wine starts more slowly than the native game, the more so on a busy machine.
constexpr int kStartMs = 60000;
// A window resized or put full screen: Wine and the game follow within a few frames.
constexpr int kResizeMs = 20000;

// The test's screen: room for the grid (576 x 480 pixels at scale 1) at scale 3.
constexpr int kScreenWidth = 1920, kScreenHeight = 1600;

// A window's client size and where the grid stands in it: its scale and top-left pixel.
struct Placed {
  int width, height;
  int scale, x, y;
};
// The largest whole scale that fits, centred.
constexpr Placed kWide{1800, 1500, 3, 36, 30};
constexpr Placed kNarrow{1000, 1400, 1, 212, 460};
constexpr Placed kFullScreen{kScreenWidth, kScreenHeight, 3, 96, 80};

// Every pixel of the picture outside the grid's place is black.
bool BlackAround(const TPixmap& picture, const Placed& placed) {
  const int right = placed.x + kColumns * 6 * placed.scale;
  const int bottom = placed.y + kRows * 12 * placed.scale;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool inside = x >= placed.x && x < right && y >= placed.y && y < bottom;
      if (!inside && (picture.ReadPixel(x, y) & 0xFFFFFF) != 0) return false;
    }
  }
  return true;
}

// Captures the game's window until it has the placement's size, black around the grid, and
// the grid read at the placement `shows` what is wanted; the last grid read goes to `last`.
bool WaitForPlaced(const GameProcess& game, const Placed& placed,
                   const std::function<bool(const DecodedGrid&)>& shows, DecodedGrid& last) {
  return WaitUntil(
      [&] {
        const std::shared_ptr<TPixmap> picture = game.Picture();
        if (!picture || picture->width != placed.width || picture->height != placed.height)
          return false;
        last = GameDecoder(placed.scale).Decode(*picture, placed.x, placed.y, kColumns, kRows);
        return BlackAround(*picture, placed) && shows(last);
      },
      kResizeMs);
}

bool ShowsCategories(const DecodedGrid& grid) {
  return GameProcess::Text(grid, 1, 4, 19) == "Click on a category" &&
         GameProcess::Text(grid, kFooterRow, 4, 14) == "Found: 4 / 128";
}
bool ShowsACategory(const DecodedGrid& grid) {
  return GameProcess::Text(grid, 2, 4, 16) == "switch selection";
}

// A left click on a pixel of the window's client area, held over several frames.
bool ClickPixel(XWindow window, int x, int y) {
  if (!XMovePointer(window, x, y)) return false;
  GameProcess::Pause(60);
  if (!XButtonDown(1)) return false;
  GameProcess::Pause(250);
  const bool up = XButtonUp(1);
  GameProcess::Pause(60);
  return up;
}
bool ClickPlacedCell(XWindow window, const Placed& placed, int column, int row) {
  const int cellw = 6 * placed.scale, cellh = 12 * placed.scale;
  return ClickPixel(window, placed.x + column * cellw + cellw / 2,
                    placed.y + row * cellh + cellh / 2);
}

// The categories screen at the placement; a click on Energy there opens it, Space goes back.
void ExpectPlacedAndPlayable(GameProcess& game, const Placed& placed) {
  SCOPED_TRACE(testing::Message() << placed.width << " x " << placed.height);
  DecodedGrid grid;
  ASSERT_TRUE(WaitForPlaced(game, placed, ShowsCategories, grid)) << GameDecoder(1).Text(grid);
  ExpectStartingCategories(grid);
  ASSERT_TRUE(ClickPlacedCell(game.Window(), placed, EntryColumn(0), EntryRow(0)));
  ASSERT_TRUE(WaitForPlaced(game, placed, ShowsACategory, grid)) << GameDecoder(1).Text(grid);
  ASSERT_TRUE(game.Press("space"));
  ASSERT_TRUE(WaitForPlaced(game, placed, ShowsCategories, grid)) << GameDecoder(1).Text(grid);
}

// Moves the window to (40, 40), where every size tested here lies on the screen (a window
// partly off it cannot be captured), and gives it the client size.
bool ResizeWindow(XWindow window, int width, int height) {
  const std::string id = std::to_string(window);
  return RunXdotool({"windowmove", id, "40", "40"}).status == 0 &&
         RunXdotool({"windowsize", id, std::to_string(width), std::to_string(height)}).status == 0;
}

class WineGame : public ::testing::Test {
 protected:
  void SetUp() override {
    package_ = WinePackage();
    if (package_.empty()) GTEST_SKIP() << "GLOAM_WINE_GAME is not set";
    SetPrivateXvfbScreen(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
                         "x24");
    ASSERT_FALSE(EnsureDisplay().empty());
  }

  // A fresh copy of the game: the executable and data/ without progress, in a folder with
  // letters from outside ASCII, as a player may unpack it anywhere.
  fs::path MakeGameDirectory() const {
    const fs::path dir = CopyFromWinePackage(package_, "Glöm Spiel 遊戲", "gloamreach.exe");
    fs::remove(dir / "data" / "save.dat");
    return dir;
  }

  static std::vector<std::string> Command(const fs::path& dir) {
    return {"wine", (dir / "gloamreach.exe").string()};
  }

  static void Start(GameProcess& game) {
    ASSERT_TRUE(WaitUntil([&] { return game.WaitForWindow(); }, kStartMs)) << game.Errors();
    ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: ", kStartMs)) << game.LastText();
  }

  fs::path package_;
};

TEST_F(WineGame, ShowsTheCategoriesSavesADiscoveryAndContinuesFromIt) {
  const fs::path dir = MakeGameDirectory();
  GameProcess game(dir, nullptr, Command(dir));
  Start(game);
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  ExpectStartingCategories(game.Last());
  // The new game's progress file, byte for byte as the Linux build writes it.
  EXPECT_EQ(game.Progress(), ProgressFile([](int k) { return k <= 4 ? 1 : 0; }));

  // Fire and Stone make Magma, element 5; the save replaces the file written at the start.
  OpenCategory(game, 0);                                         // Energy
  ASSERT_TRUE(game.ClickCell(EntryColumn(0) + 3, EntryRow(0)));  // Fire
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 2).glyph == 26; }))
      << game.LastText();
  BackToCategories(game);
  OpenCategory(game, 2);                                         // Earth
  ASSERT_TRUE(game.ClickCell(EntryColumn(0), EntryRow(0) - 1));  // Stone
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 1).glyph == 26; }))
      << game.LastText();
  ASSERT_TRUE(game.Press("Return"));
  EXPECT_TRUE(game.WaitForScreen([](const DecodedGrid& grid) {
    return PopupMessage(grid) ==
           "Combination resulted in Magma (Fluid). Your game has been autosaved.";
  })) << game.LastText();
  const Bytes saved = ProgressFile([](int k) { return k <= 5 ? 1 : 0; });
  EXPECT_EQ(game.Progress(), saved);
  EXPECT_FALSE(fs::exists(dir / "data" / "save.dat.tmp"));
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 5 / 128")) << game.LastText();

  ASSERT_TRUE(SendCloseRequest(game.Window()));
  EXPECT_EQ(game.ExitStatus(kStartMs), 0);

  // The next start continues from the file.
  GameProcess again(dir, nullptr, Command(dir));
  Start(again);
  EXPECT_TRUE(again.WaitForText(kFooterRow, 4, "Found: 5 / 128")) << again.LastText();
  EXPECT_EQ(again.Progress(), saved);
  ASSERT_TRUE(XKeyDown("Escape"));
  GameProcess::Pause(400);
  XKeyUp("Escape");
  EXPECT_EQ(again.ExitStatus(kStartMs), 0);
  EXPECT_EQ(again.Progress(), saved);
}

// Resized to a window larger than the grid, the grid stands at the largest whole scale that
// fits, centred, black around, and a click lands on the cell under the pointer; the same full
// screen (F11 on, Alt+Enter off), where a click in the black border is in no cell. Left full
// screen, the game starts full screen again and goes back to the window it had.
TEST_F(WineGame, ResizedAndFullScreenTheGridStandsCentredAtTheLargestWholeScale) {
  const fs::path dir = MakeGameDirectory();
  GameProcess game(dir, nullptr, Command(dir));
  Start(game);
  for (const Placed& placed : {kWide, kNarrow}) {
    ASSERT_TRUE(ResizeWindow(game.Window(), placed.width, placed.height));
    ExpectPlacedAndPlayable(game, placed);
  }

  ASSERT_TRUE(game.Press("F11"));
  ExpectPlacedAndPlayable(game, kFullScreen);
  // Left of the grid, on a pixel that would be on Energy were cells counted from the window's
  // corner instead of the grid's.
  ASSERT_TRUE(ClickPixel(game.Window(), kFullScreen.x - 6, 200));
  GameProcess::Pause(1000);
  DecodedGrid grid;
  ASSERT_TRUE(WaitForPlaced(game, kFullScreen, ShowsCategories, grid)) << GameDecoder(1).Text(grid);

  ASSERT_TRUE(game.Press("alt+Return"));
  ExpectPlacedAndPlayable(game, kNarrow);
  int x = 0, y = 0;
  ASSERT_TRUE(XWindowPosition(game.Window(), &x, &y));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 40);

  ASSERT_TRUE(game.Press("F11"));
  ASSERT_TRUE(WaitForPlaced(game, kFullScreen, ShowsCategories, grid)) << GameDecoder(1).Text(grid);
  ASSERT_TRUE(SendCloseRequest(game.Window()));
  EXPECT_EQ(game.ExitStatus(kStartMs), 0);

  GameProcess again(dir, nullptr, Command(dir));
  ASSERT_TRUE(WaitUntil([&] { return again.WaitForWindow(); }, kStartMs)) << again.Errors();
  ASSERT_TRUE(WaitForPlaced(again, kFullScreen, ShowsCategories, grid))
      << GameDecoder(1).Text(grid);
  ASSERT_TRUE(again.Press("alt+Return"));
  ASSERT_TRUE(WaitForPlaced(again, kNarrow, ShowsCategories, grid)) << GameDecoder(1).Text(grid);
}

TEST_F(WineGame, MissingConfigurationEndsWithTheMessageAndStatus255) {
  const fs::path dir = MakeGameDirectory();
  fs::remove(dir / "data" / "graphics.txt");
  GameProcess game(dir, nullptr, Command(dir));
  EXPECT_EQ(game.ExitStatus(kStartMs), 255);
  // The message, then where that file is, and a line end.
  const std::string errors = game.Errors();
  EXPECT_EQ(errors.rfind("Failed to read data\\graphics.txt (", 0), 0u) << errors;
  EXPECT_TRUE(errors.ends_with("/data/graphics.txt)\n")) << errors;
  EXPECT_FALSE(fs::exists(dir / "data" / "save.dat"));
}

// Started the way a double click starts it, the game has no standard error and no console to
// attach to: the message waits in a box captioned with the program's name until answered.
TEST_F(WineGame, WithoutAConsoleTheFatalMessageShowsInABox) {
  const fs::path dir = MakeGameDirectory();
  fs::remove(dir / "data" / "graphics.txt");
  GameProcess game(dir, nullptr,
                   {"wine", "start", "/wait", "/unix", (dir / "gloamreach.exe").string()});
  const std::vector<XWindow> boxes = XFindWindowsByTitle("gloamreach", kStartMs);
  ASSERT_EQ(boxes.size(), 1u) << game.Errors();
  EXPECT_EQ(game.ExitStatus(1000), -1) << "the box waits for the player";
  ASSERT_TRUE(XFocusWindow(boxes[0]));
  ASSERT_TRUE(game.Press("Return"));
  EXPECT_EQ(game.ExitStatus(kStartMs), 255);
  EXPECT_EQ(game.Errors(), "");
}

}  // namespace
