// A private X server for tests that need a window: the first call starts Xvfb (with Mesa's
// software OpenGL) on a free display number, sets DISPLAY for this process and its children,
// and stops the server when the process exits. Later calls return the same display.
// Each test process gets its own server, so windows of tests running in parallel never overlap.
#pragma once

#include <string>

// Returns the display name (":N"). Fails the calling test when no X server can be had.
std::string EnsureDisplay();
