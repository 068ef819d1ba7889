// WindowFit: the pixel scale at which the game window fits the desktop.
#pragma once

#include <cstdint>

// The configured scale when a window of gridw x gridh pixels at that scale fits a desktop of
// desktopw x desktoph; otherwise the largest smaller whole scale that fits, and at least 1.
// Scales below 2 are kept as they are: there is nothing smaller to fall back to.
int32_t FittingScale(int64_t gridw, int64_t gridh, int32_t scale, int64_t desktopw,
                     int64_t desktoph);
