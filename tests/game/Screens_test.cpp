// The screens' logic driven pass by pass inside the test process: the game started for real
// (window under Xvfb, shipped data), then pointer state and game state set by hand, so that
// positions, clamping and the selection display are checked cell by cell in `game.screen`.
#include "game/Screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"
#include "tests/game/GameInTempCopy.h"
#include "tests/game/GameProcess.h"
#include "tests/support/CatalogueLookup.h"

namespace {

namespace fs = std::filesystem;
using gamerun::kColumns;
using gamerun::kRows;

struct Cell {
  int glyph, fg, bg;
  bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* os) {
  *os << "{" << c.glyph << ", " << c.fg << ", " << c.bg << "}";
}

Cell At(int x, int y) {
  int ch = -1, fg = -1, bg = -1;
  game.screen->GrabTileInt(x, y, ch, fg, bg);
  return {ch, fg, bg};
}

// The glyphs of `length` cells from (x, y) as text.
std::string Text(int x, int y, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(x + i, y).glyph);
  return text;
}

// No pointer action on the next pass; the pointer rests on a cell where nothing is.
void NoClicks() {
  mousecellx = 50;
  mousecelly = 25;
  mouseclick1 = mouseclick2 = mouseclick3 = 0;
}

void ReleaseLeftAt(int x, int y) {
  NoClicks();
  mousecellx = x;
  mousecelly = y;
  mouseclick1 = 1;
}

class Screens : public ::testing::Test {
 protected:
  // One real start-up for the whole suite, in a copy of the game directory.
  static void SetUpTestSuite() { StartGameInTempCopy(); }

  // A new game on the open display: catalogue and state as start-up leaves them.
  void SetUp() override {
    BuildCatalogue();
    auto screen = game.screen;
    const int columns = game.columns;
    game = GameState{};
    game.screen = screen;
    game.columns = columns;
    NoClicks();
    ClearKeys();
  }

  static void FindEverything() {
    for (const auto& e : elements) e->unlocked = 1;
    for (const auto& c : categories) c->unlocked = 1;
    game.found = 128;
  }
};

TEST_F(Screens, StartUpLeavesANewGame) {
  EXPECT_EQ(game.screen->tmapw, kColumns);
  EXPECT_EQ(game.screen->tmaph, kRows);
  EXPECT_EQ(game.columns, 5);
  EXPECT_TRUE(fs::exists("data/save.dat"));
  EXPECT_EQ(elecount, 128);
}

TEST_F(Screens, CategoriesAreLaidOutInListOrderSkippingHiddenOnes) {
  // "Salt" shows "Minerals" after "Air"; "Fungus" shows "Vegetation" on the next row.
  Element(u"Salt")->unlocked = Category(u"Minerals")->unlocked = 1;
  Element(u"Fungus")->unlocked = Category(u"Vegetation")->unlocked = 1;
  CategoriesScreenPass(false);
  EXPECT_EQ(game.drawn, 1);
  EXPECT_EQ(Text(4, 1, 48), "Click on a category to select an element within.");
  struct Place {
    const char* name;
    int x, y;
  };
  for (const Place& p :
       {Place{"Energy", 4, 5}, Place{"Fluid", 20, 5}, Place{"Earth", 36, 5}, Place{"Air", 52, 5},
        Place{"Minerals", 68, 5}, Place{"Vegetation", 4, 9}}) {
    const auto category = Category(FromUtf8(p.name));
    EXPECT_EQ(At(p.x, p.y), (Cell{category->char_, category->fg, category->bg})) << p.name;
    EXPECT_EQ(Text(p.x + 2, p.y, static_cast<int>(std::string(p.name).size())), p.name);
    EXPECT_EQ(At(p.x + 2, p.y).fg, 8) << p.name;
  }
  EXPECT_EQ(At(20, 9).glyph, 0);  // nothing after Vegetation
  EXPECT_EQ(Text(kColumns - 11, kRows - 2, 7), "Combine");
  EXPECT_EQ(Text(kColumns - 21, kRows - 2, 8), "Overview");
  EXPECT_EQ(At(kColumns - 21, kRows - 2).fg, 46);
  EXPECT_EQ(Text(4, kRows - 2, 14), "Found: 4 / 128");
  EXPECT_EQ(At(4, kRows - 2).fg, 14);
}

