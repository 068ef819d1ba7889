// The pop-up dialog on a real window under Xvfb, opened through the engine's own start-up on a
// test tileset and palette. The dialog's modal loop is driven frame by frame: a stand-in for
// the window graphics runs a script step at the end of each frame, just before it is shown, and
// the step pushes the input for the next frame into SDL's queue (or reads the frame back). So
// every key and click lands in a known frame, and a dialog that does not answer is ended by
// Escape after a frame limit (failing the test) and, should it stop drawing, by a watchdog.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Popup.h"
#include "engine/ui/gadget.h"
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

// An odd-sized screen and cells taller than wide, so a swapped or misrounded coordinate shows.
constexpr int kW = 45, kH = 13, kCellW = 8, kCellH = 10;
constexpr int kBoxX = kW / 2 - 19, kBoxY = kH / 2 - 4;  // the box's top-left screen cell
constexpr int kMaxFrames = 300;

// Moves the pointer to the middle of a screen cell.
void PointAtCell(int x, int y) {
  PushMotion(x * kCellW + kCellW / 2, y * kCellH + kCellH / 2);
}

// ---------------------------------------------------------------------------------------------
// Frame-by-frame driving of the dialog's loop.

// One step per frame: steps[i] runs at the end of frame i + 1, before that frame is shown.
using Steps = std::vector<std::function<void()>>;

// The script of a dialog: its steps, then, past the frame limit, Escape in every frame.
std::function<void(int)> RunSteps(Steps steps) {
  return [steps = std::move(steps)](int frame) {
    if (frame <= static_cast<int>(steps.size())) {
      steps[frame - 1]();
    } else if (frame > kMaxFrames) {
      if (frame == kMaxFrames + 1) ADD_FAILURE() << "the dialog did not answer";
      PushKeyPress(SDL_SCANCODE_ESCAPE);
    }
  };
}

using Options = List<std::optional<String>>;

// The number of frames the last ShowPopup took.
int frames_run = 0;

// Shows the dialog, driven by `steps`.
int32_t ShowPopup(const Options& options, Steps steps, const String& title = u"Note",
                  const String& message = u"Pick one.") {
  Watchdog watchdog("popup test: the dialog hung");
  FrameScript script(RunSteps(std::move(steps)));
  int32_t answer = gadget::popup(title, message, options);
  frames_run = script.frames();
  return answer;
}

template <class F>
int32_t ShowShortcut(F shortcut, Steps steps) {
  Watchdog watchdog("popup test: the dialog hung");
  FrameScript script(RunSteps(std::move(steps)));
  return shortcut(u"", u"Pick one.");
}

std::function<void()> Press(SDL_Scancode scancode) {
  return [scancode] { PushKeyPress(scancode); };
}
const std::function<void()> kWait = [] {};

// A left click on a screen cell: the button goes down in one frame and up in the next.
Steps ClickAt(int x, int y) {
  return {[x, y] {
            PointAtCell(x, y);
            PushButton(SDL_BUTTON_LEFT, true);
          },
          [] { PushButton(SDL_BUTTON_LEFT, false); }};
}

