/*
 * Returns the display name for tests: the first call starts a private Xvfb and keeps its name,
 * otherwise falls back to a set DISPLAY, else fails the test.
 */
#include "tests/support/Xvfb.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/XvfbServer.h"

std::string EnsureDisplay() {
  static std::string display_name;
  if (!display_name.empty()) return display_name;
  display_name = StartPrivateXvfb();
  if (display_name.empty()) {
    const char* existing = std::getenv("DISPLAY");
    if (existing && *existing) return display_name = existing;
    ADD_FAILURE() << "no X server: Xvfb could not be started and DISPLAY is not set";
    return "";
  }
  return display_name;
}
