// The Windows game as a player meets it, run under Wine: the packaged gloamreach.exe in a folder
// whose name is not ASCII, on the test's Xvfb, driven by real X input and read back as cells.
// Needs GLOAM_WINE_GAME, the unpacked package folder (scripts/windows/test.sh sets it, with
// WINEPREFIX); without it the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

// Wine starts more slowly than the native game, the more so on a busy machine.
constexpr int kStartMs = 60000;

class WineGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* package = std::getenv("GLOAM_WINE_GAME");
    if (!package || !*package) GTEST_SKIP() << "GLOAM_WINE_GAME is not set";
    package_ = package;
    ASSERT_FALSE(EnsureDisplay().empty());
  }

  // A fresh copy of the game: the executable and data/ without progress, in a folder with
  // letters from outside ASCII, as a player may unpack it anywhere.
  fs::path MakeGameDirectory() const {
    const fs::path dir = fs::path(MakeTempDir()) / "Glöm Spiel 遊戲";
    fs::create_directories(dir);
    fs::copy_file(package_ / "gloamreach.exe", dir / "gloamreach.exe");
    fs::copy(package_ / "data", dir / "data", fs::copy_options::recursive);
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