Steps Then(Steps first, const Steps& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// ---------------------------------------------------------------------------------------------

class Popup : public DisplayTest<kW, kH, kCellW, kCellH> {
 protected:
  void SetUp() override {
    ASSERT_EQ(display.width, kW);
    ASSERT_EQ(display.height, kH);
    SetClsColor(0, 0, 0);  // unpainted cells read back black
    PumpEvents();
    ClearKeys();
    ClearMouse();
    UpdateMouse();
    UpdateMouse();
  }

  // The box as it stands in the back buffer.
  static DecodedGrid Box() {
    return decoder_->Decode(*Screen(), kBoxX * kCellW, kBoxY * kCellH, 38, 8);
  }
};

std::string Text(const DecodedGrid& box, int row, int from, int count) {
  std::string text;
  for (int x = from; x < from + count; ++x) text += static_cast<char>(box.At(x, row).glyph);
  return text;
}

// The columns of a row whose cells carry this foreground (markers) or background (options).
std::vector<int> ColumnsWith(const DecodedGrid& box, int row, int DecodedCell::*colour, int n) {
  std::vector<int> columns;
  for (int x = 0; x < box.width; ++x)
    if (box.At(x, row).*colour == n) columns.push_back(x);
  return columns;
}

TEST_F(Popup, OkBoxStandsInTheMiddleWithOkInColumns17And18) {
  DecodedGrid first, second;
  EXPECT_EQ(ShowPopup(oklist,
                      {[&] { first = Box(); }, [&] { second = Box(); }, Press(SDL_SCANCODE_RETURN)},
                      u"Note", u"Hello there."),
            0);
  // Frame 1 shows no markers yet; they are written after the box was drawn.
  EXPECT_TRUE(ColumnsWith(first, 7, &DecodedCell::fg, 14).empty());
  EXPECT_EQ(Text(second, 6, 17, 2), "Ok");
  EXPECT_EQ(second.At(17, 6), (DecodedCell{'O', 0, 22}));
  EXPECT_EQ(ColumnsWith(second, 6, &DecodedCell::bg, 22), (std::vector<int>{17, 18}));
  EXPECT_EQ(Text(second, 7, 17, 2), "XX");
  EXPECT_EQ(second.At(17, 7), (DecodedCell{'X', 14, -1}));  // background 9 is not painted
  EXPECT_EQ(ColumnsWith(second, 7, &DecodedCell::fg, 14), (std::vector<int>{17, 18}));
  // Frame, title bar and message.
  EXPECT_EQ(second.At(0, 0), (DecodedCell{214, 28, -1}));
  EXPECT_EQ(second.At(37, 0), (DecodedCell{183, 28, -1}));
  EXPECT_EQ(second.At(0, 7), (DecodedCell{211, 28, -1}));
  EXPECT_EQ(second.At(37, 4), (DecodedCell{186, 28, -1}));
  EXPECT_EQ(Text(second, 0, 2, 4), "Note");
  EXPECT_EQ(second.At(2, 0), (DecodedCell{'N', 0, 28}));
  EXPECT_EQ(second.At(36, 0).bg, 28);
  EXPECT_EQ(Text(second, 1, 1, 12), "Hello there.");
  EXPECT_EQ(second.At(1, 1), (DecodedCell{'H', 0, -1}));
  EXPECT_EQ(second.At(20, 3), (DecodedCell{0, 0, -1}));  // the inside: glyph 0 on 9
  // Nothing around the box is painted.
  auto screen = Screen();
  DecodedGrid all = decoder_->Decode(*screen);
  EXPECT_EQ(all.At(kBoxX - 1, kBoxY + 3), (DecodedCell{0, -1, -1}));
  EXPECT_EQ(all.At(kBoxX, kBoxY - 1), (DecodedCell{0, -1, -1}));
  EXPECT_EQ(all.At(kBoxX + 38, kBoxY + 3), (DecodedCell{0, -1, -1}));
}

TEST_F(Popup, OkAnswersZeroToEscapeEnterAndAClickAndPopupOkOne) {
  const int ok = kW / 2 - 2;  // screen column of "Ok"
  EXPECT_EQ(ShowPopup(oklist, {Press(SDL_SCANCODE_ESCAPE)}), 0);
  EXPECT_EQ(ShowPopup(oklist, {Press(SDL_SCANCODE_RETURN)}), 0);
  EXPECT_EQ(ShowPopup(oklist, ClickAt(ok + 1, kH / 2 + 2)), 0);
  EXPECT_EQ(frames_run, 2);  // answered in the frame that saw the release
  EXPECT_EQ(ShowShortcut(PopupOk, {Press(SDL_SCANCODE_RETURN)}), 1);
  EXPECT_EQ(ShowShortcut(PopupOk, {Press(SDL_SCANCODE_ESCAPE)}), 1);
}

TEST_F(Popup, YesNoLayoutWithEmptyTitleAndTheMarkerUnderYes) {
  DecodedGrid box;
  EXPECT_EQ(ShowPopup(yesnolist, {kWait, [&] { box = Box(); }, Press(SDL_SCANCODE_ESCAPE)}, u""),
            1);
  EXPECT_EQ(Text(box, 6, 15, 3), "Yes");
  EXPECT_EQ(Text(box, 6, 19, 2), "No");
  EXPECT_EQ(ColumnsWith(box, 6, &DecodedCell::bg, 22), (std::vector<int>{15, 16, 17, 19, 20}));
  EXPECT_EQ(Text(box, 7, 15, 2), "XX");
  EXPECT_EQ(Text(box, 7, 19, 2), "--");
  EXPECT_EQ(ColumnsWith(box, 7, &DecodedCell::fg, 14), (std::vector<int>{15, 16, 19, 20}));
  // An empty title leaves the top row between the corners without a title bar.
  EXPECT_EQ(ColumnsWith(box, 0, &DecodedCell::bg, 28), std::vector<int>{});
  EXPECT_EQ(box.At(1, 0), (DecodedCell{0, 0, -1}));
  EXPECT_EQ(box.At(0, 0).glyph, 214);
}

TEST_F(Popup, EachForwardKeyMovesToNoAndOnceMoreWrapsBack) {
  for (SDL_Scancode key :
       {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D, SDL_SCANCODE_TAB, SDL_SCANCODE_DOWN, SDL_SCANCODE_S}) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    DecodedGrid moved;
    EXPECT_EQ(ShowPopup(yesnolist,
                        {Press(key), kWait, [&] { moved = Box(); }, Press(SDL_SCANCODE_RETURN)}),
              1);
    EXPECT_EQ(Text(moved, 7, 15, 2), "--");
    EXPECT_EQ(Text(moved, 7, 19, 2), "XX");
    EXPECT_EQ(ShowPopup(yesnolist, {Press(key), Press(key), Press(SDL_SCANCODE_RETURN)}), 0);
  }
}

