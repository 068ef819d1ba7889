#include "engine/ui/KeyboardFocus.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "engine/display/Pallet.h"
#include "engine/grid/ControlNames.h"
#include "engine/grid/DrawStraightforward.h"
#include "engine/grid/tilemap.h"
#include "engine/ui/Pointer.h"
#include "platform/input/AssistiveMirror.h"
#include "platform/input/Input.h"

namespace {

// The focus follows its control by role and name; `shown` is whether it is drawn and acts.
using Focus = KeyboardFocusState;

constexpr int kNoKey = -2;  // a move asked for by no key this pass

Focus& State() {
  static Focus focus;
  return focus;
}

int& RightClickKey() {
  static int key = 0;
  return key;
}

const std::vector<NamedCells>& Controls() {
  return ShownControls();
}

bool IsEntry(int i) {
  return Controls()[i].role == ControlRole::Entry;
}

int FirstWhere(bool (*wanted)(int)) {
  for (int i = 0; i < static_cast<int>(Controls().size()); ++i) {
    if (wanted(i)) return i;
  }
  return -1;
}

bool Focusable(int i) {
  return TakesFocus(Controls()[i].role);
}

void Remember(int index) {
  Focus& focus = State();
  focus.role = Controls()[index].role;
  focus.name = Controls()[index].name;
  focus.known = true;
}

// The shown control the focus is on: its own, else the first that takes the focus; -1 when
// none does.
int Resolve() {
  const Focus& focus = State();
  if (focus.known) {
    for (int i = 0; i < static_cast<int>(Controls().size()); ++i) {
      const NamedCells& c = Controls()[i];
      if (c.role == focus.role && c.name == focus.name) return i;
    }
  }
  return FirstWhere(Focusable);
}

// The next (step 1) or previous (-1) control that takes the focus, wrapping round.
int Step(int from, int step) {
  const int n = static_cast<int>(Controls().size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    if (Focusable(i)) return i;
  }
  return from;
}

// The entry nearest to `from` in the row above (dy -1) or below (1): the closest such row, then
// the closest column.
int EntryInRow(int from, int dy) {
  const NamedCells& here = Controls()[from];
  int best = -1;
  for (int i = 0; i < static_cast<int>(Controls().size()); ++i) {
    const NamedCells& c = Controls()[i];
    if (!IsEntry(i) || (c.y - here.y) * dy <= 0) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const NamedCells& b = Controls()[best];
    const int rowgap = std::abs(c.y - here.y), bestgap = std::abs(b.y - here.y);
    if (rowgap < bestgap || (rowgap == bestgap && std::abs(c.x - here.x) < std::abs(b.x - here.x)))
      best = i;
  }
  return best < 0 ? from : best;
}

// The entry before (-1) or after (1) `from` in reading order; `from` itself at the ends.
int EntryBeside(int from, int dx) {
  for (int i = from + dx; i >= 0 && i < static_cast<int>(Controls().size()); i += dx) {
    if (IsEntry(i)) return i;
  }
  return from;
}

// True when one of `keys` was hit; asks in order and stops at the first hit.
bool AnyHit(std::initializer_list<int> keys) {
  for (int key : keys) {
    if (KeyHitCount(key) != 0) return true;
  }
  return false;
}

// The arrows, asked only while entries are shown. While the focus is hidden, Left and Right
// show it on an entry without moving it, and Up and Down stay the program's (they scroll a list
// of entries); from a button any arrow goes to the first entry. On an entry, an arrow is asked
// only when it has an entry to go to, so one at the edge is left to the program too.
int ArrowMove(int current) {
  const int first = FirstWhere(IsEntry);
  if (first < 0) return kNoKey;
  const bool shown = State().shown && current >= 0;
  if (!shown || !IsEntry(current)) {
    const bool hit =
        shown ? AnyHit({KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}) : AnyHit({KEY_LEFT, KEY_RIGHT});
    if (!hit) return kNoKey;
    return current >= 0 && IsEntry(current) ? current : first;
  }
  const int moves[][2] = {{KEY_LEFT, EntryBeside(current, -1)},
                          {KEY_RIGHT, EntryBeside(current, 1)},
                          {KEY_UP, EntryInRow(current, -1)},
                          {KEY_DOWN, EntryInRow(current, 1)}};
  for (const auto& [key, target] : moves) {
    if (target != current && KeyHitCount(key) != 0) return target;
  }
  return kNoKey;
}

// Tab and Shift+Tab; the first press shows the focus where it is.
int TabMove(int current) {
  if (KeyHitCount(KEY_TAB) == 0) return kNoKey;
  if (current < 0) return -1;
  if (!State().shown) return current;
  const bool back = IsKeyDown(KEY_LSHIFT) || IsKeyDown(KEY_RSHIFT);
  return Step(current, back ? -1 : 1);
}

// On the control's first cell: a check box is named with its title but toggles only when its
// box, the first cell, is clicked.
void ClickControl(const NamedCells& c, int button) {
  ClickCell(c.x, c.y + c.h / 2, button);
}

// The palette's darkest colour that a grid with `transparent` draws.
uint8_t DarkestColour(int transparent) {
  int darkest = 0;
  for (int n = 0; n < 255; ++n) {
    if (n == transparent) continue;
    if (darkest == transparent || PalletBrightness(n) < PalletBrightness(darkest)) darkest = n;
  }
  return static_cast<uint8_t>(darkest);
}

// The colour of the control's text: the foreground of its last visible glyph.
uint8_t InkColour(const tilemap& grid, int x, int y, int w, int h) {
  for (int j = h - 1; j >= 0; --j) {
    for (int i = w - 1; i >= 0; --i) {
      uint8_t ch = 0, fg = 255, bg = 255;
      grid.GrabTile(x + i, y + j, ch, fg, bg);
      if (ch != 0 && ch != 32 && fg != 255 && fg != grid.transparentcolor) return fg;
    }
  }
  return 0;
}

}  // namespace

