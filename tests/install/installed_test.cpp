// The engine and the game as others get them, run under this test's Xvfb: the hello program
// built against the installed engine (with find_package, and with one pkg-config line), and the
// game unpacked from its Debian package into a folder of its own, as a player with a home of
// their own runs it. check_install.sh (the CTest entry install/package, which runs first)
// installs, builds and packages; see tests/install/Checks.cmake. Set GLOAM_HELLO_SHOT to a
// file name to keep a picture of the hello program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

const fs::path kWork = fs::path(GLOAM_BINARY_DIR) / "install-check";
const fs::path kPackages = kWork / "packages";

// A folder for one run, named like the game for GameProcess: `name` links to `program`.
fs::path RunFolder(const fs::path& program) {
  const fs::path dir = MakeTempDir();
  fs::permissions(dir, fs::perms::all);  // the stderr file of a child that gave up root
  fs::create_symlink(program, dir / "gloamreach");
  return dir;
}

// Waits until some row of the window holds `text`.
bool ShowsSomewhere(GameProcess& run, const std::string& text) {
  return run.WaitForScreen([&](const DecodedGrid& grid) {
    return GameDecoder().Text(grid).find(text) != std::string::npos;
  });
}

class InstalledHello : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_FALSE(EnsureDisplay().empty()); }
};

TEST_P(InstalledHello, DrawsShowsAPopUpOnAKeyAndEndsOnAClick) {
  const fs::path program = kWork / GetParam();
  ASSERT_TRUE(fs::exists(program)) << program << " was not built by install/package";
  GameProcess hello(RunFolder(program));
  ASSERT_TRUE(hello.WaitForWindow()) << hello.Errors();
  ASSERT_TRUE(hello.WaitForText(2, 2, "Hello in yellow and sky blue.")) << hello.LastText();
  const DecodedGrid& screen = hello.Last();
  EXPECT_EQ(GameProcess::Text(screen, 0, 2, 13), "Hello, engine");
  EXPECT_EQ(screen.At(2, 2).fg, 0);       // "Hello" in the text's own colour
  EXPECT_EQ(screen.At(11, 2).fg, 5);      // "yellow" by its colour code
  EXPECT_EQ(screen.At(22, 2).fg, 46);     // "sky blue"
  EXPECT_EQ(screen.At(30, 2).fg, 0);      // "@@" back to the text's colour
  EXPECT_EQ(screen.At(0, 0).glyph, 214);  // the window gadget's frame
  EXPECT_EQ(GameProcess::Text(screen, 10, 32, 6), "[Quit]");
  // GLOAM_HELLO_SHOT=FILE.png keeps the picture (docs/hello.png is one).
  if (const char* shot = std::getenv("GLOAM_HELLO_SHOT"); shot && hello.Picture())
    WritePNGFile(*hello.Picture(), FromUtf8(shot), 9);

  ASSERT_TRUE(hello.Press("space"));
  ASSERT_TRUE(ShowsSomewhere(hello, "You pressed Space.")) << hello.LastText();
  ASSERT_TRUE(hello.Press("Return"));
  ASSERT_TRUE(hello.WaitForScreen([](const DecodedGrid& grid) {
    return GameDecoder().Text(grid).find("You pressed") == std::string::npos;
  })) << hello.LastText();
  EXPECT_EQ(hello.ExitStatus(100), -1);  // still running

  ASSERT_TRUE(hello.ClickCell(33, 10));
  EXPECT_EQ(hello.ExitStatus(), 0) << hello.Errors();
  EXPECT_EQ(hello.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(FindPackageAndPkgConfig, InstalledHello,
                         ::testing::Values("hello-find/hello", "hello-pkgconfig"));

// The game package unpacked into a fresh root, its data folder read-only as a system-wide
// install's is, and a home folder for the player.
class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(EnsureDisplay().empty());
    root_ = MakeTempDir();
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    Unpack("gloamreach_");
    data_ = root_ / "usr" / "share" / "gloamreach" / "data";
    ASSERT_TRUE(fs::exists(data_ / "graphics.txt"));
    for (const fs::path& folder : {data_, data_.parent_path()})
      fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    home_ = MakeTempDir();
    fs::permissions(home_, fs::perms::all);
  }
  void TearDown() override {
    if (data_.empty()) return;
    for (const fs::path& folder : {data_, data_.parent_path()})
      fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  }

  // Unpacks the package whose file name starts with `name` into the root.
  void Unpack(const std::string& name) {
    fs::path package;
    for (const auto& entry : fs::directory_iterator(kPackages)) {
      if (entry.path().filename().string().rfind(name, 0) == 0) package = entry.path();
    }
    ASSERT_FALSE(package.empty()) << "no package " << name << "* in " << kPackages;
    const std::string unpack =
        "timeout 60 dpkg-deb -x '" + package.string() + "' '" + root_.string() + "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0) << unpack;
  }

  // Runs the unpacked game (or another of its programs) as a player whose data folder is `xdg`
  // (none when empty, and no home either).
  std::unique_ptr<GameProcess> Run(const fs::path& xdg, const char* program = "gloamreach") {
    const std::string home = home_.string(), xdgdir = xdg.string();
    return std::make_unique<GameProcess>(RunFolder(root_ / "usr" / "bin" / program), [=] {
      if (xdgdir.empty()) {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
      } else {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", xdgdir.c_str(), 1);
      }
      ActAsPlayer();
    });
  }

  static void Start(GameProcess& game, const std::string& found) {
    ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
    ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: " + found)) << game.LastText();
    EXPECT_EQ(GameProcess::Text(game.Last(), 1, 4, 19), "Click on a category");
  }

  // Fire and Stone into the slots, then Enter: Magma is discovered.
  static void DiscoverMagma(GameProcess& game) {
    for (int category : {0, 2}) {  // Energy (Fire), Earth (Stone)
      ASSERT_TRUE(game.ClickCell(EntryColumn(category), EntryRow(category)));
      ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
      ASSERT_TRUE(game.ClickCell(EntryColumn(0) + 3, EntryRow(0)));
      ASSERT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) {
        return g.At(1, category == 0 ? 1 : 2).glyph == (category == 0 ? 19 : 7);
      })) << game.LastText();
      ASSERT_TRUE(game.Press("space"));
      ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
    }
    ASSERT_TRUE(game.Press("Return"));
  }

  fs::path root_, data_, home_;
};

