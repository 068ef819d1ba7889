// The whole game with the keyboard alone: the executable under Xvfb, driven by real X key
// presses and never by the pointer, from a new game to three discoveries, the overview list and
// a hint, all by the footer's buttons. Where the keyboard focus stands is read from the decoded
// picture: the focused control is drawn as a bar of its text's colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/pixmap/TPixmap.h"
#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

constexpr int kNameColour = 8;     // category and element names
constexpr int kButtonColour = 46;  // "Combine", "Overview", "Return"
constexpr int kMaxSteps = 12;
constexpr int kHintColumn = kColumns - 31;

// The entry (0 ...) whose name is drawn as the focus bar, -1 when none is.
int FocusedEntry(const DecodedGrid& screen) {
  for (int i = 0; i < 40; ++i) {
    if (screen.At(EntryColumn(i) + 2, EntryRow(i)).bg == kNameColour &&
        screen.At(EntryColumn(i) + 1, EntryRow(i)).bg == kNameColour)
      return i;
  }
  return -1;
}

bool FocusOnButton(const DecodedGrid& screen, int column) {
  return screen.At(column, kFooterRow).bg == kButtonColour &&
         screen.At(column + 1, kFooterRow).bg == kButtonColour;
}

// True when a row of the overview list holds `text`.
bool ListShows(const DecodedGrid& screen, const std::string& text) {
  for (int row = 4; row < kRows - 4; ++row) {
    if (GameProcess::Text(screen, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// With GLOAM_SCREENSHOT_DIR set, keeps the window's picture there as `name`.
void KeepPicture(GameProcess& game, const std::string& name) {
  const char* dir = std::getenv("GLOAM_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  std::shared_ptr<TPixmap> picture = game.Picture();
  ASSERT_TRUE(picture);
  const std::string file = std::string(dir) + "/" + name;
  ASSERT_EQ(WritePNGFile(*picture, FromUtf8(file), 9), 1) << file;
}

class KeyboardPlay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(EnsureDisplay().empty()); }

  // Moves the focus to entry `target` with the arrow keys, one step at a time, watching it move.
  static void FocusEntry(GameProcess& game, int target) {
    game.WaitForScreen([](const DecodedGrid&) { return true; });
    if (FocusedEntry(game.Last()) < 0) {
      ASSERT_TRUE(game.Press("Right"));  // from a button, or no focus, to an entry
      ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return FocusedEntry(g) >= 0; }))
          << game.LastText();
    }
    for (int step = 0; step < kMaxSteps; ++step) {
      const int at = FocusedEntry(game.Last());
      if (at == target) return;
      ASSERT_TRUE(game.Press(at < target ? "Right" : "Left"));
      const int next = at < target ? at + 1 : at - 1;
      ASSERT_TRUE(game.WaitForScreen([&](const DecodedGrid& g) { return FocusedEntry(g) == next; }))
          << "wanted entry " << next << "\n"
          << game.LastText();
    }
    FAIL() << "the focus did not reach entry " << target;
  }

  // Tab until the button at `column` carries the focus.
  static void TabTo(GameProcess& game, int column) {
    for (int step = 0; step < kMaxSteps; ++step) {
      game.WaitForScreen([](const DecodedGrid&) { return true; });
      if (FocusOnButton(game.Last(), column)) return;
      ASSERT_TRUE(game.Press("Tab"));
      GameProcess::Pause(100);
    }
    FAIL() << "Tab did not reach the button at column " << column << "\n" << game.LastText();
  }

  // Opens category `category`, puts its entry `element` into the active slot and goes back.
  static void Pick(GameProcess& game, int category, int element) {
    FocusEntry(game, category);
    ASSERT_TRUE(game.Press("Return"));
    ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
    FocusEntry(game, element);
    ASSERT_TRUE(game.Press("Return"));
    ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) {
      return g.At(1, 2).glyph > 0 || g.At(0, 2).glyph == 26;
    })) << game.LastText();
    ASSERT_TRUE(game.Press("space"));
    ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
  }

  // Combines the two slots by "Combine" and closes the message, which must be `message`.
  static void CombineExpecting(GameProcess& game, const std::string& message, int found) {
    TabTo(game, kCombineColumn);
    ASSERT_TRUE(game.Press("Return"));
    ExpectPopup(game, message);
    ASSERT_TRUE(game.Press("Return"));
    ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: " + std::to_string(found) + " / 128"))
        << game.LastText();
    // The focus is still on "Combine" on the rebuilt screen.
    EXPECT_TRUE(game.WaitForScreen([](const DecodedGrid& g) {
      return FocusOnButton(g, kCombineColumn);
    })) << game.LastText();
  }
};

