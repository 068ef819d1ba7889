#include "platform/terminal/TerminalEncoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/Cp437Unicode.h"
#include "tests/support/VtScreen.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

// Escapes shown readably in failure messages.
std::string Visible(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1b') {
      text += "\\e";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else {
      text += c;
    }
  }
  return text;
}

struct Change {
  int column, row;
  char glyph;
  std::uint32_t fg, bg;
};

struct DiffCase {
  const char* name;
  std::vector<Change> changes;
  std::string bytes;  // the second frame's bytes
};

// Grids of 6 x 3 cells, white on black until changed: after the whole first frame the cursor is
// past the bottom row's last column, the pen's background black (16) and its ink unset. From
// there a CR, a move up and a blank written again (5 bytes) beat CUP to column 1 (6 bytes).
TEST(TerminalEncoder, SendsOnlyTheChangedCellsWithTheShortestMovesAndColours) {
  const DiffCase cases[] = {
      {"nothing changed", {}, ""},
      {"one cell", {{2, 1, 'a', kRed, kBlack}}, "\x1b[2;3H\x1b[38;5;196ma"},
      {"a run",
       {{1, 1, 'a', kRed, kBlack}, {2, 1, 'b', kRed, kBlack}, {3, 1, 'c', kRed, kBlack}},
       "\r\x1b[A \x1b[38;5;196mabc"},
      // The blank between shows the same with the pen: writing it is shorter than a move.
      {"cells one apart",
       {{1, 1, 'a', kRed, kBlack}, {3, 1, 'b', kRed, kBlack}},
       "\r\x1b[A \x1b[38;5;196ma b"},
      {"cells far apart",
       {{0, 0, 'a', kRed, kBlack}, {5, 0, 'b', kRed, kBlack}},
       "\x1b[H\x1b[38;5;196ma\x1b[4Cb"},
      // A gap the pen does not show as it is is moved over, not written.
      {"cells apart across another colour",
       {{0, 0, 'a', kRed, kBlack}, {1, 0, 'x', kWhite, kBlack}, {2, 0, 'b', kRed, kBlack}},
       "\x1b[H\x1b[38;5;196ma\x1b[38;5;231mx\x1b[38;5;196mb"},
      {"the next row from past the last column",
       {{5, 0, 'a', kRed, kBlack}, {0, 1, 'b', kRed, kBlack}},
       "\x1b[1;6H\x1b[38;5;196ma\r\nb"},
      // From past the last column only CR and CUP are safe: here CR and a move right beat CUP.
      {"the bottom-right cell", {{5, 2, 'z', kRed, kBlack}}, "\r\x1b[5C\x1b[38;5;196mz"},
      {"ink alone", {{0, 0, 'x', kWhite, kBlack}}, "\x1b[H\x1b[38;5;231mx"},
      {"background alone", {{0, 0, ' ', kWhite, kBlue}}, "\x1b[H\x1b[48;5;21m "},
      {"both colours in one change", {{0, 0, 'x', kRed, kBlue}}, "\x1b[H\x1b[38;5;196;48;5;21mx"},
      // A blank's ink is never set, and a change to a colour the terminal shows alike is none.
      {"a blank's ink", {{0, 0, ' ', kRed, kBlack}}, ""},
      {"a colour on the same palette entry", {{4, 2, ' ', kWhite, 0x010101}}, ""},
      {"glyphs 0 and 255 are blanks",
       {{0, 0, 0, kRed, kBlack}, {1, 0, char(255), kRed, kBlack}},
       ""},
  };
  for (const DiffCase& c : cases) {
    TerminalEncoder encoder(TerminalColourDepth::Palette256);
    encoder.Resize(6, 3);
    std::vector<TerminalCell> cells(18);
    std::string bytes;
    encoder.EncodeFrame(cells.data(), bytes);
    VtScreen screen(6, 3);
    screen.Apply(bytes);
    for (const Change& change : c.changes) {
      cells[change.row * 6 + change.column] = {static_cast<std::uint8_t>(change.glyph), change.fg,
                                               change.bg};
    }
    bytes.clear();
    encoder.EncodeFrame(cells.data(), bytes);
    EXPECT_EQ(Visible(bytes), Visible(c.bytes)) << c.name;
    screen.Apply(bytes);
    EXPECT_EQ(screen.Fault(), "") << c.name;
  }
}

TEST(TerminalEncoder, ResizeAndInvalidateSendTheWholeFrameAgain) {
  TerminalEncoder encoder(TerminalColourDepth::Palette16);
  encoder.Resize(3, 2);
  const std::vector<TerminalCell> cells(6, TerminalCell{'#', kWhite, kBlack});
  const std::string whole = "\x1b[H\x1b[0;97;40m###\r\n###";
  std::string bytes;
  encoder.EncodeFrame(cells.data(), bytes);
  EXPECT_EQ(Visible(bytes), Visible(whole));
  bytes.clear();
  encoder.Invalidate();
  encoder.EncodeFrame(cells.data(), bytes);
  EXPECT_EQ(Visible(bytes), Visible(whole));
  bytes.clear();
  encoder.Resize(2, 3);
  encoder.EncodeFrame(cells.data(), bytes);
  EXPECT_EQ(Visible(bytes), Visible("\x1b[H\x1b[0;97;40m##\r\n##\r\n##"));
  // A terminal of no cells (before its size is known) gets nothing.
  bytes.clear();
  encoder.Resize(0, 5);
  encoder.EncodeFrame(nullptr, bytes);
  EXPECT_EQ(bytes, "");
}

