// The screens on grids of other sizes than the game's own 96 x 40, as a grid that follows the
// window gives them: from the smallest, 40 x 24, to a phone's upright and sideways grids and
// desktop windows of 400 x 700 and 900 x 330. The game is started for real (window under Xvfb,
// shipped data); then the grid's size is set by hand and passes are driven with pointer state
// and keys set by hand, and `game.screen` is read cell by cell.
#include "game/ScreenLayout.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "game/EntryGrid.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/Screens.h"
#include "game/catalogue.h"
#include "platform/input/Input.h"
#include "tests/game/GameInTempCopy.h"
#include "tests/game/GameProcess.h"
#include "tests/support/CatalogueLookup.h"
#include "tests/support/SdlEvents.h"

namespace {

struct Size {
  int width, height;
};
// The smallest grid, desktop windows of 400 x 700 and 900 x 330 at scale 1, a phone upright
// and sideways (DPR 3), 360 x 640 at DPR 2, a laptop at 200 % zoom, the engine's default 32 rows.
constexpr Size kSizes[] = {{40, 24}, {66, 58},  {150, 27}, {65, 70}, {140, 32},
                           {60, 53}, {106, 30}, {96, 32},  {41, 25}};

int Glyph(int x, int y) {
  int ch = -1, fg = -1, bg = -1;
  game.screen->GrabTileInt(x, y, ch, fg, bg);
  return ch;
}

int Fg(int x, int y) {
  int ch = -1, fg = -1, bg = -1;
  game.screen->GrabTileInt(x, y, ch, fg, bg);
  return fg;
}

std::string Text(int x, int y, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(Glyph(x + i, y));
  return text;
}

// The whole row as text, trailing blanks (glyph 0) dropped.
std::string Row(int y) {
  std::string text = Text(0, y, display.width);
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

std::string U8(const String& s) {
  return ToUtf8(s);
}

// The name of the button named on the cell (x, y) of the screen, or "" where none is.
std::string NamedButtonAt(int x, int y) {
  for (const NamedCells& named : game.screen->names) {
    if (named.role == ControlRole::Button && x >= named.x && x < named.x + named.w &&
        y >= named.y && y < named.y + named.h)
      return ToUtf8(named.name);
  }
  return "";
}

void NoClicks() {
  mousecellx = -1;
  mousecelly = -1;
  mouseclick1 = mouseclick2 = mouseclick3 = 0;
}

void ReleaseLeftAt(int x, int y) {
  NoClicks();
  mousecellx = x;
  mousecelly = y;
  mouseclick1 = 1;
}

class ScreenLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartGameInTempCopy(); }
  static void TearDownTestSuite() { UseGrid({96, 40}); }

  void SetUp() override {
    BuildCatalogue();
    game = GameState{};
    UseGrid({96, 40});
    NoClicks();
    ClearKeys();
  }

  // The grid's size as the window would give it; the screen is laid out anew.
  static void UseGrid(Size size) {
    display.width = size.width;
    display.height = size.height;
    game.screen = tilemap::Create(size.width, size.height);
    game.columns = (size.width - 8) / 16;
    game.drawn = 0;
  }

  static void FindEverything() {
    for (const auto& e : elements) e->unlocked = 1;
    for (const auto& c : categories) c->unlocked = 1;
    game.found = 128;
  }

  // The words of help lines written from column 4 of row 1, read back from the screen.
  static std::string HelpOnScreen(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
      text += (text.empty() ? "" : " ") + Row(1 + static_cast<int>(i)).substr(4);
    }
    return text;
  }
};

TEST(WrapText, CutsAtSpacesAndCutsWordsLongerThanALine) {
  using Lines = std::vector<String>;
  EXPECT_EQ(WrapText(u"Scroll the list using the arrow keys.", 35),
            (Lines{u"Scroll the list using the arrow", u"keys."}));
  EXPECT_EQ(WrapText(u"one two", 7), (Lines{u"one two"}));
  EXPECT_EQ(WrapText(u"one two", 6), (Lines{u"one", u"two"}));
  EXPECT_EQ(WrapText(u"abcdefgh ij", 3), (Lines{u"abc", u"def", u"gh", u"ij"}));
  EXPECT_EQ(WrapText(u"", 10), Lines{});
  EXPECT_EQ(WrapText(u"word", 0), Lines{});
}

