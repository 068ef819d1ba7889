// The game as a player meets it: the real executable under Xvfb, driven by real X input, its
// window read back as cells. Every run starts on a fresh copy of the game directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/catalogue.h"
#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

class GameEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(EnsureDisplay().empty()); }
};

TEST_F(GameEndToEnd, FirstStartCreatesProgressAndShowsTheStartingCategories) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  ExpectStartingCategories(game.Last());

  const Bytes file = game.Progress();
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{43, 45, 47, 45, 46, 48, 50, 48}));
}

TEST_F(GameEndToEnd, ADiscoveryIsShownSavedAndListed) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  SelectFireAndStone(game);
  const Bytes before = game.Progress();
  ASSERT_TRUE(game.Press("Return"));
  ExpectPopup(game, "Combination resulted in Magma (Fluid). Your game has been autosaved.");
  // The message is longer than a line of the box; its lines joined by single spaces give it
  // back whole, so it was wrapped between words.
  EXPECT_NE(Trim(GameProcess::Text(game.Last(), kBoxRow + 2, kBoxColumn + 1, 36)), "");
  const Bytes after = game.Progress();
  ASSERT_EQ(after.size(), 128u);
  EXPECT_EQ(after[4], 47);
  for (size_t i = 0; i < after.size(); ++i) {
    if (i == 4) continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i + 1;
  }

  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 5 / 128")) << game.LastText();
  // Both slots emptied, slot 0 active again.
  EXPECT_EQ(game.Last().At(0, 1).glyph, 26);
  EXPECT_EQ(game.Last().At(1, 1), game.Last().At(1, 2));
  EXPECT_EQ(game.Last().At(1, 1).fg, -1);
  BackToCategories(game);
  OpenCategory(game, 1);  // Fluid: Water, then Magma
  EXPECT_EQ(Trim(GameProcess::Text(game.Last(), EntryRow(1), EntryColumn(1) + 2, 14)), "Magma");
  EXPECT_EQ(game.Last().At(EntryColumn(1), EntryRow(1)), (DecodedCell{247, 32, 18}));

  // Escape ends the game; the next start continues with the saved progress.
  ASSERT_TRUE(XKeyDown("Escape"));
  GameProcess::Pause(400);
  XKeyUp("Escape");
  EXPECT_EQ(game.ExitStatus(), 0);
  GameProcess again(game.Dir());
  Start(again);
  EXPECT_TRUE(again.WaitForText(kFooterRow, 4, "Found: 5 / 128")) << again.LastText();
  EXPECT_EQ(again.Progress(), after);
  ASSERT_TRUE(SendCloseRequest(again.Window()));
  EXPECT_EQ(again.ExitStatus(), 0);
  EXPECT_EQ(again.Progress(), after);  // quitting writes nothing
}

TEST_F(GameEndToEnd, NothingNewSlotSwitchAndButtons) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  OpenCategory(game, 0);  // Energy
  // Fire into both slots: slot 0, then slot 1; the marker is back on slot 0.
  ASSERT_TRUE(game.ClickCell(EntryColumn(0), EntryRow(0)));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 2).glyph == 26; }));
  // Enter with a slot still empty does nothing, and its hit is used up: filling the slot
  // afterwards brings no message.
  ASSERT_TRUE(game.Press("Return"));
  GameProcess::Pause(300);
  ASSERT_TRUE(game.ClickCell(EntryColumn(0), EntryRow(0) + 1));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 1).glyph == 26; }))
      << game.LastText();
  EXPECT_EQ(game.Last().At(1, 2), (DecodedCell{19, 32, 18}));
  GameProcess::Pause(300);
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
  EXPECT_EQ(PopupMessage(game.Last()), "");
  // The right button switches the active slot wherever it is released.
  ASSERT_TRUE(game.ClickCell(50, 20, 3));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 2).glyph == 26; }))
      << game.LastText();
  ASSERT_TRUE(game.ClickCell(kCombineColumn + 5, kFooterRow + 1));  // corner of "Combine"
  ExpectPopup(game, "Combination resulted in nothing new!");
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  // The selection stays as it was, the screen as well.
  EXPECT_EQ(game.Last().At(1, 1), (DecodedCell{19, 32, 18}));
  EXPECT_EQ(game.Last().At(1, 2), (DecodedCell{19, 32, 18}));
  EXPECT_EQ(game.Last().At(0, 2).glyph, 26);
  EXPECT_EQ(GameProcess::Text(game.Last(), kFooterRow, kSecondButtonColumn, 6), "Return");
  ASSERT_TRUE(game.ClickCell(kSecondButtonColumn, kFooterRow - 1));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
  OpenCategory(game, 3);  // Air
  BackToCategories(game);
  // "Overview" opens the list.
  ASSERT_TRUE(game.ClickCell(kSecondButtonColumn + 2, kFooterRow));
  ASSERT_TRUE(game.WaitForText(1, 4, "Scroll the list using the arrow keys.")) << game.LastText();
}

