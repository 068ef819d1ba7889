// Named controls and keyboard focus on a real window under Xvfb: the engine opened on a test
// display, a grid named as a small screen of six entries in two rows, a text and two buttons,
// keys pushed into SDL's queue as the window system delivers them, and the focus read back from
// the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Pallet.h"
#include "engine/grid/ControlNames.h"
#include "engine/grid/InputLine.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Popup.h"
#include "engine/ui/gadget.h"
#include "platform/draw/Vellum.h"
#include "platform/input/AssistiveMirror.h"
#include "platform/input/Input.h"
#include "tests/support/DisplayTest.h"
#include "tests/support/FrameScript.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/Watchdog.h"

namespace {

constexpr int kW = 40, kH = 12, kCellW = 8, kCellH = 10;

// Entries e0 e1 e2 on row 2 and e3 e4 on row 5 (e4 under e1's column, e5 further right), the
// found count on row 9, buttons "Back" and "Go" on row 10. Named out of reading order on
// purpose.
struct Layout {
  static constexpr int kEntryX[] = {2, 14, 26, 2, 15, 30};
  static constexpr int kEntryY[] = {2, 2, 2, 5, 5, 5};
};

std::shared_ptr<tilemap> MakeScreen(const std::vector<int>& entries = {0, 1, 2, 3, 4, 5}) {
  auto grid = tilemap::Create(kW, kH);
  grid->Fill(0, 9, 9, 1);
  grid->InsertString(20, 10, u"Go", 46, 255, 0, 0, 1);
  grid->NameCells(ControlRole::Button, 20, 10, 2, 1, u"Go");
  grid->InsertString(10, 10, u"Back", 46, 255, 0, 0, 1);
  grid->NameCells(ControlRole::Button, 10, 10, 4, 1, u"Back");
  grid->InsertString(2, 9, u"Found: 3", 14, 255, 0, 0, 1);
  grid->NameCells(ControlRole::Text, 2, 9, 8, 1, u"Found: 3");
  for (int i : entries) {
    const String name = u"e" + IntToString(i);
    grid->SetTile(Layout::kEntryX[i], Layout::kEntryY[i], 1, 5, 17, 1);
    grid->InsertString(Layout::kEntryX[i] + 2, Layout::kEntryY[i], name, 8, 255, 0, 0, 1);
    grid->NameCells(ControlRole::Entry, Layout::kEntryX[i], Layout::kEntryY[i], 4, 1, name);
  }
  return grid;
}

String FocusedName() {
  const int i = FocusedControl();
  return i < 0 ? u"(none)" : ShownControls()[i].name;
}

class KeyboardFocus : public DisplayTest<kW, kH, kCellW, kCellH> {
 protected:
  void SetUp() override {
    SetClsColor(0, 0, 0);
    PumpEvents();
    ClearKeys();
    ClearMouse();
    UpdateMouse();
    UpdateMouse();
    RestoreKeyboardFocus({});
    Show(MakeScreen());
  }

  void Show(const std::shared_ptr<tilemap>& grid) {
    screen_ = grid;
    Cls();
    screen_->Draw(0, 0, 0, 0, -1, -1);
  }

  // One pass as a program runs it: the pointer, the focus keys, the picture.
  void Pass() {
    UpdateMouse();
    UpdateKeyboardFocus();
    Cls();
    screen_->Draw(0, 0, 0, 0, -1, -1);
    DrawKeyboardFocus(*screen_, 0, 0);
  }

  // Presses `key` (with Shift held when asked) and runs one pass.
  void PressAndPass(SDL_Scancode key, bool shift = false) {
    if (shift) PushKey(SDL_SCANCODE_LSHIFT, true, false, KMOD_NUM | KMOD_LSHIFT);
    PushKeyPress(key);
    PumpEvents();
    Pass();
    if (shift) PushKey(SDL_SCANCODE_LSHIFT, false);
    PumpEvents();
  }

  std::vector<String> TabWalk(int presses, bool shift = false) {
    std::vector<String> names;
    for (int k = 0; k < presses; ++k) {
      PressAndPass(SDL_SCANCODE_TAB, shift);
      names.push_back(FocusedName());
    }
    return names;
  }

