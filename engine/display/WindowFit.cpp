/*
 * Lowers a window scale until the scaled grid fits the desktop: 640 x 400 at scale 3 on 1920 x
 * 1080 gives min(3, 3, 2) = 2.
 */
#include "engine/display/WindowFit.h"

#include <algorithm>

int32_t FittingScale(int64_t gridw, int64_t gridh, int32_t scale, int64_t desktopw,
                     int64_t desktoph) {
  if (scale <= 1) return scale;
  int64_t fitting = scale;
  if (gridw > 0) fitting = std::min(fitting, desktopw / gridw);
  if (gridh > 0) fitting = std::min(fitting, desktoph / gridh);
  return static_cast<int32_t>(std::max<int64_t>(fitting, 1));
}