TEST_F(GameEndToEnd, OverviewListOpensScrollsAndCloses) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  OpenCategory(game, 2);  // Earth stays open under the list
  ASSERT_TRUE(game.Press("o"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Scroll the list using the arrow keys.")) << game.LastText();
  const DecodedGrid& list = game.Last();
  EXPECT_EQ(GameProcess::Text(list, 4, 3, 20), "Fire = Basic element");
  EXPECT_EQ(GameProcess::Text(list, 4, kColumns / 2 + 3, 21), "Water = Basic element");
  EXPECT_EQ(GameProcess::Text(list, 6, 3, 21), "Stone = Basic element");
  EXPECT_EQ(GameProcess::Text(list, 6, kColumns / 2 + 3, 20), "Wind = Basic element");
  EXPECT_EQ(list.At(1, 4), (DecodedCell{19, 32, 18}));
  EXPECT_EQ(list.At(3, 4).fg, 0);
  EXPECT_EQ(list.At(8, 4).fg, 25);  // "="
  EXPECT_EQ(GameProcess::Text(list, kFooterRow, 4, 14), "Found: 4 / 128");
  EXPECT_EQ(GameProcess::Text(list, kFooterRow, kCombineColumn, 6), "Return");
  // Up at the top changes nothing; Down moves the list 32 rows up, out of view.
  ASSERT_TRUE(game.Press("Up"));
  GameProcess::Pause(200);
  ASSERT_TRUE(game.WaitForText(4, 3, "Fire = Basic element")) << game.LastText();
  ASSERT_TRUE(game.Press("Down"));
  ASSERT_TRUE(game.WaitForText(4, 3, "          ")) << game.LastText();
  ASSERT_TRUE(game.Press("Up"));
  ASSERT_TRUE(game.WaitForText(4, 3, "Fire = Basic element")) << game.LastText();
  // 'O' closes the list and the open category comes back.
  ASSERT_TRUE(game.Press("o"));
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
  EXPECT_EQ(Trim(GameProcess::Text(game.Last(), EntryRow(0), EntryColumn(0) + 2, 14)), "Stone");
  // Its "Return" closes it as well.
  ASSERT_TRUE(game.Press("o"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Scroll the list")) << game.LastText();
  ASSERT_TRUE(game.ClickCell(kCombineColumn, kFooterRow));
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
}

// The overview-list text of entry `element` as the player reads it.
std::string OverviewText(const ele& element) {
  std::string text = ToUtf8(element.name) + " = ";
  if (!element.req1) return text + "Basic element";
  return text + ToUtf8(element.req1->name) + " + " + ToUtf8(element.req2->name);
}

// `text` cut or padded to `width` cells.
std::string Fit(const std::string& text, size_t width) {
  return (text + std::string(width, ' ')).substr(0, width);
}

TEST_F(GameEndToEnd, EveryFoundElementIsSeenAtOneOfTheFourScrollPositions) {
  const fs::path dir = MakeGameDirectory();
  WriteBytes(dir / "data" / "save.dat", ProgressFile([](int) { return 1; }));
  GameProcess game(dir);
  Start(game);
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 128 / 128")) << game.LastText();
  // All eight categories are shown.
  EXPECT_EQ(Trim(GameProcess::Text(game.Last(), EntryRow(7), EntryColumn(7) + 2, 14)), "Creatures");

  BuildCatalogue();
  std::vector<std::string> texts;
  for (const auto& category : categories) {
    for (const auto& element : category->contains) texts.push_back(OverviewText(*element));
  }
  ASSERT_EQ(texts.size(), 128u);

  ASSERT_TRUE(game.Press("o"));
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE("scroll position " + std::to_string(page));
    if (page > 0) {
      ASSERT_TRUE(game.Press("Down"));
    }
    const size_t first = static_cast<size_t>(page) * 32;
    ASSERT_TRUE(game.WaitForText(4, 3, Fit(texts[first], 46))) << game.LastText();
    for (size_t j = 0; j < 32; ++j) {
      const int row = 4 + static_cast<int>(j / 2) * 2;
      // A left text long enough to reach the right column loses its cells there.
      const std::string seen = j % 2 == 0 ? GameProcess::Text(game.Last(), row, 3, 46)
                                          : GameProcess::Text(game.Last(), row, 51, 45);
      EXPECT_EQ(seen, Fit(texts[first + j], j % 2 == 0 ? 46 : 45)) << "entry " << first + j + 1;
    }
    // The rows between the pairs and the bands stay empty.
    EXPECT_EQ(Trim(GameProcess::Text(game.Last(), 5)), "");
    EXPECT_EQ(Trim(GameProcess::Text(game.Last(), 3)), "");
    EXPECT_EQ(Trim(GameProcess::Text(game.Last(), kRows - 4)), "");
  }
  // Down at the last position changes nothing; Up goes back a page at a time, not past the top.
  ASSERT_TRUE(game.Press("Down"));
  GameProcess::Pause(200);
  EXPECT_TRUE(game.WaitForText(4, 3, Fit(texts[96], 46))) << game.LastText();
  ASSERT_TRUE(game.Press("Up"));
  ASSERT_TRUE(game.WaitForText(4, 3, Fit(texts[64], 46))) << game.LastText();
  // One press at a time: presses that reach the game within one pass scroll it once.
  ASSERT_TRUE(game.Press("Up"));
  ASSERT_TRUE(game.WaitForText(4, 3, Fit(texts[32], 46))) << game.LastText();
  ASSERT_TRUE(game.Press("Up"));
  ASSERT_TRUE(game.WaitForText(4, 3, Fit(texts[0], 46))) << game.LastText();
  ASSERT_TRUE(game.Press("Up"));
  GameProcess::Pause(200);
  EXPECT_TRUE(game.WaitForText(4, 3, Fit(texts[0], 46))) << game.LastText();
}

// With no window manager to grant it, full screen leaves the X window as it was while SDL takes
// it for the screen's size: the game must go on drawing and answering rather than present by a
// copy that reaches outside the real window (an X error that ends the program).
TEST_F(GameEndToEnd, FullScreenWithoutAWindowManagerKeepsPlaying) {
  const fs::path dir = MakeGameDirectory();
  const std::string settings = "fullscreen 1\n";
  WriteBytes(dir / "data" / "settings.txt", Bytes(settings.begin(), settings.end()));
  GameProcess game(dir);
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  for (int i = 0; i < 4; ++i) {
    GameProcess::Pause(600);
    ASSERT_EQ(game.ExitStatus(0), -1) << "the game ended: " << game.Errors();
    ASSERT_TRUE(game.Press(i % 2 ? "F11" : "alt+Return"));
  }
  GameProcess::Pause(600);
  EXPECT_EQ(game.ExitStatus(0), -1) << "the game ended: " << game.Errors();
}

TEST_F(GameEndToEnd, MissingConfigurationEndsBeforeAnyWindowOpens) {
  const fs::path dir = MakeGameDirectory();
  fs::remove(dir / "data" / "graphics.txt");
  // Without an X display, any attempt to open a window would fail with another message.
  GameProcess game(dir, [] { unsetenv("DISPLAY"); });
  EXPECT_EQ(game.ExitStatus(), 255);
  EXPECT_EQ(game.Errors(), "Failed to read data\\graphics.txt (" + fs::canonical(dir).string() +
                               "/data/graphics.txt)\n");
  EXPECT_FALSE(fs::exists(dir / "data" / "save.dat"));
}

}  // namespace