  std::shared_ptr<tilemap> screen_;
};

TEST_F(KeyboardFocus, ShownInReadingOrderAndMirroredInPixels) {
  std::vector<String> names;
  for (const NamedCells& c : ShownControls()) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<String>{u"e0", u"e1", u"e2", u"e3", u"e4", u"e5", u"Found: 3",
                                        u"Back", u"Go"}));
  const auto& mirrored = MirroredControls();
  ASSERT_EQ(mirrored.size(), 9u);
  EXPECT_EQ(mirrored[4], (MirroredControl{MIRROR_ENTRY, 15 * kCellW, 5 * kCellH, 4 * kCellW, kCellH,
                                          u"e4", false, false}));
  EXPECT_EQ(mirrored[6].role, MIRROR_TEXT);
  EXPECT_EQ(mirrored[8].role, MIRROR_BUTTON);
  EXPECT_EQ(MirroredGeneration(), ShownGeneration());

  // A name or state changed in place keeps the generation; a control that comes or goes does
  // not. A grid drawn without names leaves the shown ones alone.
  const int generation = ShownGeneration();
  screen_->NameCells(ControlRole::Text, 2, 9, 8, 1, u"Found: 4");
  screen_->NameCells(ControlRole::Entry, 2, 2, 4, 1, u"e0", true);
  Show(screen_);
  EXPECT_EQ(ShownGeneration(), generation);
  EXPECT_EQ(MirroredControls()[6].name, u"Found: 4");
  EXPECT_TRUE(MirroredControls()[0].selected);
  tilemap::Create(3, 3)->Draw(0, 0, 0, 0, -1, -1);
  EXPECT_EQ(ShownControls().size(), 9u);
  Show(MakeScreen({0, 1}));
  EXPECT_NE(ShownGeneration(), generation);
  EXPECT_EQ(MirroredControls().size(), 5u);
}

TEST_F(KeyboardFocus, TabWalksFocusableControlsInReadingOrderBothWaysAndWraps) {
  EXPECT_EQ(FocusedName(), u"(none)");
  Pass();
  EXPECT_EQ(FocusedName(), u"(none)") << "nothing shows the focus before a key";
  // The first Tab shows the focus where it is; the text is skipped; the walk wraps round.
  EXPECT_EQ(TabWalk(9),
            (std::vector<String>{u"e0", u"e1", u"e2", u"e3", u"e4", u"e5", u"Back", u"Go", u"e0"}));
  EXPECT_EQ(TabWalk(3, true), (std::vector<String>{u"Go", u"Back", u"e5"}));
  EXPECT_EQ(MirroredFocus(), FocusedControl());
}

TEST_F(KeyboardFocus, ArrowsMoveAcrossRowsAndColumnsOfEntries) {
  struct Step {
    SDL_Scancode key;
    const char16_t* after;
    int leftover;  // the press still there for the program: the arrow led nowhere
  };
  const Step steps[] = {
      {SDL_SCANCODE_DOWN, u"(none)", 1},  // Up and Down leave a hidden focus hidden
      {SDL_SCANCODE_RIGHT, u"e0", 0},     // Left or Right shows it on the first entry
      {SDL_SCANCODE_DOWN, u"e3", 0},      // the same column one row down
      {SDL_SCANCODE_RIGHT, u"e4", 0},     //
      {SDL_SCANCODE_UP, u"e1", 0},        // the nearest column in the row above
      {SDL_SCANCODE_UP, u"e1", 1},        // no row above
      {SDL_SCANCODE_LEFT, u"e0", 0},      //
      {SDL_SCANCODE_LEFT, u"e0", 1},      // the first entry
      {SDL_SCANCODE_RIGHT, u"e1", 0},     //
      {SDL_SCANCODE_RIGHT, u"e2", 0},     //
      {SDL_SCANCODE_RIGHT, u"e3", 0},     // reading order runs on into the next row
      {SDL_SCANCODE_DOWN, u"e3", 1},      // no row below
  };
  const std::map<SDL_Scancode, int> keys = {{SDL_SCANCODE_LEFT, KEY_LEFT},
                                            {SDL_SCANCODE_RIGHT, KEY_RIGHT},
                                            {SDL_SCANCODE_UP, KEY_UP},
                                            {SDL_SCANCODE_DOWN, KEY_DOWN}};
  for (const Step& step : steps) {
    PressAndPass(step.key);
    EXPECT_EQ(FocusedName(), step.after) << SDL_GetScancodeName(step.key);
    EXPECT_EQ(KeyHitCount(keys.at(step.key)), step.leftover) << SDL_GetScancodeName(step.key);
  }
  // On a button any arrow comes back to the entries.
  TabWalk(3);
  ASSERT_EQ(FocusedName(), u"Back");
  PressAndPass(SDL_SCANCODE_DOWN);
  EXPECT_EQ(FocusedName(), u"e0");
}

TEST_F(KeyboardFocus, ArrowsAreLeftToAScreenWithoutEntries) {
  Show(MakeScreen({}));
  PushKeyPress(SDL_SCANCODE_LEFT);
  PumpEvents();
  Pass();
  EXPECT_EQ(FocusedName(), u"(none)");
  EXPECT_EQ(KeyHitCount(KEY_LEFT), 1) << "the program's own arrows must still see the press";
}

