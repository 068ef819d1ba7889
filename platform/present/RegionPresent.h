// RegionPresent: presenting part of the back buffer by copying it to the window, which leaves
// the back buffer's picture as it was (a buffer swap leaves it undefined). Needs the window
// system's copy-sub-buffer service (GLX_MESA_copy_sub_buffer); without it, callers swap.
#pragma once

// The current OpenGL context's window can present a region by copying.
bool CanPresentRegion();

// Copies window pixels [x, x + width) x [y, y + height) (y down, in a window `window_height`
// pixels high) of the current context's back buffer to the window, after finishing the drawing
// given so far. False when that cannot be done (nothing is presented then).
bool PresentRegion(int x, int y, int width, int height, int window_height);