TEST_F(Popup, BackKeysMoveBackWrappingAndEscapeAnswersTheLastEntry) {
  for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_UP, SDL_SCANCODE_W}) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    EXPECT_EQ(ShowPopup(yesnolist, {Press(key), Press(SDL_SCANCODE_RETURN)}), 1);
  }
  EXPECT_EQ(ShowPopup(yesnolist, {Press(SDL_SCANCODE_ESCAPE)}), 1);
  EXPECT_EQ(ShowPopup(yesnolist, {Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_ESCAPE)}), 1);
  // Escape is asked before Enter, Enter before the arrows.
  EXPECT_EQ(ShowPopup(yesnolist, {[] {
                        PushKeyPress(SDL_SCANCODE_RETURN);
                        PushKeyPress(SDL_SCANCODE_ESCAPE);
                      }}),
            1);
  EXPECT_EQ(ShowPopup(yesnolist, {[] {
                        PushKeyPress(SDL_SCANCODE_RIGHT);
                        PushKeyPress(SDL_SCANCODE_RETURN);
                      }}),
            0);
}

TEST_F(Popup, LeftAndUpInOneFrameMoveOneStepPerFrame) {
  auto both = [] {
    PushKeyPress(SDL_SCANCODE_LEFT);
    PushKeyPress(SDL_SCANCODE_UP);
  };
  // Enter in the next frame comes before Up is asked again: one step back from "Yes".
  EXPECT_EQ(ShowPopup(yesnolist, {both, Press(SDL_SCANCODE_RETURN)}), 1);
  // A frame later Up has taken its turn as well.
  EXPECT_EQ(ShowPopup(yesnolist, {both, kWait, Press(SDL_SCANCODE_RETURN)}), 0);
  // Three options show the two steps apart: 0 -> 2 -> 1.
  Options abc;
  for (const char16_t* s : {u"A", u"B", u"C"}) abc.AddLast(String(s));
  EXPECT_EQ(ShowPopup(abc, {both, Press(SDL_SCANCODE_RETURN)}), 2);
  EXPECT_EQ(ShowPopup(abc, {both, kWait, Press(SDL_SCANCODE_RETURN)}), 1);
}

