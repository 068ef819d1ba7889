// The line-input prompt on a real window under Xvfb, opened through the engine's own start-up
// on a test tileset and palette (96 columns, the default width). The prompt's modal loop is
// driven frame by frame: a stand-in for the window graphics runs the script entry of a frame
// just before the frame is shown, which pushes typed text and keys into SDL's queue or reads
// the back buffer. A prompt that does not answer gets Enter after a frame limit (failing the
// test) and, should it stop drawing frames, a watchdog ends the process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/grid/InputLine.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/TPixmap.h"
#include "platform/Vellum.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr int kW = 96, kH = 8, kCellW = 6, kCellH = 8;
constexpr int kBoxX = 2, kBoxW = 92;  // the box's first window column and its width
constexpr int kMaxFrames = 400;

// ---------------------------------------------------------------------------------------------
// Input pushed into SDL's queue, as the window system would deliver it.

void TypeText(const std::string& utf8) {  // one text event per character
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    while (i + n < utf8.size() && (utf8[i + n] & 0xC0) == 0x80) ++n;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    utf8.copy(event.text.text, n, i);
    SDL_PushEvent(&event);
    i += n;
  }
}

void PressKey(SDL_Scancode scancode) {
  for (bool down : {true, false}) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }
}

std::function<void()> Type(const std::string& text) {
  return [text] { TypeText(text); };
}
std::function<void()> Press(SDL_Scancode scancode) {
  return [scancode] { PressKey(scancode); };
}

// ---------------------------------------------------------------------------------------------
// Frame-by-frame driving of the prompt's loop.

// Script entries by frame number (from 1); each runs at the end of its frame, before it is shown.
using Script = std::map<int, std::function<void()>>;

class FrameScript;

class ScriptedDriver : public TGraphicsDriver {
 public:
  ScriptedDriver(TGraphicsDriver* real, FrameScript* script) : real_(real), script_(script) {}
  std::vector<TGraphicsMode> GraphicsModes() override { return real_->GraphicsModes(); }
  std::shared_ptr<TGraphics> AttachGraphics(void*, int) override { return nullptr; }
  std::shared_ptr<TGraphics> CreateGraphics(int, int, int, int, int) override { return nullptr; }
  void SetGraphics(const std::shared_ptr<TGraphics>&) override {}
  void Flip(int sync) override;

 private:
  TGraphicsDriver* real_;
  FrameScript* script_;
};

// Stands in for the open window graphics: drawing still goes to the real window, only
// presenting a frame passes through the script.
class ScriptedGraphics : public TGraphics {
 public:
  ScriptedGraphics(std::shared_ptr<TGraphics> real, FrameScript* script)
      : real_(std::move(real)), driver_(real_->Driver(), script) {}
  TGraphicsDriver* Driver() override { return &driver_; }
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override {
    real_->GetSettings(width, height, depth, hertz, flags);
  }
  void Close() override {}

 private:
  std::shared_ptr<TGraphics> real_;
  ScriptedDriver driver_;
};

class FrameScript {
 public:
  explicit FrameScript(Script script) : script_(std::move(script)), real_(CurrentGraphics()) {
    SetGraphics(std::make_shared<ScriptedGraphics>(real_, this));
  }
  ~FrameScript() { SetGraphics(real_); }
  void EndOfFrame() {
    ++frames_;
    if (auto entry = script_.find(frames_); entry != script_.end()) entry->second();
    if (frames_ == kMaxFrames) {
      ADD_FAILURE() << "the prompt did not answer";
      PressKey(SDL_SCANCODE_RETURN);
    }
  }
  int frames() const { return frames_; }

 private:
  Script script_;
  std::shared_ptr<TGraphics> real_;
  int frames_ = 0;
};

void ScriptedDriver::Flip(int) {
  script_->EndOfFrame();
  real_->Flip(0);
}

// Ends the process if the prompt stops drawing frames altogether.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) {
            std::fputs("InputLine test: the prompt hung\n", stderr);
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

int frames_run = 0;  // frames shown by the last Ask

std::string Ask(Script script, const String& prompt = u"Name?", int row = 2, uint8_t colour = 14) {
  Watchdog watchdog;
  FrameScript frames(std::move(script));
  String answer = InputLine(prompt, row, colour);
  frames_run = frames.frames();
  return ToUtf8(answer);
}

// ---------------------------------------------------------------------------------------------

class InputLineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureDisplay();
    InitEngine();
    OpenDisplay(FromUtf8(WriteTestDisplay(MakeTempDir(), kW, kH, kCellW, kCellH, 1)),
                u"?USE_DEFAULT");
    decoder_ = std::make_unique<CellDecoder>(CellDecoder::FromDisplay());
  }
  static void TearDownTestSuite() { decoder_.reset(); }

  void SetUp() override {
    ASSERT_EQ(display.width, kW);
    SetClsColor(0, 0, 0);  // unpainted cells read back black
    ClearKeys();
  }

  // One window row as it stands in the back buffer.
  static DecodedGrid Row(int row) {
    auto screen = GrabPixmap(0, 0, kW * kCellW, kH * kCellH);
    return decoder_->Decode(*screen, 0, row * kCellH, kW, 1);
  }
  static std::string Text(const DecodedGrid& row, int from, int count) {
    std::string text;
    for (int x = from; x < from + count; ++x) text += static_cast<char>(row.At(x, 0).glyph);
    return text;
  }
  static std::unique_ptr<CellDecoder> decoder_;
};
std::unique_ptr<CellDecoder> InputLineTest::decoder_;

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
                    PressKey(SDL_SCANCODE_BACKSPACE);
                    PressKey(SDL_SCANCODE_BACKSPACE);
                    TypeText("ab");
                    PressKey(SDL_SCANCODE_BACKSPACE);
                    TypeText("c");
                    PressKey(SDL_SCANCODE_RETURN);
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
