// The game with every element found in small desktop windows under a real window manager
// (Openbox): 400 x 700 (a tall window, 66 x 58 cells), 900 x 330 (a wide one, 150 x 27) and
// the smallest, 240 x 288 (40 x 24). The grid follows the window at scale 1: each picture is
// read cell by cell at the grid's size and placement, every element of the largest category
// ("Creatures", 29) is reached and read, the overview list is paged to all 128 entries, and a
// message box (a hint from the "Hint" button) shows whole. With GLOAM_SCREENSHOT_DIR set it
// keeps pictures of the smallest window: small-window-category.png, small-window-overview.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/GridFollow.h"
#include "game/catalogue.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/game/GameProcess.h"
#include "tests/support/CatalogueLookup.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XInput.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace gamerun;

constexpr int kCellW = 6, kCellH = 12;

// The grid a window of width x height pixels gets, as the engine follows it.
FollowedGrid GridFor(int width, int height) {
  return FollowGrid(kColumns, kRows, kCellW, kCellH, width, height, 1);
}

struct Window {
  const char* name;
  int width, height;
};

class SmallWindows : public ::testing::TestWithParam<Window> {
 protected:
  static void SetUpTestSuite() {
    SetPrivateXvfbScreen("1600x1200x24");
    if (EnsureDisplay().empty()) return;
    manager_ = std::make_unique<WindowManager>();
    manager_->Start();
  }
  static void TearDownTestSuite() { manager_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(manager_ && manager_->Running()) << "no window manager";
    const fs::path dir = MakeGameDirectory();
    WriteBytes(dir / "data" / "save.dat", ProgressFile([](int) { return 1; }));
    game_ = std::make_unique<GameProcess>(dir);
    ASSERT_TRUE(game_->WaitForWindow()) << game_->Errors();
    const Window& window = GetParam();
    ASSERT_TRUE(XMoveResizeClient(game_->Window(), 20, 20, window.width, window.height));
    grid_ = GridFor(window.width, window.height);
    game_->SetPlacement(grid_.place);
  }

  // The window's picture as cells at the grid's size and placement, once it has the window's
  // size; an empty grid otherwise.
  DecodedGrid Screen() const {
    std::shared_ptr<TPixmap> picture = game_->Picture();
    const Window& window = GetParam();
    if (!picture || picture->width != window.width || picture->height != window.height) return {};
    return GameDecoder(1).Decode(*picture, grid_.place.x, grid_.place.y, grid_.width, grid_.height);
  }

  static std::string Row(const DecodedGrid& grid, int row) {
    return row >= 0 && row < grid.height ? GameDecoder(1).RowText(grid, row) : "";
  }

  // Captures until `shows` holds; the last picture stays in last_.
  bool WaitFor(const std::function<bool(const DecodedGrid&)>& shows) {
    return WaitUntil(
        [&] {
          last_ = Screen();
          return last_.height > 0 && shows(last_);
        },
        kTimeoutMs);
  }
  bool WaitForRowHolding(int row, const std::string& text) {
    return WaitFor(
        [&](const DecodedGrid& g) { return Row(g, row).find(text) != std::string::npos; });
  }
  std::string LastText() const {
    return last_.height > 0 ? GameDecoder(1).Text(last_) : "(no picture)";
  }

  // The cell (column, row) where `text` stands in the last picture, searching every row.
  bool Find(const std::string& text, int& column, int& row) const {
    for (row = 0; row < last_.height; ++row) {
      const size_t at = Row(last_, row).find(text);
      if (at != std::string::npos) {
        column = static_cast<int>(at);
        return true;
      }
    }
    return false;
  }

  // A name standing whole (blanks or the edge on both sides) in a row of the last picture.
  bool FindWord(const std::string& name) const {
    for (int row = 0; row < last_.height; ++row) {
      if ((" " + Row(last_, row) + " ").find(" " + name + " ") != std::string::npos) return true;
    }
    return false;
  }

  // With GLOAM_SCREENSHOT_DIR set (tools/screenshots.sh), the window as it stands now.
  void KeepPicture(const std::string& name) const {
    const char* dir = std::getenv("GLOAM_SCREENSHOT_DIR");
    std::shared_ptr<TPixmap> picture = game_->Picture();
    if (!dir || !*dir || !picture) return;
    const fs::path file = fs::path(dir) / name;
    EXPECT_EQ(WritePNGFile(*picture, FromUtf8(file.string()), 9), 1) << file;
  }

  bool Click(int column, int row) { return game_->ClickCell(column, row); }

  static inline std::unique_ptr<WindowManager> manager_;
  std::unique_ptr<GameProcess> game_;
  FollowedGrid grid_;
  DecodedGrid last_;
};

// Everything on the categories screen decodes at the followed grid, the footer is whole.
TEST_P(SmallWindows, CategoriesScreenFillsTheFollowedGrid) {
  const int w = grid_.width, h = grid_.height;
  ASSERT_TRUE(WaitForRowHolding(h - 2, "Combine")) << LastText();
  EXPECT_EQ(UndecodedCells(last_), 0) << LastText();
  EXPECT_EQ(Row(last_, h - 2).substr(w - 31, 4), "Hint");
  EXPECT_EQ(Row(last_, h - 2).substr(w - 21, 8), "Overview");
  EXPECT_EQ(Row(last_, h - 2).substr(w - 11, 7), "Combine");
  int column = 0, row = 0;
  ASSERT_TRUE(Find("Found: 128 / 128", column, row)) << LastText();
  EXPECT_EQ(column, 4);
  for (const char* name :
       {"Energy", "Fluid", "Earth", "Air", "Minerals", "Vegetation", "Germs", "Creatures"}) {
    EXPECT_TRUE(Find(name, column, row)) << name << "\n" << LastText();
  }
}

