#include "engine/display/Placement.h"

#include <algorithm>

#include "engine/display/DisplaySettings.h"
#include "engine/display/GridFollow.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/TerminalDisplay.h"
#include "platform/window/WindowControl.h"

GridPlacement PlaceGrid(int64_t gridw, int64_t gridh, int64_t areaw, int64_t areah) {
  if (gridw <= 0 || gridh <= 0) return {};
  const int64_t scale = std::max<int64_t>(1, std::min(areaw / gridw, areah / gridh));
  // A picture larger than the drawable starts at its corner rather than off it.
  const int64_t x = std::max<int64_t>(0, (areaw - gridw * scale) / 2);
  const int64_t y = std::max<int64_t>(0, (areah - gridh * scale) / 2);
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(scale)};
}

namespace {

// A terminal shows each of the grid's cells as one of its own: scale 1, centred on whole cells.
GridPlacement PlaceOnTerminal(int64_t gridw, int64_t gridh, int64_t areaw, int64_t areah) {
  const int64_t spare_columns = std::max<int64_t>(0, (areaw - gridw) / display.cellw);
  const int64_t spare_rows = std::max<int64_t>(0, (areah - gridh) / display.cellh);
  return {static_cast<int32_t>(spare_columns / 2 * display.cellw),
          static_cast<int32_t>(spare_rows / 2 * display.cellh), 1};
}

// The drawable size and floor scale the display was last placed for.
int placed_width = -1, placed_height = -1, placed_floor = -1;
bool grid_size_changed = false;

// A following grid takes its size for the drawable; true when it changed.
void FollowWindow(int floor) {
  const FollowedGrid grid = FollowGrid(display.configwidth, display.configheight, display.cellw,
                                       display.cellh, ScreenWidth(), ScreenHeight(), floor);
  if (grid.width == display.width && grid.height == display.height) return;
  display.width = grid.width;
  display.height = grid.height;
  grid_size_changed = true;
}

}  // namespace

void PlaceDisplay(bool always) {
  if (display.cellw == 0 || display.cellh == 0 || ScreenWidth() <= 0 || ScreenHeight() <= 0) return;
  const int floor = display.followwindow ? FloorScale() : 1;
  if (!always && ScreenWidth() == placed_width && ScreenHeight() == placed_height &&
      floor == placed_floor) {
    return;
  }
  placed_width = ScreenWidth();
  placed_height = ScreenHeight();
  placed_floor = floor;
  if (display.followwindow) FollowWindow(floor);
  const int64_t gridw = int64_t{display.width} * display.cellw;
  const int64_t gridh = int64_t{display.height} * display.cellh;
  const GridPlacement placed = TerminalDisplayOn()
                                   ? PlaceOnTerminal(gridw, gridh, ScreenWidth(), ScreenHeight())
                                   : PlaceGrid(gridw, gridh, ScreenWidth(), ScreenHeight());
  display.scale = placed.scale;
  display.originx = placed.x;
  display.originy = placed.y;
  display.screenw = static_cast<int32_t>(std::min<int64_t>(gridw * placed.scale, INT32_MAX));
  display.screenh = static_cast<int32_t>(std::min<int64_t>(gridh * placed.scale, INT32_MAX));
}

bool GridSizeChanged() {
  const bool changed = grid_size_changed;
  grid_size_changed = false;
  return changed;
}

int32_t PixelToPlacedCell(int32_t pixel, int32_t origin, int32_t cell, int32_t scale) {
  if (cell <= 0 || scale <= 0) return 0;  // display not open yet: no cell size to divide by
  // Before a picture placed away from the window's edge: the border, or beyond the window on
  // that side (a drag out of it), however narrow the border is.
  if (origin > 0 && pixel < origin) return -1;
  // Truncating toward zero like the drawing's integer layout: pixels just left of or above a
  // picture at the window's edge (a drag out of the window) give cell 0.
  return static_cast<int32_t>((int64_t{pixel} - origin) / cell / scale);
}
