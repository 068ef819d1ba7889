// The game's window under a real window manager (Openbox, started by the test) on a 2560 x 1600
// screen: resized wider, narrower and taller than the grid, full screen by F11 and by Alt+Enter
// and back. Each time the window's picture is read cell by cell at the whole scale and offset
// the grid must stand at, the border around it must be black, a click on a category at the new
// placement opens it and a click in the border, where the category would be with the grid in
// the corner, does nothing. A restart comes back full screen and at the window's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/catalogue.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace gamerun;

constexpr int kScreenW = 2560, kScreenH = 1600;
// Full screen: scale 3 (1728 x 1440), centred.
constexpr GridPlacement kFullScreen{416, 80, 3};

struct Point {
  int x, y;
};

// Where the middle of the Energy entry's glyph would be with the grid in the window's corner at
// `scale`: in the black border for every placement below, so a pointer mapped without the
// placement would open the category.
Point EnergyUnplaced(int scale) {
  return {(EntryColumn(0) * 6 + 3) * scale, (EntryRow(0) * 12 + 6) * scale};
}

std::string SettingsFile(const GameProcess& game) {
  const Bytes bytes = ReadBytes(game.Dir() / "data" / "settings.txt");
  return std::string(bytes.begin(), bytes.end());
}

void WriteSettings(const fs::path& dir, const std::string& text) {
  WriteBytes(dir / "data" / "settings.txt", Bytes(text.begin(), text.end()));
}

class ResizeAndFullScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetPrivateXvfbScreen(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24");
    if (EnsureDisplay().empty()) return;
    manager_ = std::make_unique<WindowManager>();
    manager_->Start();
  }
  static void TearDownTestSuite() { manager_.reset(); }
  void SetUp() override { ASSERT_TRUE(manager_ && manager_->Running()) << "no window manager"; }

  // Waits until the window's client area is width x height and shows the categories screen
  // with the grid at `placed`; then every cell must decode there and the border be black.
  static void ExpectCategoriesAt(GameProcess& game, int width, int height,
                                 const GridPlacement& placed) {
    game.SetPlacement(placed);
    std::shared_ptr<TPixmap> picture;
    DecodedGrid grid;
    const bool shown = WaitUntil(
        [&] {
          picture = game.Picture();
          if (!picture || picture->width != width || picture->height != height) return false;
          grid = GameProcess::DecodeAt(*picture, placed);
          return grid.height > 0 && GameProcess::Text(grid, 1, 4, 19) == "Click on a category" &&
                 GameProcess::Text(grid, kFooterRow, 4, 7) == "Found: ";
        },
        kTimeoutMs);
    ASSERT_TRUE(shown) << "wanted " << width << " x " << height << " at " << placed.x << ", "
                       << placed.y << " scale " << placed.scale << "; the window is "
                       << (picture ? std::to_string(picture->width) + " x " +
                                         std::to_string(picture->height)
                                   : std::string("not captured"))
                       << (grid.height > 0 ? "\n" + GameDecoder().Text(grid) : "");
    EXPECT_EQ(UndecodedCells(grid), 0) << GameDecoder().Text(grid);
    EXPECT_EQ(LitBorderPixels(*picture, placed), 0);
  }

  // A click in the border does nothing; a click on a category at the placement opens it.
  static void ExpectClicksFollowThePlacement(GameProcess& game, std::optional<Point> border) {
    if (border) {
      ASSERT_TRUE(game.ClickPixel(border->x, border->y));
      GameProcess::Pause(400);  // some twenty frames
      EXPECT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
    }
    OpenCategory(game, 0);
    BackToCategories(game);
  }

  static void Quit(GameProcess& game) {
    ASSERT_TRUE(XKeyDown("Escape"));
    GameProcess::Pause(400);
    XKeyUp("Escape");
    EXPECT_EQ(game.ExitStatus(), 0) << game.Errors();
  }

  static inline std::unique_ptr<WindowManager> manager_;
};