TEST_P(SmallWindows, EveryElementOfTheLargestCategoryIsReachedAndRead) {
  ASSERT_TRUE(WaitForRowHolding(grid_.height - 2, "Combine")) << LastText();
  int column = 0, row = 0;
  ASSERT_TRUE(Find("Creatures", column, row)) << LastText();
  ASSERT_TRUE(Click(column, row));
  ASSERT_TRUE(WaitFor([](const DecodedGrid& g) {
    return GameDecoder(1).Text(g).find("SPACEBAR") != std::string::npos;
  })) << LastText();
  BuildCatalogue();
  std::vector<std::string> creatures;
  for (const auto& e : Category(u"Creatures")->contains) creatures.push_back(ToUtf8(e->name));
  ASSERT_EQ(creatures.size(), 29u);
  std::set<std::string> seen;
  for (int page = 0; page < 30 && seen.size() < creatures.size(); ++page) {
    EXPECT_EQ(UndecodedCells(last_), 0) << LastText();
    for (const std::string& name : creatures) {
      if (FindWord(name)) seen.insert(name);
    }
    if (seen.size() == creatures.size()) break;
    // More lies below: the mark says so at the right edge.
    bool marked = false;
    for (int row = 0; row < last_.height; ++row) {
      marked = marked || last_.At(grid_.width - 2, row).glyph == 25;
    }
    EXPECT_TRUE(marked) << LastText();
    if (page == 0) KeepPicture("small-window-category.png");
    const std::string before = GameDecoder(1).Text(last_);
    ASSERT_TRUE(game_->Press("Down"));
    if (!WaitFor([&](const DecodedGrid& g) { return GameDecoder(1).Text(g) != before; })) break;
  }
  std::string missing;
  for (const std::string& name : creatures) missing += seen.count(name) ? "" : name + " ";
  EXPECT_EQ(missing, "") << LastText();
}

TEST_P(SmallWindows, OverviewListReachesAll128Entries) {
  ASSERT_TRUE(WaitForRowHolding(grid_.height - 2, "Combine")) << LastText();
  ASSERT_TRUE(game_->Press("o"));
  ASSERT_TRUE(WaitFor([](const DecodedGrid& g) {
    return GameDecoder(1).Text(g).find("Scroll the list") != std::string::npos;
  })) << LastText();
  // Each entry reads "Name = A + B" or "Name = Basic element", whole, somewhere on a page.
  BuildCatalogue();
  std::vector<std::string> texts;
  for (const auto& e : elements) {
    texts.push_back(ToUtf8(e->name) + " = " +
                    (e->req1 ? ToUtf8(e->req1->name) + " + " + ToUtf8(e->req2->name)
                             : std::string("Basic element")));
  }
  if (grid_.width == 40) KeepPicture("small-window-overview.png");
  std::set<std::string> seen;
  for (int page = 0; page < 40 && seen.size() < texts.size(); ++page) {
    EXPECT_EQ(UndecodedCells(last_), 0) << LastText();
    for (const std::string& text : texts) {
      if (FindWord(text)) seen.insert(text);
    }
    if (seen.size() == texts.size()) break;
    const std::string before = GameDecoder(1).Text(last_);
    ASSERT_TRUE(game_->Press("Down"));
    if (!WaitFor([&](const DecodedGrid& g) { return GameDecoder(1).Text(g) != before; })) break;
  }
  EXPECT_EQ(seen.size(), 128u) << LastText();
}

// A message box (the hint, from the "Hint" button) stands whole in the middle of the grid.
TEST_P(SmallWindows, AMessageBoxIsWhole) {
  const int w = grid_.width, h = grid_.height;
  ASSERT_TRUE(WaitForRowHolding(h - 2, "Hint")) << LastText();
  ASSERT_TRUE(Click(w - 31 + 1, h - 2));
  const int boxx = w / 2 - 19, boxy = h / 2 - 4;
  ASSERT_TRUE(WaitForRowHolding(boxy + 1, "You have found every element.")) << LastText();
  // The frame's four corners and both sides, the option on its row.
  EXPECT_EQ(last_.At(boxx, boxy).glyph, 214) << LastText();
  EXPECT_EQ(last_.At(boxx + 37, boxy).glyph, 183);
  EXPECT_EQ(last_.At(boxx, boxy + 7).glyph, 211);
  EXPECT_EQ(last_.At(boxx + 37, boxy + 7).glyph, 189);
  EXPECT_NE(Row(last_, boxy + 6).find("Ok"), std::string::npos);
  EXPECT_NE(Row(last_, boxy).find("Hint"), std::string::npos);
  ASSERT_TRUE(game_->Press("Return"));
  ASSERT_TRUE(WaitFor([&](const DecodedGrid& g) {
    return Row(g, boxy + 1).find("You have found") == std::string::npos;
  })) << LastText();
}

INSTANTIATE_TEST_SUITE_P(Windows, SmallWindows,
                         ::testing::Values(Window{"Tall400x700", 400, 700},
                                           Window{"Wide900x330", 900, 330},
                                           Window{"Smallest240x288", 240, 288}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
