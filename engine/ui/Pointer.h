// Pointer: the mouse as the text-mode interface sees it. Once per frame UpdateMouse turns the
// pointer position into a grid cell and the buttons into held and released flags; a click is
// registered when a button is released and is visible for exactly one update.
#pragma once

#include <cstdint>

// Engine-wide pointer state, all 0 at program start; only UpdateMouse changes it.
extern int32_t mousecellx;  // grid column under the pointer
extern int32_t mousecelly;  // grid row under the pointer
// 1 while the left, right or middle button was held at the last update.
extern int32_t mousedown1, mousedown2, mousedown3;
// 1 when the last update found the button up after the update before found it held.
extern int32_t mouseclick1, mouseclick2, mouseclick3;

// The cell that a window pixel falls in, for cells `cell` pixels wide drawn `scale` times
// larger: pixel / cell / scale, each division truncating toward zero like the drawing's integer
// layout (so pixels just left of or above the window, -1 to -(cell * scale - 1), give cell 0).
// A cell size or scale below 1 (the display not open yet) gives cell 0 instead of a crash.
int32_t PixelToCell(int32_t pixel, int32_t cell, int32_t scale);

// Refreshes the pointer state from the platform's pointer and buttons, then from the controls
// a player focused or activated through the system's assistive technology (KeyboardFocus.h):
// an activated control reads as a left click on its cells. The pointer's cell is
// found through the display's placement (Placement.h): a pointer in the black border around
// the grid's picture is in no cell of the grid (-1, or past the last column or row). Meant to
// run once the display is open; before that every pixel maps to cell 0.
void UpdateMouse();

// Makes this update read as a release of `button` (1 left, 2 right) with the pointer on cell
// (x, y): the way keyboard focus and assistive technology click on a control, through the same
// state a real click sets. The next UpdateMouse brings the real pointer back.
void ClickCell(int32_t x, int32_t y, int button);

// 1 when the pointer cell lies in the w x h cells from (x, y), else 0.
int MouseInRect(int32_t x, int32_t y, int32_t w, int32_t h);
