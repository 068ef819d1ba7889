// WindowControl: what a program may do with its window beyond opening it at one size. The player
// may resize and maximise it, and it goes full screen on the desktop's own mode (no mode change)
// and back to its earlier size and place, by a call or by F11 and Alt+Enter.
//
// The window's drawable may hold more pixels than its size in the system's units (points) on
// HiDPI screens; ScreenWidth and ScreenHeight (Graphics.h) are always the drawable's pixels,
// and follow the window's size from one frame to the next.
#pragma once

#include "platform/core/String.h"

// How the windows that OpenGraphics opens from now on behave.
struct WindowStyle {
  bool resizable = false;   // the player may resize and maximise the window
  bool fullscreen = false;  // it opens full screen
  // Resizable only: the smallest client size, and the client size to open at instead of the one
  // OpenGraphics asks for (0: that one), both in the system's units.
  int minwidth = 0, minheight = 0;
  int width = 0, height = 0;
};
void SetWindowStyle(const WindowStyle& style);
const WindowStyle& CurrentWindowStyle();

// Full screen on the desktop's mode, or back to the window's earlier size and place. Nothing
// happens without an open window.
void SetFullScreen(bool on);
bool IsFullScreen();
void ToggleFullScreen();

// While on, F11 and Alt+Enter toggle full screen; those presses are not reported as keys.
void SetFullScreenKeys(bool on);
bool FullScreenKeys();

// The window's client size in the system's units when not full screen: its size now, or the
// size it comes back to. False without an open window.
bool WindowedSize(int& width, int& height);

// Changes the caption of the open window (a web page's title) and of windows opened later: a
// program that shows the open document's name, or that it has unsaved changes.
void SetWindowTitle(const String& title);

// The fewest drawable pixels per picture pixel at which a picture is as large as the system
// shows its own text: the drawable's pixels per unit of the window's size rounded up (1 on a
// plain screen, 2 on a HiDPI one), in a browser the devicePixelRatio rounded up (browser zoom
// raises it) plus the steps the player zoomed in by pinching. 1 without an open window.
int FloorScale();

// A client position (PointerX, PointerY) in the drawable's pixels.
void ClientToDrawable(int x, int y, int& px, int& py);