TEST_F(ResizeAndFullScreen, ResizedWindowsAndFullScreenPlaceTheGridAndTakeClicksThere) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  ExpectCategoriesAt(game, 1152, 960, {0, 0, 2});

  struct Size {
    const char* name;
    int width, height;   // asked for
    int shownw, shownh;  // had
    GridPlacement placed;
    std::optional<Point> border;
  };
  const Size sizes[] = {
      {"Wider", 2400, 1000, 2400, 1000, {624, 20, 2}, EnergyUnplaced(2)},
      {"Narrower", 700, 1300, 700, 1300, {62, 410, 1}, EnergyUnplaced(1)},
      // Narrower than the grid at scale 1, the grid takes fewer cells: SmallWindows_test.cpp.
      {"Taller", 1300, 1500, 1300, 1500, {74, 270, 2}, EnergyUnplaced(2)},
      {"LargerBothWays", 2200, 1500, 2200, 1500, {236, 30, 3}, EnergyUnplaced(3)},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.name);
    ASSERT_TRUE(XMoveResizeClient(game.Window(), 20, 20, size.width, size.height));
    ExpectCategoriesAt(game, size.shownw, size.shownh, size.placed);
    ExpectClicksFollowThePlacement(game, size.border);
  }
  const Size& last = sizes[std::size(sizes) - 1];
  int x = 0, y = 0;
  ASSERT_TRUE(XWindowPosition(game.Window(), &x, &y));

  for (const char* keys : {"F11", "alt+Return"}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(game.Press(keys));
    ExpectCategoriesAt(game, kScreenW, kScreenH, kFullScreen);
    ExpectClicksFollowThePlacement(game, EnergyUnplaced(3));
    ASSERT_TRUE(game.Press(keys));
    ExpectCategoriesAt(game, last.shownw, last.shownh, last.placed);
    int backx = 0, backy = 0;
    ASSERT_TRUE(XWindowPosition(game.Window(), &backx, &backy));
    EXPECT_EQ(backx, x);
    EXPECT_EQ(backy, y);
    ExpectClicksFollowThePlacement(game, last.border);
  }
}

// Left full screen, the game starts full screen again, and back in a window it has the size it
// had; left in a window, it starts at that window's size. A damaged settings file is passed over.
TEST_F(ResizeAndFullScreen, RestartComesBackAsItWasLeft) {
  GameProcess first(MakeGameDirectory());
  Start(first);
  ASSERT_TRUE(first.Press("F11"));
  ExpectCategoriesAt(first, kScreenW, kScreenH, kFullScreen);
  Quit(first);
  EXPECT_EQ(SettingsFile(first), "fullscreen 1\nwindow 1152 960\n");

  GameProcess second(first.Dir());
  second.SetPlacement(kFullScreen);
  Start(second);
  ExpectCategoriesAt(second, kScreenW, kScreenH, kFullScreen);
  ExpectClicksFollowThePlacement(second, EnergyUnplaced(3));
  ASSERT_TRUE(second.Press("F11"));
  ExpectCategoriesAt(second, 1152, 960, {0, 0, 2});
  ASSERT_TRUE(XMoveResizeClient(second.Window(), 20, 20, 1300, 1500));
  ExpectCategoriesAt(second, 1300, 1500, {74, 270, 2});
  Quit(second);
  EXPECT_EQ(SettingsFile(second), "fullscreen 0\nwindow 1300 1500\n");

  GameProcess third(first.Dir());
  third.SetPlacement({74, 270, 2});
  Start(third);
  ExpectCategoriesAt(third, 1300, 1500, {74, 270, 2});
  ExpectClicksFollowThePlacement(third, EnergyUnplaced(2));
  Quit(third);

  WriteSettings(first.Dir(), std::string("fullscreen\0\xff", 12));
  GameProcess fourth(first.Dir());
  Start(fourth);
  ExpectCategoriesAt(fourth, 1152, 960, {0, 0, 2});
}

// The wheel scrolls the overview list as the arrow keys do, one notch a step, full screen.
TEST_F(ResizeAndFullScreen, WheelScrollsTheOverviewListFullScreen) {
  const fs::path dir = MakeGameDirectory();
  WriteBytes(dir / "data" / "save.dat", ProgressFile([](int) { return 1; }));
  WriteSettings(dir, "fullscreen 1\nwindow 1152 960\n");
  GameProcess game(dir);
  game.SetPlacement(kFullScreen);
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 128 / 128")) << game.LastText();
  BuildCatalogue();
  auto first_of_page = [](int page) {
    int k = 0;
    for (const auto& category : categories) {
      for (const auto& element : category->contains) {
        if (k++ == page * 32) return ToUtf8(element->name) + " = ";
      }
    }
    return std::string();
  };
  ASSERT_TRUE(game.Press("o"));
  ASSERT_TRUE(game.WaitForText(4, 3, first_of_page(0))) << game.LastText();
  ASSERT_TRUE(game.ClickPixel(kScreenW / 2, kScreenH / 2, 5));  // a notch toward the player
  ASSERT_TRUE(game.WaitForText(4, 3, first_of_page(1))) << game.LastText();
  ASSERT_TRUE(game.ClickPixel(kScreenW / 2, kScreenH / 2, 5));
  ASSERT_TRUE(game.ClickPixel(kScreenW / 2, kScreenH / 2, 5));
  ASSERT_TRUE(game.WaitForText(4, 3, first_of_page(3))) << game.LastText();
  ASSERT_TRUE(game.ClickPixel(kScreenW / 2, kScreenH / 2, 4));  // away from the player: up
  ASSERT_TRUE(game.WaitForText(4, 3, first_of_page(2))) << game.LastText();
}

}  // namespace
