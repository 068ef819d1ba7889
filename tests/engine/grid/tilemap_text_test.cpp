/*
 * Checks tilemap::InsertString, which writes a UTF-16 text into grid cells one code unit at a
 * time, with optional "@number@" colour codes and optional line breaks (code unit 255). Fixed
 * cases check glyphs and row-0 foregrounds on a 5 x 2 grid, a few single tests cover clipping,
 * force and row overflow, and two sweeps compare every byte of the grid against
 * LiteralInsertString, a plain one-character-per-SetTile version of the same rule.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/grid/tilemap.h"
#include "tests/support/GridText.h"
#include "tests/support/Watchdog.h"

namespace {

// The code unit that starts a new row when newlines is set; with newlines off it is written like
// any other glyph.
constexpr char16_t kBreak = 255;

// Reads the foreground of every cell in row y, left to right, so a case can show which cells were
// written and in which colour.
std::vector<int> ForegroundsOfRow(const tilemap& map, int y) {
  std::vector<int> out;
  for (int x = 0; x < map.tmapw; ++x) {
    int ch = 0, fg = 0, bg = 0;
    map.GrabTileInt(x, y, ch, fg, bg);
    out.push_back(fg);
  }
  return out;
}

// Text written with fg 3, bg 255, force 0 into a 5 x 2 grid of '.' in colour 7 on 8.
struct TextCase {
  const char* name;
  int x, y;
  String text;
  int colorcodes, newlines;
  const char* glyphs;
  // Expected foregrounds of row 0; 7 marks a cell left untouched.
  std::vector<int> row0fg;
};

class InsertStringCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(InsertStringCases, WritesTheExpectedCells) {
  const TextCase& c = GetParam();
  auto map = tilemap::Create(5, 2);
  map->Fill('.', 7, 8, 0);
  EXPECT_EQ(map->InsertString(c.x, c.y, c.text, 3, 255, c.colorcodes, 0, c.newlines), 0);
  EXPECT_EQ(GridText(*map, '\0'), c.glyphs);  // glyph 0 as a NUL character
  EXPECT_EQ(ForegroundsOfRow(*map, 0), c.row0fg);
}

// Row 0 of a grid that InsertString did not touch.
const std::vector<int> kUntouched{7, 7, 7, 7, 7};

INSTANTIATE_TEST_SUITE_P(
    Text, InsertStringCases,
    ::testing::Values(
        TextCase{"Plain", 1, 0, u"ab", 0, 0, ".ab..|.....", {7, 3, 3, 7, 7}},
        TextCase{
            "CodeSwitchesAndReturns", 0, 0, u"x@25@y@@z", 1, 0, "xyz..|.....", {3, 25, 3, 7, 7}},
        TextCase{"CodesOff", 0, 0, u"a@b", 0, 0, "a@b..|.....", {3, 3, 3, 7, 7}},
        TextCase{"OverviewJoiner", 0, 0, u" @25@=@@ ", 1, 0, " = ..|.....", {3, 25, 3, 7, 7}},
        TextCase{"CodeModulo256", 0, 0, u"@300@A", 1, 0, "A....|.....", {44, 7, 7, 7, 7}},
        TextCase{"CodeNotANumber", 0, 0, u"@abc@A", 1, 0, "A....|.....", {0, 7, 7, 7, 7}},
        TextCase{"CodeInHex", 0, 0, u"@$1F@A", 1, 0, "A....|.....", {31, 7, 7, 7, 7}},
        TextCase{"AdjacentCodesJoin", 0, 0, u"@1@@2@X", 1, 0, "X....|.....", {12, 7, 7, 7, 7}},
        TextCase{"ReopenedEmptyCodeReturnsToDefault",
                 0,
                 0,
                 u"@12@@@X",
                 1,
                 0,
                 "X....|.....",
                 {3, 7, 7, 7, 7}},
        TextCase{"ClosedCodeLasts", 0, 0, u"@9@abc", 1, 0, "abc..|.....", {9, 9, 9, 7, 7}},
        TextCase{
            "UnclosedCodeSwallowsTheRest", 0, 0, u"a@12bc", 1, 0, "a....|.....", {3, 7, 7, 7, 7}},
        TextCase{"OnlyCode64Opens", 0, 0, u"\u0140b", 1, 0, "@b...|.....", {3, 3, 7, 7, 7}},
        TextCase{"GlyphIsTheLowByte", 0, 0, u"\u0141", 0, 0, "A....|.....", {3, 7, 7, 7, 7}},
        TextCase{"LineBreakReturnsToX",
                 1,
                 0,
                 String(u"ab") + kBreak + u"cd",
                 0,
                 1,
                 ".ab..|.cd..",
                 {7, 3, 3, 7, 7}},
        TextCase{"LineBreakOffKeepsGlyphButColours",
                 0,
                 0,
                 String(u"ab") + kBreak + u"c",
                 0,
                 0,
                 "ab.c.|.....",
                 {3, 3, 3, 3, 7}},
        TextCase{"CutAtRightEdgeForGood",
                 2,
                 0,
                 String(u"abcdef") + kBreak + u"g",
                 0,
                 1,
                 "..abc|.....",
                 {7, 7, 3, 3, 3}},
        TextCase{"LeftOfGridWritesNothing", -1, 0, String(u"abc") + kBreak + u"d", 0, 1,
                 ".....|.....", kUntouched},
        TextCase{"AboveGridWritesNothing", 0, -1, u"abc", 0, 1, ".....|.....", kUntouched},
        TextCase{"BreakBringsRowInside",
                 0,
                 -1,
                 String(1, kBreak) + u"ab",
                 0,
                 1,
                 "ab...|.....",
                 {3, 3, 7, 7, 7}},
        TextCase{"BelowGridWritesNothing", 0, 2, u"a", 0, 1, ".....|.....", kUntouched},
        TextCase{"Empty", 0, 0, u"", 1, 1, ".....|.....", kUntouched}),
    [](const auto& info) { return std::string(info.param.name); });

// "B" would land at column 1, outside the grid, so only "A" is written; bg 255 with force 0 keeps
// the existing background 2.
TEST(TilemapInsertString, OneByOneGridTakesOneCharacterAndKeepsBackground) {
  auto map = tilemap::Create(1, 1);
  map->SetTile(0, 0, '.', 1, 2, 0);
  EXPECT_EQ(map->InsertString(0, 0, u"AB", 5, 255, 0, 0, 1), 0);
  int ch = 0, fg = 0, bg = 0;
  map->GrabTileInt(0, 0, ch, fg, bg);
  EXPECT_EQ(ch, 'A');
  EXPECT_EQ(fg, 5);
  EXPECT_EQ(bg, 2);
}

// With force set, the values 255 are stored as they are: cell 1 gets glyph 255 (newlines is off),
// fg 255 and bg 255, so the sum is 765, while cell 2 is never reached.
TEST(TilemapInsertString, ForceWritesKeepValues) {
  auto map = tilemap::Create(3, 1);
  map->Fill('.', 1, 2, 0);
  map->InsertString(0, 0, String(u"a") + kBreak, 255, 255, 0, 1, 0);
  int ch = 0, fg = 0, bg = 0;
  map->GrabTileInt(1, 0, ch, fg, bg);
  EXPECT_EQ(ch + fg + bg, 3 * 255);
  map->GrabTileInt(2, 0, ch, fg, bg);
  EXPECT_EQ(ch, '.');
}

// Three breaks from row INT_MAX count rows past the int range; nothing lands in the grid, so every
// byte of the fresh grid stays 0.
TEST(TilemapInsertString, ManyLineBreaksFromTheLastRowDoNotOverflow) {
  auto map = tilemap::Create(2, 2);
  map->InsertString(0, INT_MAX, String(3, kBreak) + u"a", 1, 1, 0, 0, 1);
  for (uint8_t b : map->tmap) EXPECT_EQ(b, 0);
}

// The text rule taken literally: one character at a time, each written through SetTile.
void LiteralInsertString(tilemap& map, int x, int y, const String& text, uint8_t fg, uint8_t bg,
                         int colorcodes, int force, int newlines) {
  // column restarts at x on each break; row only ever grows.
  int column = x, row = y;
  uint8_t color = fg;
  // code is cleared only when a character is written, so two codes separated by nothing but '@'
  // join: "@1@@2@" builds "12".
  bool inCode = false;
  String code;
  for (char16_t c : text) {
    if (c == u'@' && colorcodes) {
      inCode = !inCode;
      // Opening a code always returns to the caller's fg, so "@12@@@X" writes X in fg.
      if (inCode) color = fg;
    } else if (c == kBreak && newlines) {
      column = x, ++row;
    } else if (inCode) {
      code += c;
      // The colour is reparsed after each unit, keeping the low byte: "@300@" gives 3, 30, then
      // 300 & 0xFF = 44.
      color = static_cast<uint8_t>(StringToInt(code) & 0xFF);
    } else {
      code.clear();
      // The first SetTile that fails, off the grid, ends the whole text, so later line breaks
      // can't bring writing back inside.
      if (!map.SetTile(column, row, static_cast<uint8_t>(c & 0xFF), color, bg, force)) return;
      ++column;
    }
  }
}

// Texts mixing codes, line breaks, characters whose low byte is 255 or "@", and long plain
// runs, written from inside, near the edges and outside, with every flag: the same cells as
// the literal rule.
TEST(TilemapInsertString, EqualsTheLiteralRuleEverywhere) {
  const String texts[] = {
      u"abcdefghijklmnopqrstuvwxyz",
      u"ab@12@cdefghij@@klm" + String(1, kBreak) + u"nopq@3@@4@rstuvwxyz0123",
      String(1, kBreak) + u"x" + String(1, char16_t{0x1FF}) + u"y" + String(1, kBreak) +
          String(1, char16_t{0x140}) + u"@@z" + String(2, kBreak) + u"tail end",
      u"@@@7@@" + String(1, kBreak) + u"unclosed @5 code to the end",
  };
  // The starts include the right edge of the 12-wide grid, a column and a row outside, and row 3,
  // the last one.
  const std::pair<int, int> starts[] = {{0, 0}, {3, 1}, {9, 2}, {11, 0}, {-1, 1}, {2, -1}, {0, 3}};
  for (const String& text : texts)
    for (const auto& [x, y] : starts)
      for (int flags = 0; flags < 8; ++flags)
        for (uint8_t fg : {uint8_t{6}, uint8_t{255}}) {
          // Bit 0 is colorcodes, bit 1 force, bit 2 newlines: flags 5 gives codes and newlines
          // without force.
          const int colorcodes = flags & 1, force = flags >> 1 & 1, newlines = flags >> 2 & 1;
          SCOPED_TRACE(::testing::Message() << ToUtf8(text) << " at " << x << "," << y << " flags "
                                            << flags << " fg " << int{fg});
          auto fast = tilemap::Create(12, 4), literal = tilemap::Create(12, 4);
          // 46 is '.'.
          fast->Fill(46, 7, 8, 0);
          literal->Fill(46, 7, 8, 0);
          // bg is 255 - fg, so fg 255 also tries bg 0, and fg 6 tries bg 249.
          EXPECT_EQ(fast->InsertString(x, y, text, fg, 255 - fg, colorcodes, force, newlines), 0);
          LiteralInsertString(*literal, x, y, text, fg, 255 - fg, colorcodes, force, newlines);
          ASSERT_EQ(fast->tmap, literal->tmap);
        }
}

// Random texts, mostly long plain runs with codes, line breaks, characters whose low byte is
// 255 or "@", the last code unit 0xFFFF and units of any value scattered in, written into grids
// wide enough for runs of many cells, from inside, near the right edge and outside, with every
// flag: the same cells as the literal rule, and every call returns.
TEST(TilemapInsertString, EqualsTheLiteralRuleForRandomTextsOnWideGrids) {
  // Fails the run if the sweep does not finish within 120 seconds, which would mean some call
  // never returned.
  const Watchdog watchdog("InsertString did not return", std::chrono::seconds(120));
  const char16_t rare[] = {u'@', kBreak, char16_t{0x1FF},  char16_t{0x140},  u'1',
                           u'$', u'-',   char16_t{0xFFFF}, char16_t{0xFF40}, char16_t{0xFFFE}};
  constexpr uint32_t kRare = sizeof rare / sizeof rare[0];
  // A fixed seed makes every trial the same on each run; a failing trial number can be replayed.
  uint32_t random = 5;
  auto next = [&random](uint32_t range) {
    random = random * 1103515245u + 12345u;
    // The low bits of this linear congruential step repeat with short periods, so they are dropped
    // before the modulo; range must be nonzero.
    return (random >> 8) % range;
  };
  for (int trial = 0; trial < 120; ++trial) {
    String text;
    const uint32_t length = next(300), spacing = 2 + next(40);
    for (uint32_t i = 0; i < length; ++i) {
      // next(spacing) is 0 once in spacing draws on average, so a special unit comes about every 2
      // to 41 units.
      if (next(spacing)) {
        text += static_cast<char16_t>(u'a' + next(26));
      } else {
        // Two in three special units come from the rare table, the rest are any 16-bit value.
        text += next(3) ? rare[next(kRare)] : static_cast<char16_t>(next(65536));
      }
    }
    // Widths 17 to 76 and heights 1 to 5.
    const int w = 17 + static_cast<int>(next(60)), h = 1 + static_cast<int>(next(5));
    // x runs from -2 to w + 1 and y from -1 to h, so some starts lie outside the grid on each
    // side.
    const int x = static_cast<int>(next(w + 4)) - 2, y = static_cast<int>(next(h + 2)) - 1;
    for (int flags = 0; flags < 8; ++flags) {
      const int colorcodes = flags & 1, force = flags >> 1 & 1, newlines = flags >> 2 & 1;
      SCOPED_TRACE(::testing::Message() << "trial " << trial << " flags " << flags);
      auto fast = tilemap::Create(w, h), literal = tilemap::Create(w, h);
      fast->Fill(46, 7, 8, 0);
      literal->Fill(46, 7, 8, 0);
      // The return value is not checked here; the watchdog covers calls that hang.
      fast->InsertString(x, y, text, 6, 255, colorcodes, force, newlines);
      LiteralInsertString(*literal, x, y, text, 6, 255, colorcodes, force, newlines);
      ASSERT_EQ(fast->tmap, literal->tmap);
    }
  }
}

}  // namespace
