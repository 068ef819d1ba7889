// KeyboardFocus: the whole interface with the keyboard alone. The focus moves over the shown
// controls that take it (buttons and entries, ControlNames.h) and acts on them as the mouse
// would, through the pointer state (Pointer.h), so a program's own click handling serves both.
//
// Keys, read by UpdateKeyboardFocus once per pass after UpdateMouse:
//   Tab, Shift+Tab   the next or previous control in reading order
//   arrow keys       across the rows and columns of entries; asked only while entries are
//                    shown, and only where they lead somewhere: Up and Down while the focus is
//                    hidden and an arrow at the edge of the entries stay the program's (a
//                    screen without entries keeps all four; a list scrolls with Up and Down)
//   Enter            a left click on the focused control (only while the focus is shown)
//   the program's right-click key (SetRightClickKey; none unless chosen)
//                    a right click, on the focused control or else where the pointer is
// No focus is shown until Tab, Left or Right moves it, and a real click hides it again; while it is
// hidden Enter keeps whatever meaning the program gives it. The focus follows its control by
// role and name, so it stays on it when the picture is rebuilt with the same control; on a
// picture without it, it starts at the first control. A modal loop (the pop-up dialog) keeps
// keys of its own and puts the program's focus back when it returns.
#pragma once

#include <cstdint>

#include "engine/grid/ControlNames.h"
#include "platform/core/String.h"

class tilemap;

// The focus: the role and name of its control, and whether it is shown.
struct KeyboardFocusState {
  ControlRole role = ControlRole::Button;
  String name;
  bool known = false;  // false until a control was focused
  bool shown = false;
};

KeyboardFocusState CurrentKeyboardFocus();
void RestoreKeyboardFocus(const KeyboardFocusState& focus);

// The keys above; call after UpdateMouse.
void UpdateKeyboardFocus();

// Chooses the key (a KEY_ code) that UpdateKeyboardFocus takes as a right click, for players
// without a right button; 0, the default, takes none. Letters are a program's own, so the
// engine takes none until the program gives one up (the game gives S).
void SetRightClickKey(int key);

// Draws the focus over the shown picture, when it is shown: the control's cells of `grid`
// (drawn at window cell (x, y)) in inverse, the text's colour as background under glyphs of
// the palette's darkest colour, so it reads without telling colours apart.
void DrawKeyboardFocus(const tilemap& grid, int32_t x, int32_t y);

// The shown control (index into ShownControls) the focus is on, -1 when it is not shown.
int FocusedControl();
// Shows the focus on shown control `index` (one that takes it).
void FocusControl(int index);
void HideKeyboardFocus();

// Takes what the player did through the system's assistive technology: a control focused there
// gets the focus here, an activated one a left click. UpdateMouse calls it.
void FollowAssistiveRequests();
