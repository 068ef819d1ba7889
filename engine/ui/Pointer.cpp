#include "engine/ui/Pointer.h"

#include "engine/display/DisplaySettings.h"
#include "engine/display/Placement.h"
#include "engine/ui/KeyboardFocus.h"
#include "platform/input/Input.h"
#include "platform/window/WindowControl.h"

int32_t mousecellx = 0;
int32_t mousecelly = 0;
int32_t mousedown1 = 0, mousedown2 = 0, mousedown3 = 0;
int32_t mouseclick1 = 0, mouseclick2 = 0, mouseclick3 = 0;

namespace {

// Stores the button's current state in `down` and flags a release since the last update.
void UpdateButton(int button, int32_t& down, int32_t& click) {
  int32_t old = down;
  down = IsMouseDown(button) ? 1 : 0;
  click = old > down ? 1 : 0;
}

}  // namespace

int32_t PixelToCell(int32_t pixel, int32_t cell, int32_t scale) {
  return PixelToPlacedCell(pixel, 0, cell, scale);
}

void UpdateMouse() {
  PlaceDisplay();
  int x = 0, y = 0;
  ClientToDrawable(PointerX(), PointerY(), x, y);
  mousecellx = PixelToPlacedCell(x, display.originx, display.cellw, display.scale);
  mousecelly = PixelToPlacedCell(y, display.originy, display.cellh, display.scale);
  UpdateButton(1, mousedown1, mouseclick1);
  UpdateButton(2, mousedown2, mouseclick2);
  UpdateButton(3, mousedown3, mouseclick3);
  // A real click puts the player back on the mouse: the keyboard focus hides.
  if (mouseclick1 || mouseclick2 || mouseclick3) HideKeyboardFocus();
  FollowAssistiveRequests();
}

void ClickCell(int32_t x, int32_t y, int button) {
  mousecellx = x;
  mousecelly = y;
  if (button == 1) mouseclick1 = 1;
  if (button == 2) mouseclick2 = 1;
}

int MouseInRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  return mousecellx >= x && mousecellx < x + w && mousecelly >= y && mousecelly < y + h ? 1 : 0;
}
