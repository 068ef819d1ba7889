// For the in-process screen tests: the game started once per suite on the test's display, in a
// copy of the source tree's data folder with no progress file, so every suite begins a new game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "game/Game.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/Xvfb.h"

inline void StartGameInTempCopy() {
  namespace fs = std::filesystem;
  ASSERT_FALSE(EnsureDisplay().empty());
  const fs::path dir = MakeTempDir();
  fs::copy(fs::path(GLOAM_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
  fs::remove(dir / "data" / "save.dat");
  fs::current_path(dir);
  StartGame();
}
