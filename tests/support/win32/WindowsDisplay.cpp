// On Windows the desktop is always there: the tests open their windows on it (under Wine, on
// the X server that the test script started for Wine).
#include <cstdlib>
#include <string>

#include "tests/support/Xvfb.h"

std::string EnsureDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display ? display : "desktop";
}
