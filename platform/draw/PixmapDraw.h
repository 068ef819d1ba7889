// PixmapDraw: putting a pixmap's pixels in the window one for one, with no texture of the
// caller's bound, through the current per-fragment state (alpha test, blending, scissor).
#pragma once

class TPixmap;

// Pixels of `rgba` (FORMAT_RGBA8888) with the top-left one at (x, y) of a window
// `screen_height` pixels high, in the projection's units (a virtual resolution equal to the
// window's for one pixel per unit). Rows outside the window are left out; nothing is drawn when
// x is negative. May bind and enable a texture of its own and leave the texture environment
// changed: the caller forgets what it knew of them.
void DrawPixmapPixels(const TPixmap& rgba, int x, int y, int screen_height);
