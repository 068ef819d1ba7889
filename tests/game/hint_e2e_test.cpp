// Hints in the real game: the executable under Xvfb, H pressed by real X input, the pop-up read
// back cell by cell. Hints go step by step, leave the screen and the progress file as they were,
// and the overview list ignores H.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

class Hints : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(EnsureDisplay().empty()); }
};

// The progress file's bytes and which file it is: a rewrite, even with the same bytes, goes
// through a new file renamed over the old one and so changes the inode.
struct SavedFile {
  Bytes bytes;
  ino_t inode = 0;
  bool operator==(const SavedFile&) const = default;
};

SavedFile Saved(const GameProcess& game) {
  struct stat status {};
  EXPECT_EQ(stat((game.Dir() / "data" / "save.dat").c_str(), &status), 0);
  return {game.Progress(), status.st_ino};
}

// Presses H and expects the hint pop-up with `message`: the title "Hint" on the box's solid
// title bar, the message in the box's rows, "Ok" under it, and nothing else on the screen.
void ExpectHint(GameProcess& game, const std::string& message) {
  ASSERT_TRUE(game.Press("h"));
  ASSERT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) { return PopupMessage(g) == message; }))
      << "wanted: " << message << "\n"
      << game.LastText();
  const DecodedGrid& screen = game.Last();
  // The frame's corners (glyphs 214 and 183) and the title from the third cell.
  EXPECT_EQ(GameProcess::Text(screen, kBoxRow, kBoxColumn, 38),
            "\xd6 Hint" + std::string(31, ' ') + "\xb7");
  for (int x = kBoxColumn + 1; x <= kBoxColumn + 36; ++x) {
    EXPECT_EQ(screen.At(x, kBoxRow).bg, 28) << "title bar, column " << x;
  }
  EXPECT_EQ(screen.At(kBoxColumn + 2, kBoxRow), (DecodedCell{'H', 0, 28}));
  EXPECT_EQ(GameProcess::Text(screen, kBoxRow + 6, kBoxColumn + 17, 2), "Ok");
  EXPECT_EQ(Trim(GameProcess::Text(screen, 1)), "");
  EXPECT_EQ(Trim(GameProcess::Text(screen, kFooterRow)), "");
}

// Waits until the screen is again exactly `before`, cell by cell.
void ExpectScreenBack(GameProcess& game, const DecodedGrid& before) {
  EXPECT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) { return g.cells == before.cells; }))
      << "wanted:\n"
      << GameDecoder().Text(before) << "got:\n"
      << game.LastText();
}

TEST_F(Hints, ThreeStepsThenTheDiscoveryThenTheNextTarget) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  ExpectStartingCategories(game.Last());
  const DecodedGrid categories = game.Last();
  const SavedFile start = Saved(game);

  ExpectHint(game, "Something new can be made from an element of Energy.");
  ASSERT_TRUE(game.Press("Return"));
  ExpectScreenBack(game, categories);
  ExpectHint(game, "Try Fire with something.");
  ASSERT_TRUE(game.ClickCell(kColumns / 2 - 2, kBoxRow + 6));  // "Ok"
  ExpectScreenBack(game, categories);
  ExpectHint(game, "Try Fire with Stone.");
  ASSERT_TRUE(game.Press("Return"));
  ExpectScreenBack(game, categories);
  EXPECT_EQ(Saved(game), start);

  // Doing what the third step says discovers Magma; the next hint is the first step of Mist.
  SelectFireAndStone(game);
  ASSERT_TRUE(game.Press("Return"));
  ExpectPopup(game, "Combination resulted in Magma (Fluid). Your game has been autosaved.");
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 5 / 128")) << game.LastText();
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();  // Earth open
  const DecodedGrid earth = game.Last();
  const SavedFile discovered = Saved(game);
  EXPECT_NE(discovered.bytes, start.bytes);

  ExpectHint(game, "Something new can be made from an element of Air.");
  ASSERT_TRUE(game.Press("Return"));
  ExpectScreenBack(game, earth);
  ExpectHint(game, "Try Wind with something.");
  ASSERT_TRUE(game.Press("Return"));
  ExpectScreenBack(game, earth);
  EXPECT_EQ(Saved(game), discovered);
}

TEST_F(Hints, TheOverviewListIgnoresH) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  ASSERT_TRUE(game.Press("o"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Scroll the list using the arrow keys.")) << game.LastText();
  const DecodedGrid list = game.Last();
  ASSERT_TRUE(game.Press("h"));
  GameProcess::Pause(400);
  EXPECT_EQ(game.Screen().cells, list.cells) << game.LastText();

  // Closed by its "Return", which flushes no keys: the H pressed on the list does not show a
  // hint on the screen that comes back, nor does it count as a step.
  ASSERT_TRUE(game.ClickCell(kCombineColumn, kFooterRow));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
  GameProcess::Pause(400);
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
  EXPECT_EQ(PopupMessage(game.Last()), "");
  ExpectHint(game, "Something new can be made from an element of Energy.");
}

}  // namespace