TEST_F(InstalledGame, KeepsProgressInThePlayersDataFolderAndContinuesFromIt) {
  const fs::path xdg = home_ / "xdg";
  const fs::path save = xdg / "gloamreach" / "save.dat";
  {
    auto game = Run(xdg);
    Start(*game, "4 / 128");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(save); })) << "no " << save;
    EXPECT_EQ(ReadBytes(save).size(), 128u);
    DiscoverMagma(*game);
    ExpectPopup(*game, "Combination resulted in Magma (Fluid). Your game has been autosaved.");
    const Bytes saved = ReadBytes(save);
    ASSERT_EQ(saved.size(), 128u);
    EXPECT_EQ(saved[4], 47);  // Magma found
    EXPECT_FALSE(fs::exists(data_ / "save.dat"));
    EXPECT_EQ(game->Errors(), "");
  }
  auto again = Run(xdg);
  Start(*again, "5 / 128");
}

TEST_F(InstalledGame, WithNoDataFolderOfThePlayersTheFailedSaveIsToldAndPlayGoesOn) {
  auto game = Run("");
  Start(*game, "4 / 128");
  DiscoverMagma(*game);
  ExpectPopup(*game,
              "Combination resulted in Magma (Fluid). Your game could not be saved: "
              "data/save.dat.tmp: Permission denied");
  ASSERT_TRUE(game->Press("Return"));
  ASSERT_TRUE(game->WaitForText(kFooterRow, 4, "Found: 5 / 128")) << game->LastText();
  EXPECT_EQ(game->ExitStatus(100), -1);  // still running
  EXPECT_FALSE(fs::exists(data_ / "save.dat"));
}

// The engine demo from the engine's development package, installed beside the game and run by
// a player: its file screens write into the player's data folder, as the share folder is not
// theirs to write.
TEST_F(InstalledGame, EngineDemoWritesItsFilesIntoThePlayersDataFolder) {
  Unpack("gloamreach-engine-dev_");
  const fs::path folder = home_ / "xdg" / "gloamreach-engine-demo";
  auto demo = Run(home_ / "xdg", "gloamreach-engine-demo");
  ASSERT_TRUE(demo->WaitForWindow()) << demo->Errors();
  ASSERT_TRUE(ShowsSomewhere(*demo, "Engine demo (1/10)")) << demo->LastText();
  ASSERT_TRUE(demo->Press("Left"));
  ASSERT_TRUE(ShowsSomewhere(*demo, "PNG export (10/10)")) << demo->LastText();
  ASSERT_TRUE(demo->Press("Return"));
  EXPECT_TRUE(ShowsSomewhere(*demo, "ExportPNG wrote 576 x 480 pixels")) << demo->LastText();
  EXPECT_TRUE(fs::exists(folder / "demo_screen.png"));

  ASSERT_TRUE(demo->Press("Left"));
  ASSERT_TRUE(ShowsSomewhere(*demo, "Cell-map files (9/10)")) << demo->LastText();
  EXPECT_TRUE(ShowsSomewhere(*demo, (folder / "demo_screen.map").string())) << demo->LastText();
  ASSERT_TRUE(demo->Press("s"));
  EXPECT_TRUE(ShowsSomewhere(*demo, "Save returned 1: 96 x 40 cells")) << demo->LastText();
  ASSERT_TRUE(demo->Press("r"));
  EXPECT_TRUE(ShowsSomewhere(*demo, "Read back 96 x 40 cells")) << demo->LastText();
  EXPECT_TRUE(fs::exists(folder / "demo_screen.map"));
  EXPECT_FALSE(fs::exists(data_.parent_path() / "demo_screen.map"));
  EXPECT_EQ(demo->Errors(), "");
}

}  // namespace
