// Placement: where the grid's picture stands in the window. It is drawn at the largest whole
// scale at which it fits the window's drawable pixels, at least 1, centred; the rest of the
// window stays black. Drawing and the pointer both follow the placement, so a window of any
// size, full screen or on a HiDPI screen shows the same cells and clicks land on them.
#pragma once

#include <cstdint>

struct GridPlacement {
  int32_t x = 0, y = 0;  // the picture's top-left pixel in the drawable
  int32_t scale = 1;     // drawable pixels per tileset pixel
  bool operator==(const GridPlacement&) const = default;
};

// A picture of gridw x gridh pixels at scale 1 in a drawable of areaw x areah pixels: the
// largest whole scale at which it fits (at least 1, so a drawable too small cuts it off at the
// right and bottom), centred, odd pixels going right and down.
GridPlacement PlaceGrid(int64_t gridw, int64_t gridh, int64_t areaw, int64_t areah);

// Follows the current window: display.scale, display.originx, display.originy, display.screenw
// and display.screenh from the grid size, the cell size and the drawable's size. Drawing and
// UpdateMouse call it; it places the picture anew only when the drawable's size (or the floor
// scale, FloorScale in WindowControl.h) changed since it last did (or `always`), so a scale a
// program sets itself holds until the window changes size. With display.followwindow the grid's
// size (display.width, display.height) follows the window too (GridFollow.h). Nothing changes
// before the display is open.
void PlaceDisplay(bool always = false);

// True once after the grid's size (display.width x display.height) changed because it follows
// the window: the program then makes its grids of the new size and lays its screens out anew.
bool GridSizeChanged();

// The grid cell under a drawable pixel, in one direction, for the picture placed at `origin`
// with cells `cell` pixels wide at `scale`. A pixel before a picture placed away from the
// window's edge (the black border left of or above it, or past the window's edge on that side)
// is in no cell: -1. Pixels past its end give cells past the grid's last one. Before the display
// is open (cell or scale below 1), cell 0.
int32_t PixelToPlacedCell(int32_t pixel, int32_t origin, int32_t cell, int32_t scale);