TEST_F(ScreenLayout, HelpTextsWrapAtTheGridsEdgeAndKeepEveryWord) {
  const std::string category =
      "Select two elements with LMB and combine them with ENTER. RMB to switch selection. "
      "SPACEBAR to exit a category.";
  for (const Size size : kSizes) {
    UseGrid(size);
    game.current = Category(u"Energy").get();
    CategoryScreenPass(false);
    const size_t lines = CategoryHelp().size();
    EXPECT_EQ(HelpOnScreen(lines), category) << size.width << " x " << size.height;
    if (size.width >= 68) {
      EXPECT_EQ(lines, 2u) << "the two lines of the 96-column screen";
    }
    // Entries and their click areas start below the help text, one blank row between.
    EXPECT_GT(EntryRow(0) - 1, static_cast<int>(lines) + 1) << size.width;
    EXPECT_EQ(Glyph(EntryColumn(0), EntryRow(0)), Element(u"Fire")->char_) << size.width;

    game.current = nullptr;
    game.drawn = 0;
    CategoriesScreenPass(false);
    EXPECT_EQ(HelpOnScreen(CategoriesHelp().size()),
              "Click on a category to select an element within.");
    game.listview = 1;
    OverviewListPass();
    EXPECT_EQ(HelpOnScreen(OverviewHelp().size()), "Scroll the list using the arrow keys.");
    game.listview = 0;
  }
}

TEST_F(ScreenLayout, FooterControlsNeverOverlapFoundOrEachOther) {
  game.found = 128;
  for (const Size size : kSizes) {
    UseGrid(size);
    CategoriesScreenPass(false);
    const int w = size.width, h = size.height;
    const int found = w >= 52 ? h - 2 : h - 4;
    EXPECT_EQ(Text(4, found, 16), "Found: 128 / 128") << w << " x " << h;
    EXPECT_EQ(Text(w - 31, h - 2, 4), "Hint") << w;
    EXPECT_EQ(Text(w - 21, h - 2, 8), "Overview") << w;
    EXPECT_EQ(Text(w - 11, h - 2, 7), "Combine") << w;
    EXPECT_EQ(Fg(w - 31, h - 2), 46) << w;
    // Nothing else on the buttons' row between them.
    const std::string row = Row(h - 2);
    EXPECT_EQ(row.substr(w - 31, 10), std::string("Hint") + std::string(6, '\0')) << w;
    if (found == h - 2) {
      EXPECT_EQ(row.substr(20, w - 31 - 20), std::string(w - 51, '\0')) << w;
    }
  }
}

TEST_F(ScreenLayout, TheButtonsActOnTheirOwnCellsOnEveryGrid) {
  for (const Size size : kSizes) {
    SetUp();
    UseGrid(size);
    CategoriesScreenPass(false);
    ReleaseLeftAt(size.width - 21 + 5, size.height - 1);
    CategoriesScreenPass(false);
    EXPECT_EQ(game.listview, 1) << size.width << " x " << size.height;
    OverviewListPass();
    ReleaseLeftAt(size.width - 11, size.height - 3);
    OverviewListPass();
    EXPECT_EQ(game.listview, 0) << size.width << " x " << size.height;
  }
}

// Every element of the largest category, "Creatures" (29), is reached by Down alone, each
// shown whole, with the marks telling whether more lies above or below.
TEST_F(ScreenLayout, ACategoryThatDoesNotFitScrollsWithMarks) {
  FindEverything();
  for (const Size size : kSizes) {
    SetUp();
    FindEverything();
    UseGrid(size);
    game.current = Category(u"Creatures").get();
    std::set<std::string> seen;
    bool scrolled = false;
    CategoryScreenPass(false);
    bool fits = true;
    for (int i = 0; i < 29; ++i) fits = fits && EntryShown(i);
    for (int step = 0; step < 40; ++step) {
      CategoryScreenPass(false);
      for (int i = 0; i < 29; ++i) {
        if (!EntryShown(i)) continue;
        const auto& e = *game.current->contains.At(i);
        ASSERT_LT(EntryRow(i) + 1, FooterTop()) << "an entry reaches the footer";
        if (Text(EntryColumn(i) + 2, EntryRow(i), static_cast<int>(e.name.size())) == U8(e.name))
          seen.insert(U8(e.name));
      }
      const bool above = game.entryscroll > 0;
      EXPECT_EQ(Glyph(size.width - 2, EntryRow(game.entryscroll * game.columns)) == 24, above);
      const int before = game.entryscroll;
      PushKeyPress(SDL_SCANCODE_DOWN);
      CategoryScreenPass(false);
      if (game.entryscroll == before) break;
      scrolled = true;
    }
    EXPECT_EQ(seen.size(), 29u) << size.width << " x " << size.height;
    EXPECT_EQ(scrolled, !fits) << size.width << " x " << size.height;
  }
}

