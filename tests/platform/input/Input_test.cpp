// Polled input through its real path: events go into SDL's queue and come out of the queries,
// which drain the queue first. No window is needed for that.
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input/EventTranslation.h"
#include "tests/support/SdlEvents.h"

namespace {

std::u16string TakeCharacters() {
  std::u16string taken;
  while (int code = NextCharCode()) taken += char16_t(code);
  return taken;
}

class PolledInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatform();
    StartPolledInput();
    CloseRequested();
  }
  void TearDown() override { StopPolledInput(); }
};

}  // namespace

TEST_F(PolledInputTest, HitsCountPressesUntilAsked) {
  PushKeyPress(SDL_SCANCODE_O);
  PushKeyPress(SDL_SCANCODE_O);
  EXPECT_EQ(KeyHitCount(KEY_O), 2);
  EXPECT_EQ(KeyHitCount(KEY_O), 0);
  EXPECT_EQ(IsKeyDown(KEY_O), 0);
}

// A quick Ctrl+S, let go before anyone asks, still tells that Ctrl was held for the S. The
// modifiers answer for the presses the last count took: a press arriving after the count (here a
// plain S, in a program the next frame's) changes them only when it is counted in turn, and a
// cleared key has none.
TEST_F(PolledInputTest, HitModifiersBelongToThePressesCounted) {
  EXPECT_EQ(KeyHitModifiers(KEY_S), 0);
  PushKey(SDL_SCANCODE_LCTRL, true, false, KMOD_LCTRL);
  PushKeyPress(SDL_SCANCODE_S);
  PushKey(SDL_SCANCODE_LCTRL, false, false, KMOD_NONE);
  EXPECT_EQ(IsKeyDown(KEY_LCONTROL), 0);
  EXPECT_EQ(KeyHitCount(KEY_S), 1);
  EXPECT_EQ(KeyHitModifiers(KEY_S), 2);
  PushKeyPress(SDL_SCANCODE_S);
  EXPECT_EQ(KeyHitModifiers(KEY_S), 2) << "the plain S is not counted yet";
  EXPECT_EQ(KeyHitCount(KEY_S), 1);
  EXPECT_EQ(KeyHitModifiers(KEY_S), 0);
  PushKey(SDL_SCANCODE_LCTRL, true, false, KMOD_LCTRL);
  PushKeyPress(SDL_SCANCODE_S);
  EXPECT_EQ(KeyHitCount(KEY_S), 1);
  ClearKeys();
  EXPECT_EQ(KeyHitModifiers(KEY_S), 0);
}

TEST_F(PolledInputTest, HeldKeyCountsOneHitAndTypesOnEveryRepeat) {
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  for (int i = 0; i < 5; i++) PushKey(SDL_SCANCODE_BACKSPACE, true, true);
  EXPECT_EQ(IsKeyDown(KEY_BACKSPACE), 1);
  EXPECT_EQ(KeyHitCount(KEY_BACKSPACE), 1);
  EXPECT_EQ(TakeCharacters(), u"\b\b\b\b\b\b");
  PushKey(SDL_SCANCODE_BACKSPACE, false);
  EXPECT_EQ(IsKeyDown(KEY_BACKSPACE), 0);
  EXPECT_EQ(KeyHitCount(KEY_BACKSPACE), 0);
}

TEST_F(PolledInputTest, ControlKeysQueueTheirCharactersAmongTypedText) {
  PushText("a");
  PushKeyPress(SDL_SCANCODE_RETURN);
  PushKeyPress(SDL_SCANCODE_BACKSPACE);
  PushKeyPress(SDL_SCANCODE_TAB);
  PushKeyPress(SDL_SCANCODE_ESCAPE);
  PushKeyPress(SDL_SCANCODE_KP_ENTER);
  PushKeyPress(SDL_SCANCODE_B);  // a letter's character comes as text, not from its key
  PushText("b");
  EXPECT_EQ(TakeCharacters(), u"a\r\b\t\x1b\rb");
  EXPECT_EQ(NextCharCode(), 0);
}

TEST_F(PolledInputTest, TextBecomesUtf16Units) {
  PushText("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // é € and an emoji beyond 16 bits
  EXPECT_EQ(TakeCharacters(), u"\u00E9\u20AC\U0001F600");
}

TEST_F(PolledInputTest, FullQueueKeepsTheFirst256Characters) {
  std::u16string typed;
  for (int i = 0; i < 257; i++) {
    char letter[2] = {char('a' + i % 26), 0};
    PushText(letter);
    typed += char16_t(letter[0]);
  }
  EXPECT_EQ(TakeCharacters(), typed.substr(0, 256));
  // Taking makes room again, and the ring wraps correctly past its end.
  PushText("xyz");
  EXPECT_EQ(TakeCharacters(), u"xyz");
}

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  Uint16 mods;
  int code;
};

