// The line-input prompt on a real window under Xvfb, opened through the engine's own start-up
// on a test tileset and palette (96 columns, the default width). The prompt's modal loop is
// driven frame by frame: a stand-in for the window graphics runs the script entry of a frame
// just before the frame is shown, which pushes typed text and keys into SDL's queue or reads
// the back buffer. A prompt that does not answer gets Enter after a frame limit (failing the
// test) and, should it stop drawing frames, a watchdog ends the process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/InputLine.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/input/Input.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/DisplayTest.h"
#include "tests/support/FrameScript.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/Watchdog.h"

namespace {

constexpr int kW = 96, kH = 8, kCellW = 6, kCellH = 8;
constexpr int kBoxX = 2, kBoxW = 92;  // the box's first window column and its width
constexpr int kMaxFrames = 400;

std::function<void()> Type(const std::string& text) {
  return [text] { TypeText(text); };
}
std::function<void()> Press(SDL_Scancode scancode) {
  return [scancode] { PushKeyPress(scancode); };
}

// Script entries by frame number (from 1); each runs at the end of its frame, before it is shown.
using Script = std::map<int, std::function<void()>>;

int frames_run = 0;  // frames shown by the last Ask

std::string Ask(Script script, const String& prompt = u"Name?", int row = 2, uint8_t colour = 14) {
  Watchdog watchdog("InputLine test: the prompt hung");
  FrameScript frames([&script](int frame) {
    if (auto entry = script.find(frame); entry != script.end()) entry->second();
    if (frame == kMaxFrames) {
      ADD_FAILURE() << "the prompt did not answer";
      PushKeyPress(SDL_SCANCODE_RETURN);
    }
  });
  String answer = InputLine(prompt, row, colour);
  frames_run = frames.frames();
  return ToUtf8(answer);
}

// ---------------------------------------------------------------------------------------------

class InputLineTest : public DisplayTest<kW, kH, kCellW, kCellH> {
 protected:
  void SetUp() override {
    ASSERT_EQ(display.width, kW);
    SetClsColor(0, 0, 0);  // unpainted cells read back black
    ClearKeys();
  }

