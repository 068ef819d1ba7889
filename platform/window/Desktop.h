// Desktop: what the screen offers a window.
#pragma once

// The part of the main screen that a window may use (the screen less task bars and panels), in
// pixels. False, with the sizes untouched, when there is no window system or it cannot tell.
bool UsableDesktopSize(int& width, int& height);