class KeyCodeTest : public PolledInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodeTest, KeyIsDownUnderItsVirtualKeyCode) {
  const KeyCase& c = GetParam();
  PushKey(c.scancode, true, false, c.mods);
  EXPECT_EQ(IsKeyDown(c.code), 1);
  for (int generic : {16, 17, 18}) EXPECT_EQ(IsKeyDown(generic), 0);
  PushKey(c.scancode, false, false, c.mods);
  EXPECT_EQ(IsKeyDown(c.code), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodeTest,
    ::testing::Values(
        KeyCase{"LeftShift", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 160},
        KeyCase{"RightShift", SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, 161},
        KeyCase{"LeftCtrl", SDL_SCANCODE_LCTRL, KMOD_LCTRL, 162},
        KeyCase{"RightCtrl", SDL_SCANCODE_RCTRL, KMOD_RCTRL, 163},
        KeyCase{"LeftAlt", SDL_SCANCODE_LALT, KMOD_LALT, 164},
        KeyCase{"RightAlt", SDL_SCANCODE_RALT, KMOD_RALT, 165}, KeyCase{"A", SDL_SCANCODE_A, 0, 65},
        KeyCase{"Z", SDL_SCANCODE_Z, 0, 90}, KeyCase{"Digit0", SDL_SCANCODE_0, 0, 48},
        KeyCase{"Digit9", SDL_SCANCODE_9, 0, 57}, KeyCase{"Space", SDL_SCANCODE_SPACE, 0, 32},
        KeyCase{"Left", SDL_SCANCODE_LEFT, 0, 37}, KeyCase{"Down", SDL_SCANCODE_DOWN, 0, 40},
        KeyCase{"F1", SDL_SCANCODE_F1, 0, 112}, KeyCase{"F12", SDL_SCANCODE_F12, 0, 123},
        KeyCase{"F13", SDL_SCANCODE_F13, 0, 124}, KeyCase{"F24", SDL_SCANCODE_F24, 0, 135},
        KeyCase{"Keypad0", SDL_SCANCODE_KP_0, KMOD_NUM, 96},
        KeyCase{"Keypad9", SDL_SCANCODE_KP_9, KMOD_NUM, 105},
        KeyCase{"KeypadDecimal", SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110},
        KeyCase{"Keypad8WithoutNumLock", SDL_SCANCODE_KP_8, 0, 38},
        KeyCase{"Keypad0WithoutNumLock", SDL_SCANCODE_KP_0, 0, 45},
        KeyCase{"KeypadDivide", SDL_SCANCODE_KP_DIVIDE, 0, 111},
        KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, 0, 13},
        KeyCase{"Insert", SDL_SCANCODE_INSERT, 0, 45},
        KeyCase{"PageDown", SDL_SCANCODE_PAGEDOWN, 0, 34},
        KeyCase{"Pause", SDL_SCANCODE_PAUSE, 0, 19},
        KeyCase{"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, 0, 144},
        KeyCase{"LeftWindows", SDL_SCANCODE_LGUI, KMOD_LGUI, 91},
        KeyCase{"Menu", SDL_SCANCODE_APPLICATION, 0, 93},
        KeyCase{"Semicolon", SDL_SCANCODE_SEMICOLON, 0, 186},
        KeyCase{"Grave", SDL_SCANCODE_GRAVE, 0, 192},
        KeyCase{"LeftBracket", SDL_SCANCODE_LEFTBRACKET, 0, 219},
        KeyCase{"Apostrophe", SDL_SCANCODE_APOSTROPHE, 0, 222},
        KeyCase{"IsoBackslash", SDL_SCANCODE_NONUSBACKSLASH, 0, 226}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolledInputTest, KeysWithoutCodeAndOutOfRangeQueriesAnswerZero) {
  PushKeyPress(SDL_SCANCODE_KP_EQUALS);  // no virtual-key code: raises nothing
  PushKey(SDL_SCANCODE_UNKNOWN, true);
  EXPECT_EQ(KeyHitCount(0), 0);
  for (int key : {-1, 256, 100000}) {
    EXPECT_EQ(KeyHitCount(key), 0);
    EXPECT_EQ(IsKeyDown(key), 0);
  }
  for (int button : {-1, 0, 4}) EXPECT_EQ(IsMouseDown(button), 0);
}

TEST_F(PolledInputTest, ButtonsAreNumberedLeftRightMiddleAndDoNotMoveThePointer) {
  PushMotion(40, 30);
  PushButton(SDL_BUTTON_RIGHT, true, 99, 99);
  EXPECT_EQ(IsMouseDown(1), 0);
  EXPECT_EQ(IsMouseDown(2), 1);
  EXPECT_EQ(IsMouseDown(3), 0);
  EXPECT_EQ(PointerX(), 40);
  EXPECT_EQ(PointerY(), 30);
  PushButton(SDL_BUTTON_MIDDLE, true, 99, 99);
  PushButton(SDL_BUTTON_RIGHT, false, 99, 99);
  PushButton(SDL_BUTTON_X1, true, 99, 99);  // side buttons are not reported
  EXPECT_EQ(IsMouseDown(2), 0);
  EXPECT_EQ(IsMouseDown(3), 1);
  PushButton(SDL_BUTTON_LEFT, true, 0, 0);
  PushMotion(-25, 700);  // while held: anywhere, even off the window
  EXPECT_EQ(IsMouseDown(1), 1);
  EXPECT_EQ(PointerX(), -25);
  EXPECT_EQ(PointerY(), 700);
}

TEST_F(PolledInputTest, ClearMouseForgetsButtonsAndWheelButKeepsThePointer) {
  PushMotion(7, 8);
  PushWheel(2);
  PushWheel(-5);
  PushButton(SDL_BUTTON_LEFT, true, 7, 8);
  EXPECT_EQ(MouseWheel(), -3);
  ClearMouse();
  EXPECT_EQ(IsMouseDown(1), 0);
  EXPECT_EQ(MouseWheel(), 0);
  EXPECT_EQ(PointerX(), 7);
  EXPECT_EQ(PointerY(), 8);
}

// The turn is the notches since it was last asked for, away from the player positive (a flipped
// wheel is turned back); the wheel total goes on as it was.
TEST_F(PolledInputTest, WheelTurnCountsNotchesSinceLastAskedAndLeavesTheTotal) {
  PushWheel(2);
  PushWheel(-5);
  EXPECT_EQ(MouseWheelTurn(), -3);
  EXPECT_EQ(MouseWheelTurn(), 0);
  PushWheel(1);
  SDL_Event flipped{};
  flipped.type = SDL_MOUSEWHEEL;
  flipped.wheel.y = 4;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&flipped);
  EXPECT_EQ(MouseWheelTurn(), -3);
  EXPECT_EQ(MouseWheel(), -6);
  // Turns made before the mouse is cleared or the window loses focus are dropped.
  PushWheel(3);
  ClearMouse();
  EXPECT_EQ(MouseWheelTurn(), 0);
  PushWheel(3);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(MouseWheelTurn(), 0);
}

TEST_F(PolledInputTest, CloseRequestIsReadOnce) {
  EXPECT_EQ(CloseRequested(), 0);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(CloseRequested(), 1);
  EXPECT_EQ(CloseRequested(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(CloseRequested(), 1);
  EXPECT_EQ(CloseRequested(), 0);
}

TEST_F(PolledInputTest, LosingFocusClearsKeysAndMouseUntilRegained) {
  PushKey(SDL_SCANCODE_W, true);
  PushText("w");
  PushButton(SDL_BUTTON_LEFT, true, 1, 1);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(IsSuspended(), 1);
  EXPECT_EQ(IsKeyDown(KEY_W), 0);
  EXPECT_EQ(KeyHitCount(KEY_W), 0);
  EXPECT_EQ(NextCharCode(), 0);
  EXPECT_EQ(IsMouseDown(1), 0);
  // A key still held on return is not seen as held until pressed again.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(IsSuspended(), 0);
  EXPECT_EQ(IsKeyDown(KEY_W), 0);
}

TEST_F(PolledInputTest, FocusMovingToOurOwnBoxKeepsState) {
  PushButton(SDL_BUTTON_LEFT, true, 1, 1);
  SetOwnModalWindowShowing(true);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  bool held = IsMouseDown(1);
  int suspended = IsSuspended();
  SetOwnModalWindowShowing(false);
  EXPECT_TRUE(held);
  EXPECT_EQ(suspended, 0);
}

TEST_F(PolledInputTest, StoppedInputDrainsEventsWithoutKeepingThem) {
  PushKey(SDL_SCANCODE_S, true);
  EXPECT_EQ(IsKeyDown(KEY_S), 1);
  StopPolledInput();
  EXPECT_EQ(IsKeyDown(KEY_S), 0);
  PushKeyPress(SDL_SCANCODE_D);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(KeyHitCount(KEY_D), 0);
  StartPolledInput();
  EXPECT_EQ(KeyHitCount(KEY_D), 0);  // drained while stopped, not kept for later
  EXPECT_EQ(CloseRequested(), 0);
}

TEST_F(PolledInputTest, ClearKeysEmptiesStatesHitsAndQueue) {
  PushKey(SDL_SCANCODE_A, true);
  PushText("q");
  ClearKeys();
  EXPECT_EQ(IsKeyDown(KEY_A), 0);
  EXPECT_EQ(KeyHitCount(KEY_A), 0);
  EXPECT_EQ(NextCharCode(), 0);
}