  // One window row as it stands in the back buffer.
  static DecodedGrid Row(int row) { return decoder_->Decode(*Screen(), 0, row * kCellH, kW, 1); }
  static std::string Text(const DecodedGrid& row, int from, int count) {
    std::string text;
    for (int x = from; x < from + count; ++x) text += static_cast<char>(row.At(x, 0).glyph);
    return text;
  }
};

const DecodedCell kUnpainted{0, -1, -1};
const DecodedCell kEmptyBoxCell{0, 0, -1};  // glyph 0 in colour 0 on the transparent 9

TEST_F(InputLineTest, ReturnsTheAcceptedCharactersOnly) {
  EXPECT_EQ(inputchars.size(), 90u);
  // Blank, minus, equals, tilde, double quote and a non-Latin letter are ignored; "@" is kept.
  EXPECT_EQ(Ask({{1, Type("a -=~\"\xC3\xA9@B1")}, {2, Press(SDL_SCANCODE_RETURN)}}), "a@B1");
  EXPECT_EQ(ToUtf8(inputtext), "a@B1");  // kept after the call
}

TEST_F(InputLineTest, BackspaceAndEnterOnEmptyTextAndPendingInputDiscarded) {
  EXPECT_EQ(Ask({{1,
                  [] {
                    PushKeyPress(SDL_SCANCODE_BACKSPACE);
                    PushKeyPress(SDL_SCANCODE_BACKSPACE);
                    TypeText("ab");
                    PushKeyPress(SDL_SCANCODE_BACKSPACE);
                    TypeText("c");
                    PushKeyPress(SDL_SCANCODE_RETURN);
                    TypeText("zz");  // after Enter: discarded when the prompt returns
                  }}}),
            "ac");
  EXPECT_EQ(NextCharCode(), 0);

  TypeText("xy");  // typed before the prompt opens: discarded when it opens
  EXPECT_EQ(Ask({{1, Press(SDL_SCANCODE_RETURN)}}), "");
  EXPECT_EQ(ToUtf8(inputtext), "");
}

// The box: 92 cells from window column 2 on row 2, the line centred by
// 92 / 2 - length("Name?@14@ab@@") / 2 = 46 - 6 = 40, so "Name?" starts at window column 42.
TEST_F(InputLineTest, BoxIs92CellsWideWithTheLineCentredAndABlinkingCursor) {
  DecodedGrid afterkey, typed, stillon, off, onagain;
  const Script script{{1, Type("a")},
                      {3,
                       [&] {
                         afterkey = Row(2);  // as frame 2, which took "a", wrote it
                         TypeText("b");
                       }},
                      {6, [&] { typed = Row(2); }},
                      {41, [&] { stillon = Row(2); }},
                      {42, [&] { off = Row(2); }},
                      {82, [&] { onagain = Row(2); }},
                      {83, Press(SDL_SCANCODE_RETURN)}};
  EXPECT_EQ(Ask(script), "ab");

  EXPECT_EQ(typed.At(kBoxX - 1, 0), kUnpainted);
  EXPECT_EQ(typed.At(kBoxX + kBoxW, 0), kUnpainted);
  for (int x = kBoxX; x < kBoxX + kBoxW; ++x) {
    if (x < 42 || x > 49) {
      EXPECT_EQ(typed.At(x, 0), kEmptyBoxCell) << x;
    }
  }
  EXPECT_EQ(Text(typed, 42, 8), "Name?ab_");
  EXPECT_EQ(typed.At(42, 0), (DecodedCell{'N', 0, -1}));
  EXPECT_EQ(typed.At(47, 0), (DecodedCell{'a', 14, -1}));
  EXPECT_EQ(typed.At(48, 0), (DecodedCell{'b', 14, -1}));
  EXPECT_EQ(typed.At(49, 0), (DecodedCell{'_', 0, -1}));

  // The frame that took a key hides the cursor ("Name?@14@a@@" is 12 long: start 40 again).
  EXPECT_EQ(Text(afterkey, 42, 6), "Name?a");
  EXPECT_EQ(afterkey.At(48, 0), kEmptyBoxCell);
  // 40 frames on, 40 off: hidden from frame 41 (shown one frame later), back at frame 81.
  EXPECT_EQ(stillon.At(49, 0).glyph, '_');
  EXPECT_EQ(off.At(49, 0), kEmptyBoxCell);
  EXPECT_EQ(onagain.At(49, 0).glyph, '_');
}

// "@" in the typed text joins the line's colour codes: "@14@" then "@5@" read as one code "145".
TEST_F(InputLineTest, ATypedAtSignActsAsAColourCodeOnScreen) {
  DecodedGrid row;
  EXPECT_EQ(
      Ask({{1, Type("@5@x")}, {8, [&] { row = Row(2); }}, {9, Press(SDL_SCANCODE_RETURN)}}, u"P"),
      "@5@x");
  // "P@14@@5@x@@" is 11 long: start 46 - 5 = 41, window column 43; the codes take no cell.
  EXPECT_EQ(Text(row, 43, 3), "Px_");
  EXPECT_EQ(row.At(44, 0), (DecodedCell{'x', 145, -1}));
}

// Once Enter is pressed the answered line is drawn at row `row` where the live line stood, on a
// bar of background 1, with the typed "@" shown as itself, and left in the back buffer without
// being shown.
TEST_F(InputLineTest, AnsweredLineIsLeftAtRowInTheBackBuffer) {
  EXPECT_EQ(Ask({{1, Type("hi@")}, {5, Press(SDL_SCANCODE_RETURN)}}, u"Q:", 6, 14), "hi@");
  EXPECT_EQ(frames_run, 5);  // the frame that took Enter was not presented
  DecodedGrid row = Row(6);
  // Centred as the live line "Q:@14@hi@@@" (11 long): start 46 - 5 = 41, window column 43.
  EXPECT_EQ(Text(row, 43, 5), "Q:hi@");
  EXPECT_EQ(row.At(43, 0), (DecodedCell{'Q', 0, 1}));
  EXPECT_EQ(row.At(45, 0), (DecodedCell{'h', 14, 1}));
  EXPECT_EQ(row.At(47, 0), (DecodedCell{'@', 14, 1}));
  for (int x : {kBoxX, 42, 48, kBoxX + kBoxW - 1}) EXPECT_EQ(row.At(x, 0), (DecodedCell{0, 0, 1}));
  EXPECT_EQ(row.At(kBoxX - 1, 0), kUnpainted);
  EXPECT_EQ(row.At(kBoxX + kBoxW, 0), kUnpainted);
}

// A line longer than the box starts at its first column and is cut at its right edge instead of
// vanishing (a centred start left of the box would write nothing).
TEST_F(InputLineTest, ALineLongerThanTheBoxIsCutNotLost) {
  DecodedGrid row;
  EXPECT_EQ(Ask({{1, Type(std::string(100, 'x'))},
                 {104, [&] { row = Row(2); }},
                 {105, Press(SDL_SCANCODE_RETURN)}},
                u""),
            std::string(100, 'x'));
  EXPECT_EQ(Text(row, kBoxX, kBoxW), std::string(kBoxW, 'x'));
  EXPECT_EQ(row.At(kBoxX, 0).fg, 14);
  EXPECT_EQ(row.At(kBoxX + kBoxW, 0), kUnpainted);
}

}  // namespace