TEST_F(Popup, AClickCountsOnReleaseOverTheOptionItsRowAboveOrItsMarkers) {
  const int yes = kW / 2 - 4, no = kW / 2;  // screen columns of "Yes" and "No"
  const int text = kH / 2 + 2;              // screen row of the option texts
  struct Case {
    const char* name;
    Steps steps;
    int32_t answer;
  };
  const Steps enter = {Press(SDL_SCANCODE_RETURN)};
  const std::vector<Case> cases = {
      {"YesText", ClickAt(yes, text), 0},
      {"YesLastLetter", ClickAt(yes + 2, text), 0},
      {"NoRowAbove", ClickAt(no, text - 1), 1},
      {"NoMarkerRow", ClickAt(no + 1, text + 1), 1},
      {"PressElsewhereReleaseOnNo",
       {[] {
          PointAtCell(2, 1);
          PushButton(SDL_BUTTON_LEFT, true);
        },
        [no, text] { PointAtCell(no, text); }, [] { PushButton(SDL_BUTTON_LEFT, false); }},
       1},
      // Each of these is no click; Enter then answers the selection, "Yes".
      {"PressOnNoReleaseElsewhere",
       Then({[no, text] {
               PointAtCell(no, text);
               PushButton(SDL_BUTTON_LEFT, true);
             },
             [] { PointAtCell(2, 1); }, [] { PushButton(SDL_BUTTON_LEFT, false); }},
            enter),
       0},
      {"GapBetweenOptions", Then(ClickAt(no - 1, text), enter), 0},
      {"RightOfNo", Then(ClickAt(no + 2, text), enter), 0},
      {"TwoRowsAbove", Then(ClickAt(no, text - 2), enter), 0},
      {"BelowTheMarkers", Then(ClickAt(no, text + 2), enter), 0},
      {"RightButton",
       {[no, text] {
          PointAtCell(no, text);
          PushButton(SDL_BUTTON_RIGHT, true);
        },
        [] { PushButton(SDL_BUTTON_RIGHT, false); }, Press(SDL_SCANCODE_RETURN)},
       0},
      {"PressAndReleaseInOneFrame",
       {[no, text] {
          PointAtCell(no, text);
          PushButton(SDL_BUTTON_LEFT, true);
          PushButton(SDL_BUTTON_LEFT, false);
        },
        Press(SDL_SCANCODE_RETURN)},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShowPopup(yesnolist, c.steps), c.answer);
  }
}

TEST_F(Popup, EmptyListAnswersMinusOneAtOnceKeepingTheKeys) {
  Options none;
  PushKeyPress(SDL_SCANCODE_A);
  EXPECT_EQ(ShowPopup(none, {}), -1);
  EXPECT_EQ(frames_run, 0);
  EXPECT_EQ(KeyHitCount(65), 1);
}

TEST_F(Popup, EntriesThatAreNotStringsCountButShowNothing) {
  // N = 3 and T = 2 * 3 + 2 = 8: "Go" is string entry 0, at column 0 * 2 - 4 + 19 = 15.
  Options list;
  list.AddLast(std::nullopt);
  list.AddLast(String(u"Go"));
  list.AddLast(std::nullopt);
  DecodedGrid box;
  EXPECT_EQ(ShowPopup(list, {kWait, [&] { box = Box(); }, Press(SDL_SCANCODE_ESCAPE)}), 2);
  EXPECT_EQ(Text(box, 6, 15, 2), "Go");
  EXPECT_EQ(ColumnsWith(box, 6, &DecodedCell::bg, 22), (std::vector<int>{15, 16}));
  EXPECT_EQ(ColumnsWith(box, 7, &DecodedCell::fg, 14), (std::vector<int>{15, 16}));
  // The selection runs over all three entries.
  EXPECT_EQ(ShowPopup(list, {Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_RIGHT),
                             Press(SDL_SCANCODE_RETURN)}),
            2);
  EXPECT_EQ(ShowPopup(list, {Press(SDL_SCANCODE_LEFT), Press(SDL_SCANCODE_RETURN)}), 2);
  // A click answers the string entry's own count among the strings.
  EXPECT_EQ(ShowPopup(list, ClickAt(kW / 2 - 4, kH / 2 + 2)), 0);
}

}  // namespace
