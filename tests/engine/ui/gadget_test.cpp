#include "engine/ui/gadget.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"

namespace {

constexpr uint8_t kDot = '.';  // the glyph every test grid starts with
constexpr uint8_t kGridFg = 1, kGridBg = 2;

// A grid of dots in colours 1 on 2, so that every cell a gadget writes shows.
std::shared_ptr<tilemap> Grid(int w, int h) {
  auto grid = tilemap::Create(w, h);
  grid->SetTiles(0, 0, w, h, kDot, kGridFg, kGridBg, 1);
  return grid;
}

// The glyph of a cell as text: the frame glyphs as their code page 437 shapes, glyph 0 (title
// bar, empty check box) as "=", printable ASCII as itself, anything else as "?".
std::string Glyph(int ch) {
  switch (ch) {
    case 0:
      return "=";
    case 214:
      return "╓";
    case 183:
      return "╖";
    case 211:
      return "╙";
    case 189:
      return "╜";
    case 186:
      return "║";
    case 251:
      return "√";
    default:
      return ch >= 32 && ch < 127 ? std::string(1, static_cast<char>(ch)) : "?";
  }
}

std::string Row(const tilemap& grid, int y) {
  std::string row;
  for (int x = 0; x < grid.tmapw; ++x) {
    int ch = -1, fg, bg;
    grid.GrabTileInt(x, y, ch, fg, bg);
    row += Glyph(ch);
  }
  return row;
}

std::vector<std::string> Rows(const tilemap& grid) {
  std::vector<std::string> rows;
  for (int y = 0; y < grid.tmaph; ++y) rows.push_back(Row(grid, y));
  return rows;
}

struct Cell {
  int ch, fg, bg;
};

Cell At(const tilemap& grid, int x, int y) {
  Cell c{-1, -1, -1};
  grid.GrabTileInt(x, y, c.ch, c.fg, c.bg);
  return c;
}

// Rows without the untouched cells at their right end: what a label wrote on each row.
std::vector<std::string> Written(const tilemap& grid) {
  std::vector<std::string> rows;
  for (int y = 0; y < grid.tmaph; ++y) {
    std::string row;
    int end = grid.tmapw;
    while (end > 0 && At(grid, end - 1, y).fg == kGridFg) --end;
    for (int x = 0; x < end; ++x) row += Glyph(At(grid, x, y).ch);
    rows.push_back(row);
  }
  return rows;
}

// Clears the engine-wide pointer state that check boxes read.
class GadgetTest : public ::testing::Test {
 protected:
  void SetUp() override { mousecellx = mousecelly = mouseclick1 = 0; }
  void TearDown() override { SetUp(); }
};

// ---------------------------------------------------------------------------------------------
// Creation

TEST_F(GadgetTest, CreateFillsTheGivenFieldsAndAppendsToTheParent) {
  auto window = gadget::CreateWindow(u"Win", 1, 2, 30, 8, nullptr);
  auto label = gadget::CreateLabel(u"Text", 3, 4, 20, 5, window);
  auto box = gadget::CreateCheckbox(u"Opt", 5, 6, window);

  EXPECT_EQ(window->kind, gadget::WINDOW);
  EXPECT_EQ(label->kind, gadget::LABEL);
  EXPECT_EQ(box->kind, gadget::CHECKBOX);
  EXPECT_EQ((std::vector<int>{label->x, label->y, label->w, label->h}),
            (std::vector<int>{3, 4, 20, 5}));
  EXPECT_EQ((std::vector<int>{box->x, box->y, box->w, box->h}), (std::vector<int>{5, 6, 0, 0}));
  EXPECT_EQ(ToUtf8(label->title), "Text");
  ASSERT_EQ(window->child.Count(), 2);
  EXPECT_EQ(window->child.First(), label);
  EXPECT_EQ(window->child.Last(), box);
  EXPECT_TRUE(label->child.IsEmpty());

  // Every other field keeps its initial value.
  EXPECT_EQ((std::vector<int>{box->bordercolor, box->TextColor, box->bgcolor, box->hidden,
                              box->state, box->active}),
            (std::vector<int>{28, 0, 255, 0, 0, 0}));
  EXPECT_EQ(box->nextactive, nullptr);
}

TEST_F(GadgetTest, GridShortcutsDrawAFreshGadgetWithoutParent) {
  auto grid = Grid(8, 2);
  auto window = grid->DrawWindow(u"", 0, 0, 3, 2);
  auto label = grid->DrawLabel(u"ab", 4, 1, 2, 1);
  EXPECT_EQ(window->kind, gadget::WINDOW);
  EXPECT_EQ(label->kind, gadget::LABEL);
  EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"╓.╖.....", "╙.╜.ab.."}));
  EXPECT_NE(grid->DrawLabel(u"ab", 4, 1, 2, 1), label);
}

// ---------------------------------------------------------------------------------------------
// Windows

struct WindowCase {
  const char* name;
  const char16_t* title;
  int w, h;
  std::vector<std::string> rows;  // of an 8 x 4 grid, the window at (1, 0)
};

