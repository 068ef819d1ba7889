// RegionPresent: presenting part of the back buffer by copying it to the window, which leaves
// the back buffer's picture as it was (a buffer swap leaves it undefined). Needs the window
// system's copy-sub-buffer service (GLX_MESA_copy_sub_buffer); without it, callers swap.
#pragma once

// The current OpenGL context's window can present a region by copying.
bool CanPresentRegion();

// The window system's window of the current context is width x height pixels, as far as the
// window system tells (true where it cannot tell). A copy reaching outside the real window is
// refused by the X server with an error that ends the program; the window's size as SDL reports
// it can differ from the real one (full screen asked for with no window manager to grant it).
// Asked only when the expected size changes, so it costs one round trip per size.
bool WindowHasSize(int width, int height);

// Copies window pixels [x, x + width) x [y, y + height) (y down, in a window `window_height`
// pixels high) of the current context's back buffer to the window, after finishing the drawing
// given so far. False when that cannot be done (nothing is presented then).
bool PresentRegion(int x, int y, int width, int height, int window_height);
