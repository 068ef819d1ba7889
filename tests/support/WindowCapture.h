// WindowCapture: screenshots of X windows as RGBA pixmaps (row 0 at the top, alpha 255), for
// tests that look at the window of another process, e.g. the game run as a child.
// What is captured is what the X server shows: the last presented frame (after Flip), and only
// as long as nothing overlaps the window, which holds under a test's private Xvfb.
// Call EnsureDisplay() (Xvfb.h) first. Every function gives null when the display cannot be
// opened, the window is not found or not mapped.
#pragma once

#include <memory>
#include <string>

class TPixmap;

// The window's client area, by window id (e.g. from XFindWindowsByTitle of XInput.h).
std::shared_ptr<TPixmap> CaptureWindow(unsigned long window);
// The first mapped window whose title (WM_NAME or _NET_WM_NAME, UTF-8) is exactly `title`.
std::shared_ptr<TPixmap> CaptureWindowByTitle(const std::string& title);
// The whole screen.
std::shared_ptr<TPixmap> CaptureRootWindow();
// The window of this process's current OpenGL graphics, once everything presented so far has
// reached the X server.
std::shared_ptr<TPixmap> CaptureCurrentGraphicsWindow();