TEST_F(Screens, AnEntryIsClickedFromItsGlyphToTheEndOfItsNameOnThreeRows) {
  // "Energy" at (4, 5): its area is columns 4 to 11, rows 4 to 6.
  struct Case {
    int x, y;
    bool opens;
  };
  for (const Case& c : {Case{4, 4, true}, Case{11, 6, true}, Case{8, 5, true}, Case{12, 5, false},
                        Case{3, 5, false}, Case{4, 3, false}, Case{4, 7, false}}) {
    SetUp();
    CategoriesScreenPass(false);
    ReleaseLeftAt(c.x, c.y);
    CategoriesScreenPass(false);
    EXPECT_EQ(game.current == Category(u"Energy").get(), c.opens) << c.x << ", " << c.y;
    EXPECT_EQ(game.drawn, c.opens ? 0 : 1);
  }
  // A pointer resting there without a release does nothing.
  SetUp();
  CategoriesScreenPass(false);
  NoClicks();
  mousecellx = mousecelly = 5;
  CategoriesScreenPass(false);
  EXPECT_EQ(game.current, nullptr);
}

TEST_F(Screens, AScreenTooNarrowForAColumnShowsOneEntryPerRow) {
  game.columns = 0;  // (W - 8) / 16 for a grid of fewer than 24 columns
  CategoriesScreenPass(false);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(At(4, 5 + 4 * i).glyph, categories.At(i)->char_) << i;
  }
  ReleaseLeftAt(4, 9);
  CategoriesScreenPass(false);
  EXPECT_EQ(game.current, Category(u"Fluid").get());
}

TEST_F(Screens, TheSelectionDisplayShowsBothSlotsAndTheActiveOne) {
  const auto fire = Element(u"Fire");
  const Cell fireCell{fire->char_, fire->fg, fire->bg};
  const Cell empty{0, 0, 9};
  struct Case {
    int selslot;
    bool fire0, fire1;
    Cell marker1, marker2, slot0, slot1;
  };
  for (const Case& c : {Case{0, false, false, {26, 8, 9}, {0, 8, 9}, empty, empty},
                        Case{1, true, false, {0, 8, 9}, {26, 8, 9}, fireCell, empty},
                        Case{0, true, true, {26, 8, 9}, {0, 8, 9}, fireCell, fireCell},
                        Case{1, false, true, {0, 8, 9}, {26, 8, 9}, empty, fireCell}}) {
    game.drawn = 0;
    CategoriesScreenPass(false);  // a cleared screen: background 9 under the markers
    game.selslot = c.selslot;
    game.selection = {c.fire0 ? fire : nullptr, c.fire1 ? fire : nullptr};
    CategoriesScreenPass(false);
    EXPECT_EQ(At(0, 1), c.marker1);
    EXPECT_EQ(At(0, 2), c.marker2);
    EXPECT_EQ(At(1, 1), c.slot0);
    EXPECT_EQ(At(1, 2), c.slot1);
  }
}

TEST_F(Screens, ClicksFillTheActiveSlotAndTheRightButtonSwitchesItFirst) {
  game.current = Category(u"Energy").get();
  ScreenPass(false);
  EXPECT_EQ(Text(4, 2, 46), "switch selection. SPACEBAR to exit a category.");
  // Right and left released on "Fire" in one pass: the slot switches, then Fire fills slot 1.
  ReleaseLeftAt(4, 5);
  mouseclick2 = 1;
  ScreenPass(false);
  EXPECT_EQ(game.selection[0], nullptr);
  EXPECT_EQ(game.selection[1], Element(u"Fire"));
  EXPECT_EQ(game.selslot, 0);
  // The right button does nothing while the overview list is shown.
  game.listview = 1;
  NoClicks();
  mouseclick2 = 1;
  ScreenPass(false);
  EXPECT_EQ(game.selslot, 0);
}