TEST_F(ScreenLayout, ScrollMarksAreClickedAndTheScrollStartsAgainInAnotherCategory) {
  FindEverything();
  UseGrid({40, 24});
  game.current = Category(u"Creatures").get();
  CategoryScreenPass(false);
  EXPECT_EQ(game.entryscroll, 0);
  // The mark below, at the right edge of the last row in view.
  int last = 0;
  for (int i = 0; i < 29; ++i) last = EntryShown(i) ? i : last;
  const int markrow = EntryRow(last);
  EXPECT_EQ(Glyph(38, markrow), 25);
  // Named where it is drawn, so the keyboard focus and a screen reader reach it too.
  EXPECT_EQ(NamedButtonAt(38, markrow), "Scroll down");
  EXPECT_EQ(NamedButtonAt(38, EntryRow(0)), "");
  ReleaseLeftAt(38, markrow + 1);
  CategoryScreenPass(false);
  NoClicks();
  EXPECT_GT(game.entryscroll, 0);
  EXPECT_EQ(game.drawn, 0);
  CategoryScreenPass(false);
  EXPECT_EQ(Glyph(38, EntryRow(game.entryscroll * game.columns)), 24);
  EXPECT_EQ(NamedButtonAt(38, EntryRow(game.entryscroll * game.columns)), "Scroll up");
  // Up by the wheel's notch away from the player.
  const int scrolled = game.entryscroll;
  PushWheel(1);
  CategoryScreenPass(false);
  EXPECT_EQ(game.entryscroll, scrolled - 1);
  // Another category starts at its top.
  game.current = Category(u"Minerals").get();
  game.drawn = 0;
  CategoryScreenPass(false);
  EXPECT_EQ(game.entryscroll, 0);
}

// The overview list shows each entry whole and its pages reach every one of the 128 entries at
// every height; at 40 rows the four positions of the first release stay.
TEST_F(ScreenLayout, OverviewListReachesEveryEntryWholeAtEveryHeight) {
  std::vector<std::shared_ptr<ele>> order;
  for (const auto& category : categories)
    for (const auto& e : category->contains) order.push_back(e);
  for (const Size size : {kSizes[0], kSizes[1], kSizes[2], kSizes[3], kSizes[4], kSizes[7],
                          Size{96, 40}, Size{96, 24}}) {
    SetUp();
    FindEverything();
    UseGrid(size);
    game.listview = 1;
    std::set<std::string> seen;
    std::vector<int> positions;
    for (int page = 0; page < 40; ++page) {
      OverviewListPass();  // holds the scroll Down took past the last page, and draws
      if (!positions.empty() && game.listscroll == positions.back()) break;
      positions.push_back(game.listscroll);
      for (int y = 4; y < size.height - 4; ++y) {
        const std::string row = Row(y);
        for (const auto& e : order) {
          const std::string text = U8(e->name) + " = " +
                                   (e->req1 ? U8(e->req1->name) + " + " + U8(e->req2->name)
                                            : std::string("Basic element"));
          if (row.find(text) != std::string::npos && (row.find(text) + text.size() == row.size() ||
                                                      row[row.find(text) + text.size()] == 0))
            seen.insert(U8(e->name));
        }
      }
      PushKeyPress(SDL_SCANCODE_DOWN);
      OverviewListPass();
    }
    EXPECT_EQ(seen.size(), 128u) << size.width << " x " << size.height;
    if (size.width == 96 && size.height == 40) {
      EXPECT_EQ(positions, (std::vector<int>{4, -28, -60, -92}));
    }
  }
}

}  // namespace