TEST_F(KeyboardPlay, ThreeDiscoveriesTheOverviewListAndAHintWithoutThePointer) {
  GameProcess game(MakeGameDirectory());
  Start(game);
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128")) << game.LastText();
  ExpectStartingCategories(game.Last());  // no focus is shown before a key
  EXPECT_EQ(FocusedEntry(game.Last()), -1);

  // Tab shows the focus on the first category: the glyph, the blank and "Energy" in one bar.
  ASSERT_TRUE(game.Press("Tab"));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return FocusedEntry(g) == 0; }))
      << game.LastText();
  EXPECT_EQ(GameProcess::Text(game.Last(), EntryRow(0), EntryColumn(0) + 2, 6), "Energy");
  EXPECT_NE(game.Last().At(EntryColumn(0) + 8, EntryRow(0)).bg, kNameColour)
      << "the bar ends with the name";

  // Fire into the first slot, Stone into the second: Magma.
  FocusEntry(game, 0);
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection.")) << game.LastText();
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return FocusedEntry(g) == 0; }))
      << "the focus starts on the first element\n"
      << game.LastText();
  KeepPicture(game, "focus-element.png");
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 2).glyph == 26; }))
      << game.LastText();
  EXPECT_EQ(game.Last().At(1, 1), (DecodedCell{19, 32, 18}));  // Fire in slot 0
  ASSERT_TRUE(game.Press("space"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
  Pick(game, 2, 0);  // Earth: Stone
  TabTo(game, kCombineColumn);
  KeepPicture(game, "focus-combine.png");
  CombineExpecting(game, "Combination resulted in Magma (Fluid). Your game has been autosaved.", 5);

  // S switches the slot as the right button does: Wind then goes over Water into slot 0.
  Pick(game, 1, 0);  // Fluid: Water, into slot 0
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 2).glyph == 26; }))
      << game.LastText();
  ASSERT_TRUE(game.Press("s"));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 1).glyph == 26; }))
      << game.LastText();
  Pick(game, 3, 0);  // Air: Wind, into slot 0 over Water
  Pick(game, 1, 0);  // Water into slot 1
  CombineExpecting(game, "Combination resulted in Mist (Air). Your game has been autosaved.", 6);

  Pick(game, 0, 0);  // Fire
  Pick(game, 1, 0);  // Water
  CombineExpecting(game, "Combination resulted in Steam (Air). Your game has been autosaved.", 7);

  // The overview list by its button, closed by its "Return", both with Enter.
  TabTo(game, kSecondButtonColumn);
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Scroll the list using the arrow keys.")) << game.LastText();
  EXPECT_TRUE(game.WaitForScreen([](const DecodedGrid& g) {
    return ListShows(g, "Magma = Fire + Stone");
  })) << game.LastText();
  EXPECT_TRUE(FocusOnButton(game.Last(), kCombineColumn)) << "the focus on the list's Return";
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();

  // A hint by its button, closed with Enter.
  TabTo(game, kHintColumn);
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) {
    return PopupMessage(g).rfind("Something new can be made from an element of ", 0) == 0;
  })) << game.LastText();
  ASSERT_TRUE(game.Press("Return"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
  EXPECT_EQ(game.Progress().size(), 128u);
}

}  // namespace