int FocusedControl() {
  return State().shown ? Resolve() : -1;
}

void FocusControl(int index) {
  if (index < 0 || index >= static_cast<int>(Controls().size()) || !Focusable(index)) return;
  Remember(index);
  State().shown = true;
  MirrorFocus(FocusedControl());
}

void HideKeyboardFocus() {
  State().shown = false;
  MirrorFocus(-1);
}

KeyboardFocusState CurrentKeyboardFocus() {
  return State();
}

void RestoreKeyboardFocus(const KeyboardFocusState& focus) {
  State() = focus;
}

void SetRightClickKey(int key) {
  RightClickKey() = key;
}

void UpdateKeyboardFocus() {
  if (RightClickKey() != 0 && KeyHitCount(RightClickKey()) != 0) {
    const int focused = FocusedControl();
    if (focused >= 0) {
      ClickControl(Controls()[focused], 2);
    } else {
      mouseclick2 = 1;
    }
  }
  const int current = Resolve();
  int next = TabMove(current);
  if (next == kNoKey) next = ArrowMove(current);
  if (next >= 0) {
    FocusControl(next);
  } else if (State().shown && current >= 0 && KeyHitCount(KEY_ENTER) != 0) {
    ClickControl(Controls()[current], 1);
  }
  MirrorFocus(FocusedControl());
}

void DrawKeyboardFocus(const tilemap& grid, int32_t x, int32_t y) {
  const int focused = FocusedControl();
  if (focused < 0) return;
  const NamedCells& c = Controls()[focused];
  const int gx = c.x - x, gy = c.y - y;
  std::shared_ptr<tilemap> mark = tilemap::Create(c.w, c.h);
  mark->transparentcolor = grid.transparentcolor;
  const uint8_t ink = InkColour(grid, gx, gy, c.w, c.h);
  const uint8_t dark = DarkestColour(grid.transparentcolor);
  for (int j = 0; j < c.h; ++j) {
    for (int i = 0; i < c.w; ++i) {
      uint8_t ch = 0, fg = 0, bg = 0;
      grid.GrabTile(gx + i, gy + j, ch, fg, bg);
      mark->SetTile(i, j, ch, dark, ink, 1);
    }
  }
  DrawStraightforward(*mark, c.x, c.y, 0, 0, -1, -1);
}

void FollowAssistiveRequests() {
  MirrorRequest request;
  while (TakeMirrorRequest(request)) {
    const bool current = request.generation == ShownGeneration() && request.index >= 0 &&
                         request.index < static_cast<int>(Controls().size());
    if (!current) continue;
    if (request.kind == MIRROR_FOCUS) {
      FocusControl(request.index);
      continue;
    }
    ClickControl(Controls()[request.index], 1);
    return;  // one click per update; later requests wait for the next
  }
}
