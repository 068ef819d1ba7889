// The game on a desktop smaller than its window at the configured scale (a 1366 x 768 laptop
// screen): it opens at the largest whole scale that fits, and drawing and pointer cells both
// use that scale, so the footer is on the screen and clicks land on the cells under them. A
// window size remembered from a larger screen is brought within this one.
#include <gtest/gtest.h>

#include "platform/pixmap/TPixmap.h"
#include "tests/game/GameProcess.h"
#include "tests/support/WindowCapture.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace gamerun;

TEST(SmallDesktop, GameOpensAtTheScaleThatFitsAndTakesClicksThere) {
  SetPrivateXvfbScreen("1366x768x24");
  ASSERT_FALSE(EnsureDisplay().empty());
  GameProcess game(MakeGameDirectory());
  game.SetScale(1);
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  auto picture = game.Picture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, kColumns * GameDecoder().CellWidth());
  EXPECT_EQ(picture->height, kRows * GameDecoder().CellHeight());
  int x = 0, y = 0;
  ASSERT_TRUE(XWindowPosition(game.Window(), &x, &y));
  EXPECT_GE(y, 0) << "the window's top is off the screen";
  EXPECT_LE(y + picture->height, 768) << "the footer is off the screen";

  ASSERT_TRUE(game.ClickCell(EntryColumn(1), EntryRow(1)));  // Fluid
  EXPECT_TRUE(game.WaitForScreen([](const DecodedGrid& grid) {
    return GameProcess::Text(grid, kFooterRow, kSecondButtonColumn, 6) == "Return";
  })) << game.LastText();
}

TEST(SmallDesktop, WindowRememberedFromALargerScreenFitsThisOne) {
  SetPrivateXvfbScreen("1366x768x24");
  ASSERT_FALSE(EnsureDisplay().empty());
  const fs::path dir = MakeGameDirectory();
  const std::string settings = "fullscreen 0\nwindow 2400 1000\n";
  WriteBytes(dir / "data" / "settings.txt", Bytes(settings.begin(), settings.end()));
  GameProcess game(dir);
  game.SetPlacement({395, 144, 1});  // the grid at scale 1 in the middle of 1366 x 768
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  auto picture = game.Picture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 1366);
  EXPECT_EQ(picture->height, 768);
  ASSERT_TRUE(game.ClickCell(EntryColumn(1), EntryRow(1)));  // Fluid
  EXPECT_TRUE(game.WaitForText(kFooterRow, kSecondButtonColumn, "Return")) << game.LastText();
}

}  // namespace
