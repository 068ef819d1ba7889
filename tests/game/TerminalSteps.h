// Steps of the game in a terminal (a tmux pane), shared by the tests that play it there.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/Tmux.h"

namespace terminalsteps {

// A line of the pane, "" past its end.
inline std::string Line(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int i = 0; i <= row; ++i) {
    if (!std::getline(lines, line)) return "";
  }
  return line;
}

// Fire and Stone by keys alone, then Combine: Magma, saved, and the pop-up closed. Keys typed
// ahead reach the game one a frame; a new screen is waited for before the keys meant for it.
inline void DiscoverMagmaByKeys(Tmux& tmux) {
  tmux.SendKeys("Tab Enter");  // the focus on Energy, opened
  ASSERT_TRUE(tmux.WaitForText("SPACEBAR to exit a category.")) << tmux.LastScreen();
  tmux.SendKeys("Enter");  // Fire, the first element, into the first slot
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return Line(s, 1).rfind(" ‼", 0) == 0; }))
      << tmux.LastScreen();
  tmux.SendKeys("Space");
  ASSERT_TRUE(tmux.WaitForText("Click on a category")) << tmux.LastScreen();
  tmux.SendKeys("Right Right Enter");  // the focus from Energy on to Fluid, then Earth
  ASSERT_TRUE(tmux.WaitForText("• Stone")) << tmux.LastScreen();
  tmux.SendKeys("Enter");  // Stone into the second slot
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
    return Line(s, 1).rfind("→‼", 0) == 0 && Line(s, 2).rfind(" •", 0) == 0;
  })) << tmux.LastScreen();
  tmux.SendKeys("Tab Tab Tab Enter");  // on to "Combine" (Hint, Return, Combine), pressed
  ASSERT_TRUE(tmux.WaitForText("Combination resulted in Magma")) << tmux.LastScreen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Found: 5 / 128")) << tmux.LastScreen();
}

}  // namespace terminalsteps
