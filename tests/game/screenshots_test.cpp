// The README's pictures, taken from the running game: a game in progress on the categories
// screen, a hint, a category with two elements selected, the message of a discovery and the
// overview list, each in the game's window; and the categories screen full screen on a
// 2560 x 1600 desktop under a window manager. Each picture is checked before it is kept. They
// are written to the directory named by GLOAM_SCREENSHOT_DIR (tools/screenshots.sh sets it to
// docs/), else to a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Hint.h"
#include "game/catalogue.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/game/GameProcess.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace gamerun;

// The game shown: the first 84 elements of the catalogue found, enough to show all eight
// categories.
constexpr int kFoundInPictures = 84;
int FoundInPictures(int k) {
  return k <= kFoundInPictures ? 1 : 0;
}

std::string FoundLine(int found) {
  return "Found: " + std::to_string(found) + " / 128";
}

fs::path PictureDir() {
  const char* dir = std::getenv("GLOAM_SCREENSHOT_DIR");
  return dir && *dir ? fs::path(dir) : fs::path(MakeTempDir());
}

// The catalogue of this process in the state of the game shown.
void BuildShownCatalogue() {
  BuildCatalogue();
  int k = 1;
  for (const auto& e : elements) {
    e->unlocked = FoundInPictures(k++);
    if (e->unlocked) e->parent->unlocked = 1;
  }
}

// Entry number of `entry` among the unlocked entries of `list`.
template <class Entry>
int EntryNumber(const List<std::shared_ptr<Entry>>& list, const Entry* entry) {
  int i = 0;
  for (const auto& candidate : list) {
    if (candidate.get() == entry) return i;
    if (candidate->unlocked) ++i;
  }
  return -1;
}

// Opens the element's category, clicks the element and, unless `stay`, goes back.
void Pick(GameProcess& game, const ele& element, bool stay) {
  const int c = EntryNumber(categories, element.parent);
  ASSERT_TRUE(game.ClickCell(EntryColumn(c), EntryRow(c)));
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
  const int i = EntryNumber(element.parent->contains, &element);
  ASSERT_TRUE(game.ClickCell(EntryColumn(i) + 2, EntryRow(i)));
  ASSERT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) {
    return g.At(1, 1).glyph == element.char_ || g.At(1, 2).glyph == element.char_;
  })) << game.LastText();
  if (stay) return;
  ASSERT_TRUE(game.Press("space"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
}

void Keep(const GameProcess& game, const fs::path& file) {
  std::shared_ptr<TPixmap> picture = game.Picture();
  ASSERT_TRUE(picture);
  ASSERT_EQ(WritePNGFile(*picture, FromUtf8(file.string()), 9), 1) << file;
}

// The screen the pictures are taken on: large enough for the full-screen one.
void EnsureDesktop() {
  SetPrivateXvfbScreen("2560x1600x24");
  ASSERT_FALSE(EnsureDisplay().empty());
}

TEST(Screenshots, TheScreensOfAGameInProgress) {
  EnsureDesktop();
  const fs::path out = PictureDir();
  fs::create_directories(out);
  const fs::path dir = MakeGameDirectory();
  WriteBytes(dir / "data" / "save.dat", ProgressFile(FoundInPictures));
  BuildShownCatalogue();
  // The element the hints are about, which the pictures then discover.
  const std::shared_ptr<ele> discovery = HintTarget(elements);
  ASSERT_TRUE(discovery);

  GameProcess game(dir);
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, FoundLine(kFoundInPictures))) << game.LastText();
  GameProcess::Pause(200);
  Keep(game, out / "categories.png");

  ASSERT_TRUE(game.Press("h"));
  const std::string hint = ToUtf8(HintText(*discovery, 1));
  ASSERT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) { return PopupMessage(g) == hint; }))
      << game.LastText();
  GameProcess::Pause(200);
  Keep(game, out / "hint.png");
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return PopupMessage(g).empty(); }))
      << game.LastText();

  Pick(game, *discovery->req1, false);
  Pick(game, *discovery->req2, true);
  GameProcess::Pause(200);
  Keep(game, out / "category.png");

  ASSERT_TRUE(game.Press("Return"));
  const std::string announced = "Combination resulted in " + ToUtf8(discovery->name) + " (" +
                                ToUtf8(discovery->parent->name) + ").";
  ASSERT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) {
    return PopupMessage(g).rfind(announced, 0) == 0;
  })) << game.LastText();
  GameProcess::Pause(200);
  Keep(game, out / "popup.png");

  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, FoundLine(kFoundInPictures + 1))) << game.LastText();
  ASSERT_TRUE(game.Press("o"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Scroll the list using the arrow keys.")) << game.LastText();
  GameProcess::Pause(200);
  Keep(game, out / "overview.png");

  for (const char* name :
       {"categories.png", "hint.png", "category.png", "popup.png", "overview.png"}) {
    EXPECT_TRUE(LoadPixmap(FromUtf8((out / name).string()))) << name;
  }
}

// Full screen, the grid stands at scale 3 (1728 x 1440 pixels) in the middle, black around it.
TEST(Screenshots, TheGameFullScreenOnA2560x1600Desktop) {
  EnsureDesktop();
  WindowManager manager;
  ASSERT_TRUE(manager.Start());
  const fs::path out = PictureDir();
  fs::create_directories(out);
  const fs::path dir = MakeGameDirectory();
  WriteBytes(dir / "data" / "save.dat", ProgressFile(FoundInPictures));
  const std::string settings = "fullscreen 1\nwindow 1152 960\n";
  WriteBytes(dir / "data" / "settings.txt", Bytes(settings.begin(), settings.end()));

  GameProcess game(dir);
  const GridPlacement placed{416, 80, 3};
  game.SetPlacement(placed);
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, FoundLine(kFoundInPictures))) << game.LastText();
  GameProcess::Pause(200);
  std::shared_ptr<TPixmap> desktop = CaptureRootWindow();
  ASSERT_TRUE(desktop);
  ASSERT_EQ(desktop->width, 2560);
  ASSERT_EQ(desktop->height, 1600);
  const DecodedGrid grid = GameProcess::DecodeAt(*desktop, placed);
  EXPECT_EQ(UndecodedCells(grid), 0) << GameDecoder().Text(grid);
  EXPECT_EQ(GameProcess::Text(grid, kFooterRow, 4, 15), FoundLine(kFoundInPictures));
  EXPECT_EQ(LitBorderPixels(*desktop, placed), 0);
  const fs::path file = out / "fullscreen-2560x1600.png";
  ASSERT_EQ(WritePNGFile(*desktop, FromUtf8(file.string()), 9), 1) << file;
  EXPECT_TRUE(LoadPixmap(FromUtf8(file.string())));
}

}  // namespace