TEST_F(Screens, TheSecondButtonIsOverviewOrReturn) {
  game.current = Category(u"Earth").get();
  game.drawn = 1;
  ReleaseLeftAt(kColumns - 16, kRows - 1);  // last cell of the 6 x 3 button
  CategoryScreenPass(false);
  EXPECT_EQ(game.current, nullptr);
  EXPECT_EQ(game.drawn, 0);
  EXPECT_EQ(game.listview, 0);

  game.listscroll = -60;
  ReleaseLeftAt(kColumns - 21, kRows - 3);
  CategoriesScreenPass(false);
  EXPECT_EQ(game.listview, 1);
  EXPECT_EQ(game.listscroll, 4);
  EXPECT_EQ(game.drawn, 0);
}

TEST_F(Screens, OverviewListIsHeldBetweenItsLimits) {
  FindEverything();
  game.listview = 1;
  // Entry n (from 1) begins at y = listscroll + n - 1; row 4 shows the pair from y = 4.
  struct Case {
    int listscroll, held, leftentry;
  };
  for (const Case& c :
       {Case{100, 4, 1}, Case{5, 4, 1}, Case{4, 4, 1}, Case{-1, -1, 6}, Case{-28, -28, 33},
        Case{-92, -92, 97}, Case{-93, -92, 97}, Case{-1000, -92, 97}}) {
    game.listscroll = c.listscroll;
    OverviewListPass();
    EXPECT_EQ(game.listscroll, c.held) << c.listscroll;
    std::vector<std::shared_ptr<ele>> order;
    for (const auto& category : categories)
      for (const auto& e : category->contains) order.push_back(e);
    const ele& left = *order[c.leftentry - 1];
    const ele& right = *order[c.leftentry];
    EXPECT_EQ(At(1, 4), (Cell{left.char_, left.fg, left.bg})) << c.listscroll;
    EXPECT_EQ(Text(3, 4, static_cast<int>(left.name.size())), ToUtf8(left.name));
    EXPECT_EQ(At(kColumns / 2 + 1, 4), (Cell{right.char_, right.fg, right.bg}));
    EXPECT_EQ(Text(kColumns / 2 + 3, 4, static_cast<int>(right.name.size())), ToUtf8(right.name));
  }
}

TEST_F(Screens, OverviewListTextsBandsAndReturn) {
  FindEverything();
  game.listview = 1;
  OverviewListPass();
  EXPECT_EQ(Text(4, 1, 37), "Scroll the list using the arrow keys.");
  EXPECT_EQ(At(4, 1).fg, 14);
  // "Fire = Basic element" with "=" in colour 25, the rest in 0 on 9.
  EXPECT_EQ(Text(3, 4, 20), "Fire = Basic element");
  EXPECT_EQ(At(3, 4), (Cell{'F', 0, 9}));
  EXPECT_EQ(At(8, 4), (Cell{'=', 25, 9}));
  EXPECT_EQ(At(10, 4), (Cell{'B', 0, 9}));
  // Rows 4 to 35 hold 16 pairs; the pair from y = 36 lies under the bottom band.
  EXPECT_NE(At(3, 34).glyph, 0);
  for (int x : {1, 3, 10, kColumns / 2 + 1}) EXPECT_EQ(At(x, 36), (Cell{0, 0, 9})) << x;
  EXPECT_EQ(Text(4, kRows - 2, 16), "Found: 128 / 128");
  EXPECT_EQ(Text(kColumns - 11, kRows - 2, 6), "Return");
  EXPECT_EQ(At(kColumns - 11, kRows - 2).fg, 46);

  ReleaseLeftAt(kColumns - 11 + 5, kRows - 1);
  OverviewListPass();
  EXPECT_EQ(game.listview, 0);
}

TEST_F(Screens, OverviewTextNamesTheIngredients) {
  EXPECT_EQ(OverviewText(*Element(u"Mud")), u"Mud @25@=@@ Soil @25@+@@ Water");
  EXPECT_EQ(OverviewText(*Element(u"Wind")), u"Wind @25@=@@ Basic element");
}

}  // namespace
