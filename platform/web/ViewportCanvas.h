// ViewportCanvas: the page's canvas fills the browser's viewport (the page's style sizes it) and
// its drawing buffer follows it: one buffer pixel to each device pixel the canvas covers (CSS
// size x devicePixelRatio), so the engine's whole-number placement is in real device pixels.
// When the viewport has fewer device pixels than the smallest size the program allows (the grid
// at scale 1), the buffer takes that size at the viewport's aspect and the browser scales the
// canvas down to fit, so nothing is cut off.
//
// The window's size in the system's units is the buffer's size on the web: SDL's window, its
// drawable and the pointer positions it reports (page pixels times buffer over canvas size) all
// count buffer pixels.
#pragma once

// The drawing buffer size the canvas should have now, never below minwidth x minheight (0: no
// minimum). Starts following the canvas on first use.
void WantedCanvasSize(int minwidth, int minheight, int& width, int& height);