TEST_F(KeyboardFocus, EnterClicksTheShownFocusOnlyAndTheChosenKeyClicksRight) {
  // Hidden: Enter is the program's.
  PushKeyPress(SDL_SCANCODE_RETURN);
  PumpEvents();
  Pass();
  EXPECT_EQ(mouseclick1, 0);
  EXPECT_EQ(KeyHitCount(KEY_ENTER), 1);

  TabWalk(4);
  ASSERT_EQ(FocusedName(), u"e3");
  PressAndPass(SDL_SCANCODE_RETURN);
  EXPECT_EQ(mouseclick1, 1);
  EXPECT_TRUE(MouseInRect(2, 5, 4, 1)) << mousecellx << "," << mousecelly;
  EXPECT_EQ(KeyHitCount(KEY_ENTER), 0);
  EXPECT_EQ(FocusedName(), u"e3") << "a click made by the keyboard keeps the focus";
  Pass();
  EXPECT_EQ(mouseclick1, 0) << "the click lasts one update";

  // No right-click key until the program chooses one: S stays the program's.
  PressAndPass(SDL_SCANCODE_S);
  EXPECT_EQ(mouseclick2, 0);
  EXPECT_EQ(KeyHitCount(KEY_S), 1);
  SetRightClickKey(KEY_S);
  PressAndPass(SDL_SCANCODE_S);
  SetRightClickKey(0);
  EXPECT_EQ(mouseclick2, 1);
  EXPECT_EQ(mouseclick1, 0);
  EXPECT_TRUE(MouseInRect(2, 5, 4, 1));
}

TEST_F(KeyboardFocus, ARealClickHidesTheFocusAndTheNextTabShowsItAgain) {
  TabWalk(2);
  ASSERT_EQ(FocusedName(), u"e1");
  PushMotion(5, 5);
  PushButton(SDL_BUTTON_LEFT, true);
  PumpEvents();
  Pass();
  PushButton(SDL_BUTTON_LEFT, false);
  PumpEvents();
  Pass();
  EXPECT_EQ(FocusedName(), u"(none)");
  EXPECT_EQ(MirroredFocus(), -1);
  EXPECT_EQ(TabWalk(1), std::vector<String>{u"e1"});
}

TEST_F(KeyboardFocus, FocusFollowsItsControlThroughARebuild) {
  TabWalk(5);
  ASSERT_EQ(FocusedName(), u"e4");
  Show(MakeScreen({5, 4, 0}));  // e4 is now the second entry named
  Pass();
  EXPECT_EQ(FocusedName(), u"e4");
  Show(MakeScreen({1, 2}));  // gone: the first control
  Pass();
  EXPECT_EQ(FocusedName(), u"e1");
}

TEST_F(KeyboardFocus, DrawnInverseOnlyWhileShown) {
  Pass();
  const DecodedGrid plain = decoder_->Decode(*Screen());
  TabWalk(8);
  ASSERT_EQ(FocusedName(), u"Go");
  const DecodedGrid focused = decoder_->Decode(*Screen());
  int dark = 0;
  for (int n = 0; n < 255; ++n) {
    if (n != 9 && PalletBrightness(n) < PalletBrightness(dark)) dark = n;
  }
  EXPECT_EQ(focused.At(20, 10), (DecodedCell{'G', dark, 46}));
  EXPECT_EQ(focused.At(21, 10), (DecodedCell{'o', dark, 46}));
  // Only the control's cells change.
  int changed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) changed += focused.At(x, y) == plain.At(x, y) ? 0 : 1;
  EXPECT_EQ(changed, 2);

  // An entry: its glyph, the blank and its name in one bar of the name's colour.
  PressAndPass(SDL_SCANCODE_RIGHT);
  const DecodedGrid entry = decoder_->Decode(*Screen());
  EXPECT_EQ(entry.At(2, 2), (DecodedCell{1, dark, 8}));
  EXPECT_EQ(entry.At(3, 2).bg, 8);
  EXPECT_EQ(entry.At(4, 2), (DecodedCell{'e', dark, 8}));
}

TEST_F(KeyboardFocus, AssistiveRequestsFocusAndClickTheirControl) {
  const int generation = ShownGeneration();
  PostMirrorRequest({MIRROR_FOCUS, generation, 7});
  Pass();
  EXPECT_EQ(FocusedName(), u"Back");
  EXPECT_EQ(MirroredFocus(), 7);

  PostMirrorRequest({MIRROR_ACTIVATE, generation, 1});
  PostMirrorRequest({MIRROR_ACTIVATE, generation, 8});
  Pass();
  EXPECT_EQ(mouseclick1, 1);
  EXPECT_TRUE(MouseInRect(14, 2, 4, 1)) << "e1";
  Pass();
  EXPECT_EQ(mouseclick1, 1) << "the second request waits for the next update";
  EXPECT_TRUE(MouseInRect(20, 10, 2, 1)) << "Go";
  EXPECT_EQ(FocusedName(), u"Back") << "an activation is no real click";

  // Requests on a list that has changed since, or past its end, are dropped.
  PostMirrorRequest({MIRROR_ACTIVATE, generation - 1, 0});
  PostMirrorRequest({MIRROR_ACTIVATE, generation, 99});
  Pass();
  EXPECT_EQ(mouseclick1, 0);
}

