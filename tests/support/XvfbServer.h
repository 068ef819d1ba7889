// Starts a private Xvfb (with Mesa's software OpenGL) on a free display number, sets DISPLAY for
// this process and its children, and stops the server when the process exits; the server also
// dies with the process if that ends without running exit handlers. Returns ":N", or "" when
// Xvfb cannot be started. Later calls return the same display. Used by tests and benchmarks.
#pragma once

#include <string>

std::string StartPrivateXvfb();

// The screen the server is started with, as Xvfb's "WIDTHxHEIGHTxDEPTH" (1920x1080x24 unless
// set). Only before the first StartPrivateXvfb.
void SetPrivateXvfbScreen(const std::string& screen);