class WindowFrame : public GadgetTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowFrame, DrawsFrameAndTitle) {
  const WindowCase& c = GetParam();
  auto grid = Grid(8, 4);
  gadget::CreateWindow(c.title, 1, 0, c.w, c.h, nullptr)->draw(*grid, 0, 0);
  EXPECT_EQ(Rows(*grid), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowFrame,
    ::testing::Values(
        WindowCase{
            "OneRowIsBrackets", u"Hi", 6, 1, {".[=Hi=].", "........", "........", "........"}},
        WindowCase{
            "TwoRowsHaveNoSides", u"", 6, 2, {".╓....╖.", ".╙....╜.", "........", "........"}},
        WindowCase{"TitleCutToWidthLessFour",
                   u"Window",
                   6,
                   4,
                   {".╓=Wi=╖.", ".║....║.", ".║....║.", ".╙....╜."}},
        WindowCase{"WidthFourHasBarButNoText",
                   u"Hi",
                   4,
                   2,
                   {".╓==╖...", ".╙..╜...", "........", "........"}},
        WindowCase{
            "WidthTwoHasNoBar", u"Hi", 2, 2, {".╓╖.....", ".╙╜.....", "........", "........"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GadgetTest, WindowColours) {
  auto grid = Grid(8, 3);
  auto window = gadget::CreateWindow(u"Hi", 0, 0, 8, 3, nullptr);
  window->TextColor = 7;
  window->draw(*grid, 0, 0);
  // Frame in the border colour on the untouched background; bar solid; text on the bar.
  EXPECT_EQ(At(*grid, 0, 1).fg, 28);
  EXPECT_EQ(At(*grid, 0, 1).bg, kGridBg);
  EXPECT_EQ(At(*grid, 1, 0).fg, 28);
  EXPECT_EQ(At(*grid, 1, 0).bg, 28);
  Cell text = At(*grid, 2, 0);
  EXPECT_EQ(text.ch, 'H');
  EXPECT_EQ(text.fg, 7);
  EXPECT_EQ(text.bg, 28);
  // The inside is never written.
  EXPECT_EQ(At(*grid, 3, 1).ch, kDot);
  EXPECT_EQ(At(*grid, 3, 1).fg, kGridFg);
}

// ---------------------------------------------------------------------------------------------
// Labels

struct WrapCase {
  const char* name;
  std::u16string title;
  int w, h;
  std::vector<std::string> rows;  // what each row of a 40 x (rows) grid received
};

class LabelWrap : public GadgetTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrap, WritesRows) {
  const WrapCase& c = GetParam();
  auto grid = Grid(40, static_cast<int>(c.rows.size()));
  gadget::CreateLabel(c.title, 0, 0, c.w, c.h, nullptr)->draw(*grid, 0, 0);
  EXPECT_EQ(Written(*grid), c.rows);
}

const std::u16string kBreak(1, char16_t{255});

INSTANTIATE_TEST_SUITE_P(
    Text, LabelWrap,
    ::testing::Values(
        // The pop-up's message: the first row ends with "Your", 35 characters.
        WrapCase{"GameMessage",
                 u"Combination resulted in Water. Your game has been autosaved.",
                 36,
                 5,
                 {"Combination resulted in Water. Your", "game has been autosaved.", "", "", ""}},
        WrapCase{"FitsOnOneRowEvenWithHeightZero", u"abc", 3, 0, {"abc", ""}},
        WrapCase{"FitsOnOneRowEvenWithNegativeHeight", u"abc", 3, -1, {"abc", ""}},
        WrapCase{
            "BreakEndsAShortRow", u"one two" + kBreak + u"three", 20, 3, {"one two", "three", ""}},
        WrapCase{"OneWordThenBreakHasALeadingBlank", u"word" + kBreak, 10, 3, {" word", "", ""}},
        // A split word's rows hold exactly w cells, the last being "-".
        WrapCase{"SplitWord", u"abcdefghij", 4, 5, {"abc-", "def-", "", "ghij", ""}},
        WrapCase{"SplitWordAfterText", u"ab cdefgh", 5, 4, {"ab c-", "", "defgh", ""}},
        // With no room left for a piece of the word, the row is not written past the label.
        WrapCase{"SplitNeverPassesTheWidth",
                 u"split a verylongword",
                 8,
                 4,
                 {"split a ", "verylon-", "gword", ""}},
        // A word of w or w - 1 characters that starts a row comes after an empty row.
        WrapCase{"WordOfWidth", u"abcd ef", 4, 4, {"", "abcd", "ef", ""}},
        WrapCase{"WordOfWidthLessOne", u"abc de", 4, 4, {"", "abc", "de", ""}},
        WrapCase{"CutAfterHeightRows", u"aa bb cc dd", 4, 2, {"aa", "bb", "", ""}},
        // Height 0 still makes the first pass, which here writes the row the break ends.
        WrapCase{"HeightZeroMakesOnePass", kBreak + u"abcde", 4, 0, {" ", ""}},
        WrapCase{"NegativeHeightWritesNothing", kBreak + u"abcde", 4, -1, {"", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GadgetTest, WrappedLabelDrawsTheSameCellsTwice) {
  auto label = gadget::CreateLabel(u"split a verylongword and more", 1, 1, 8, 6, nullptr);
  label->TextColor = 7;
  label->bgcolor = 5;
  auto once = Grid(12, 8);
  label->draw(*once, 0, 0);
  auto twice = Grid(12, 8);
  label->draw(*twice, 0, 0);
  label->draw(*twice, 0, 0);
  EXPECT_EQ(twice->tmap, once->tmap);
  EXPECT_EQ(ToUtf8(label->title), "split a verylongword and more");
  EXPECT_EQ(Written(*once)[2], ".verylon-");
  Cell c = At(*once, 1, 2);
  EXPECT_EQ(c.fg, 7);
  EXPECT_EQ(c.bg, 5);
}

// Rows counted past the last int row lie outside the grid: nothing is written and the row
// position does not overflow (the sanitizer build stops on an overflow).
TEST_F(GadgetTest, WrappedLabelAtTheEndOfTheIntRangeWritesNothing) {
  auto grid = Grid(8, 2);
  gadget::CreateLabel(u"aa bb cc dd ee", 0, INT32_MAX - 1, 4, 6, nullptr)->draw(*grid, 0, 0);
  EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"........", "........"}));
}

// ---------------------------------------------------------------------------------------------
// The tree

TEST_F(GadgetTest, ChildrenDrawRelativeToTheirParents) {
  auto grid = Grid(9, 4);
  auto window = gadget::CreateWindow(u"", 1, 0, 7, 4, nullptr);
  auto label = gadget::CreateLabel(u"ok", 1, 1, 4, 1, window);
  auto button = gadget::CreateLabel(u"go", 2, 1, 0, 0, label);
  button->kind = gadget::BUTTON;  // buttons are plain gadgets of that kind; no width needed
  window->draw(*grid, 1, 0);
  EXPECT_EQ(Rows(*grid),
            (std::vector<std::string>{"..╓.....╖", "..║ok...║", "..║..go.║", "..╙.....╜"}));
}

TEST_F(GadgetTest, HiddenGadgetHidesItsWholeSubtree) {
  auto grid = Grid(8, 3);
  auto window = gadget::CreateWindow(u"", 0, 0, 8, 3, nullptr);
  auto shown = gadget::CreateLabel(u"ab", 1, 1, 2, 1, window);
  auto hidden = gadget::CreateLabel(u"cd", 4, 1, 2, 1, window);
  hidden->hidden = 1;
  window->draw(*grid, 0, 0);
  EXPECT_EQ(Row(*grid, 1), "║ab....║");

  auto untouched = Grid(8, 3);
  window->hidden = 1;  // the visible child goes with its parent
  window->draw(*untouched, 0, 0);
  EXPECT_EQ(untouched->tmap, Grid(8, 3)->tmap);
}

// ---------------------------------------------------------------------------------------------
// Check boxes

TEST_F(GadgetTest, CheckboxTogglesOnAReleaseOverItsCell) {
  auto grid = Grid(8, 2);
  auto window = gadget::CreateLabel(u"", 1, 0, 0, 0, nullptr);  // writes nothing itself
  auto box = gadget::CreateCheckbox(u"Opt", 1, 1, window);      // at grid cell (2, 1)
  auto draw = [&] {
    window->draw(*grid, 0, 0);
    return Row(*grid, 1);
  };

  EXPECT_EQ(draw(), "..=.Opt.");
  EXPECT_EQ(box->state, 0);

  mousecellx = 2, mousecelly = 1, mouseclick1 = 1;
  EXPECT_EQ(draw(), "..=.Opt.");  // the box toggles after it is drawn
  EXPECT_EQ(box->state, 1);
  mouseclick1 = 0;
  EXPECT_EQ(draw(), "..√.Opt.");
  EXPECT_EQ(box->state, 1);

  for (auto [x, y] : {std::pair{3, 1}, std::pair{2, 0}, std::pair{1, 1}}) {
    mousecellx = x, mousecelly = y, mouseclick1 = 1;
    draw();
    EXPECT_EQ(box->state, 1) << "click at " << x << "," << y;
  }
  mousecellx = 2, mousecelly = 1;
  draw();
  EXPECT_EQ(box->state, 0);
}

TEST_F(GadgetTest, CheckboxGlyphForOtherStates) {
  auto grid = Grid(4, 1);
  auto box = gadget::CreateCheckbox(u"", 0, 0, nullptr);
  box->state = 2;  // (2 * 251) mod 256
  box->draw(*grid, 0, 0);
  EXPECT_EQ(At(*grid, 0, 0).ch, '.');  // an empty caption writes nothing, box included
  box->title.assign(1, u'x');
  box->draw(*grid, 0, 0);
  EXPECT_EQ(At(*grid, 0, 0).ch, 246);
  mousecellx = 0, mousecelly = 0, mouseclick1 = 1;
  box->draw(*grid, 0, 0);
  EXPECT_EQ(box->state, 0);  // any state but 0 toggles to 0
}

}  // namespace