TEST(TerminalEncoder, SynchronizedOutputWrapsOnlyFramesThatChange) {
  TerminalEncoder encoder(TerminalColourDepth::Direct);
  encoder.Resize(2, 1);
  std::vector<TerminalCell> cells(2, TerminalCell{'a', 0x123456, 0xABCDEF});
  std::string bytes;
  encoder.EncodeFrame(cells.data(), bytes, true);
  EXPECT_EQ(Visible(bytes),
            Visible("\x1b[?2026h\x1b[H\x1b[0;38;2;18;52;86;48;2;171;205;239maa\x1b[?2026l"));
  bytes.clear();
  encoder.EncodeFrame(cells.data(), bytes, true);
  EXPECT_EQ(bytes, "");
}

// Where ink and background are different colours that fall on one palette entry, the glyph
// would vanish: its ink takes another entry.
TEST(TerminalEncoder, InkStaysVisibleOnABackgroundOfTheSameEntry) {
  for (TerminalColourDepth depth :
       {TerminalColourDepth::Palette16, TerminalColourDepth::Palette256}) {
    TerminalEncoder encoder(depth);
    encoder.Resize(2, 1);
    const std::vector<TerminalCell> cells = {{'x', 0x0000B0, 0x0000AA}, {'y', 0x0000AA, 0x0000AA}};
    std::string bytes;
    encoder.EncodeFrame(cells.data(), bytes);
    VtScreen screen(2, 1);
    screen.Apply(bytes);
    EXPECT_NE(screen.At(0, 0).fg, screen.At(0, 0).bg);
    // The same colour on itself is meant to hide the glyph.
    EXPECT_EQ(screen.At(1, 0).fg, screen.At(1, 0).bg);
  }
}

// What the terminal shows for a cell's colour at a depth, before any readability change.
std::int64_t Expected(TerminalColourDepth depth, std::uint32_t rgb) {
  switch (depth) {
    case TerminalColourDepth::Direct:
      return VtScreen::kDirect | rgb;
    case TerminalColourDepth::Palette256:
      return VtScreen::kIndexed | NearestColour256(rgb);
    default:
      return VtScreen::kBasic | NearestColour16(rgb);
  }
}

// Random frames, each changing none, one, a tenth or all of the cells, sometimes after a resize
// or a lost screen, applied in turn to a model terminal: it must show every frame's cells.
TEST(TerminalEncoder, RandomFramesShowExactlyTheirCellsOnAModelTerminal) {
  std::mt19937 random(31);
  // A few colours, so that runs, shared pens and palette collisions are common, and any colour.
  const std::uint32_t kFew[] = {0x000000, 0xFFFFFF, 0xAA0000, 0xAB0101, 0x00AA00, 0x0000AA};
  auto colour = [&] {
    return random() % 3 ? kFew[random() % 6] : static_cast<std::uint32_t>(random() & 0xFFFFFF);
  };
  auto glyph = [&] {
    static const std::uint8_t kCommon[] = {0, 32, 255, 219, 'a', 196};
    return random() % 2 ? kCommon[random() % 6] : static_cast<std::uint8_t>(random());
  };
  for (TerminalColourDepth depth : {TerminalColourDepth::Direct, TerminalColourDepth::Palette256,
                                    TerminalColourDepth::Palette16}) {
    TerminalEncoder encoder(depth);
    int columns = 0, rows = 0;
    std::vector<TerminalCell> cells;
    VtScreen screen(1, 1);
    for (int frame = 0; frame < 300; ++frame) {
      if (frame % 60 == 0) {
        columns = 1 + random() % 12;
        rows = 1 + random() % 6;
        encoder.Resize(columns, rows);
        cells.assign(static_cast<size_t>(columns) * rows, TerminalCell{});
        screen = VtScreen(columns, rows);
      } else if (random() % 20 == 0) {
        encoder.Invalidate();
      }
      const int kind = random() % 4;
      const size_t count = kind == 0   ? 0
                           : kind == 1 ? 1
                           : kind == 2 ? cells.size() / 10 + 1
                                       : cells.size();
      for (size_t k = 0; k < count; ++k) {
        TerminalCell& cell = kind == 3 ? cells[k] : cells[random() % cells.size()];
        cell = {glyph(), colour(), random() % 4 ? cell.bg : colour()};
      }
      std::string bytes;
      encoder.EncodeFrame(cells.data(), bytes, frame % 2 == 0);
      screen.Apply(bytes);
      ASSERT_EQ(screen.Fault(), "") << "frame " << frame << ": " << Visible(bytes);
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          const TerminalCell& cell = cells[row * columns + column];
          const VtScreen::Cell& shown = screen.At(column, row);
          const std::string where = "frame " + std::to_string(frame) + " cell " +
                                    std::to_string(column) + "," + std::to_string(row);
          ASSERT_EQ(shown.character, GlyphCodePoint(cell.glyph)) << where;
          const bool blank = cell.glyph == 0 || cell.glyph == 32 || cell.glyph == 255;
          const bool solid = cell.glyph == 219;
          if (!solid) {
            ASSERT_EQ(shown.bg, Expected(depth, cell.bg)) << where;
          }
          if (blank) continue;
          if (solid || Expected(depth, cell.fg) != Expected(depth, cell.bg) || cell.fg == cell.bg) {
            ASSERT_EQ(shown.fg, Expected(depth, cell.fg)) << where;
          } else {
            ASSERT_NE(shown.fg, shown.bg) << where;
          }
        }
      }
    }
  }
}

}  // namespace
