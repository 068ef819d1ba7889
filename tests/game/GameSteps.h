// GameSteps: the moves a player makes in the real game (see GameProcess.h), shared by the tests
// that drive it: waiting for the first screen, opening categories, picking the two elements that
// make a discovery, reading the pop-up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/game/GameProcess.h"

namespace gamerun {

// Waits for the game's window and its first screen.
inline void Start(GameProcess& game) {
  ASSERT_TRUE(game.WaitForWindow()) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: ")) << game.LastText();
}

inline void ExpectPopup(GameProcess& game, const std::string& message) {
  EXPECT_TRUE(game.WaitForScreen([&](const DecodedGrid& grid) {
    return PopupMessage(grid) == message;
  })) << "wanted: "
      << message << "\n"
      << game.LastText();
}

// The first screen of a new game: the help line, the four starting categories with their signs,
// no fifth, and the footer's texts in their colours.
inline void ExpectStartingCategories(const DecodedGrid& screen) {
  EXPECT_EQ(GameProcess::Text(screen, 1, 4, 48),
            "Click on a category to select an element within.");
  EXPECT_EQ(GameProcess::Text(screen, kFooterRow, kSecondButtonColumn, 8), "Overview");
  EXPECT_EQ(GameProcess::Text(screen, kFooterRow, kCombineColumn, 7), "Combine");
  const char* names[] = {"Energy", "Fluid", "Earth", "Air"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Trim(GameProcess::Text(screen, EntryRow(i), EntryColumn(i) + 2, 14)), names[i]);
  }
  EXPECT_EQ(Trim(GameProcess::Text(screen, EntryRow(5))), "");  // no fifth category
  EXPECT_EQ(screen.At(EntryColumn(0), EntryRow(0)), (DecodedCell{228, 40, 17}));  // Energy
  EXPECT_EQ(screen.At(6, EntryRow(0)).fg, 8);
  EXPECT_EQ(screen.At(4, kFooterRow).fg, 14);
  EXPECT_EQ(screen.At(kCombineColumn, kFooterRow).fg, 46);
}

// Opens the category whose entry is i on the categories screen.
inline void OpenCategory(GameProcess& game, int i) {
  ASSERT_TRUE(game.ClickCell(EntryColumn(i), EntryRow(i)));
  ASSERT_TRUE(game.WaitForText(2, 4, "switch selection. SPACEBAR to exit a category."))
      << game.LastText();
}

inline void BackToCategories(GameProcess& game) {
  ASSERT_TRUE(game.Press("space"));
  ASSERT_TRUE(game.WaitForText(1, 4, "Click on a category")) << game.LastText();
}

// Puts Fire (from Energy) into slot 0 and Stone (from Earth) into slot 1: Enter then discovers
// Magma.
inline void SelectFireAndStone(GameProcess& game) {
  OpenCategory(game, 0);                                         // Energy
  ASSERT_TRUE(game.ClickCell(EntryColumn(0) + 3, EntryRow(0)));  // on the name "Fire"
  // Fire in slot 0, the marker on slot 1.
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 2).glyph == 26; }))
      << game.LastText();
  EXPECT_EQ(game.Last().At(1, 1), (DecodedCell{19, 32, 18}));
  BackToCategories(game);
  EXPECT_EQ(game.Last().At(1, 1), (DecodedCell{19, 32, 18}));    // the selection stays
  OpenCategory(game, 2);                                         // Earth
  ASSERT_TRUE(game.ClickCell(EntryColumn(0), EntryRow(0) - 1));  // the row above "Stone"
  ASSERT_TRUE(game.WaitForScreen([](const DecodedGrid& g) { return g.At(0, 1).glyph == 26; }))
      << game.LastText();
}

// In the game's child process run as root: gives up root, so that file permissions apply as
// they do for a player.
inline void ActAsPlayer() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
}

}  // namespace gamerun