TEST_F(KeyboardFocus, GadgetsNameThemselves) {
  auto window = gadget::CreateWindow(u"Options", 1, 1, 30, 8, nullptr);
  auto label = gadget::CreateLabel(u"Two\xffrows", 1, 1, 10, 2, window);
  auto box = gadget::CreateCheckbox(u"Sound", 1, 4, window);
  box->state = 1;
  auto button = gadget::CreateLabel(u"Done", 1, 6, 4, 1, window);
  button->kind = gadget::BUTTON;
  auto grid = tilemap::Create(kW, kH);
  window->draw(*grid, 2, 0);
  ASSERT_EQ(grid->names.size(), 4u);
  EXPECT_EQ(grid->names[0], (NamedCells{ControlRole::Dialog, 3, 1, 30, 8, u"Options"}));
  EXPECT_EQ(grid->names[1], (NamedCells{ControlRole::Text, 4, 2, 10, 2, u"Two rows"}));
  EXPECT_EQ(grid->names[2], (NamedCells{ControlRole::Button, 4, 5, 7, 1, u"Sound", true}));
  EXPECT_EQ(grid->names[3], (NamedCells{ControlRole::Button, 4, 7, 4, 1, u"Done"}));

  // Tab reaches the check box and Enter ticks it off, as a click on its box would.
  Show(grid);
  TabWalk(1);
  ASSERT_EQ(FocusedName(), u"Sound");
  PressAndPass(SDL_SCANCODE_RETURN);
  window->draw(*grid, 2, 0);
  EXPECT_EQ(box->state, 0);
}

TEST_F(KeyboardFocus, ThePopupNamesItselfTakesAnActivationAndGivesTheFocusBack) {
  TabWalk(8);
  ASSERT_EQ(FocusedName(), u"Go");
  std::vector<NamedCells> named;
  Watchdog watchdog("focus test: the dialog hung");
  FrameScript script([&](int frame) {
    if (frame == 1) {
      named = ShownControls();
      // The page focuses and then activates "No".
      PostMirrorRequest({MIRROR_FOCUS, ShownGeneration(), 3});
      PostMirrorRequest({MIRROR_ACTIVATE, ShownGeneration(), 3});
    }
    if (frame > 20) PushKeyPress(SDL_SCANCODE_ESCAPE);
  });
  const int answer = PopupYesNo(u"Quit", u"Leave now?");
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(script.frames(), 1) << "answered by the activation in the frame after it";
  ASSERT_EQ(named.size(), 4u);
  const int bx = kW / 2 - 19, by = kH / 2 - 4;
  EXPECT_EQ(named[0], (NamedCells{ControlRole::Dialog, bx, by, 38, 8, u"Quit", false, true}));
  EXPECT_EQ(named[1], (NamedCells{ControlRole::Text, bx + 1, by + 1, 36, 5, u"Leave now?"}));
  EXPECT_EQ(named[2], (NamedCells{ControlRole::Button, bx + 15, by + 6, 3, 1, u"Yes"}));
  EXPECT_EQ(named[3], (NamedCells{ControlRole::Button, bx + 19, by + 6, 2, 1, u"No"}));
  Show(screen_);
  EXPECT_EQ(FocusedName(), u"Go");
}

TEST_F(KeyboardFocus, TheLineInputPromptNamesItselfAndWhatIsTyped) {
  std::vector<NamedCells> first, typed;
  Watchdog watchdog("focus test: the prompt hung");
  FrameScript script([&](int frame) {
    if (frame == 1) {
      first = ShownControls();
      TypeText("Ada");
    }
    if (frame == 5) typed = ShownControls();  // one character a frame, shown a frame later
    if (frame >= 6) PushKeyPress(SDL_SCANCODE_RETURN);
  });
  EXPECT_EQ(InputLine(u"Name: ", 2, 5), u"Ada");
  const int w = kW - 4;
  EXPECT_EQ(first,
            (std::vector<NamedCells>{{ControlRole::Dialog, 2, 2, w, 1, u"Name: ", false, true},
                                     {ControlRole::Text, 2, 2, w, 1, u"Name: "}}));
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[1].name, u"Name: Ada");
}

}  // namespace
