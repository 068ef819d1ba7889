// The game as a screen reader reads it on a Linux desktop: the real game under Xvfb in a
// private D-Bus session with the accessibility bus, read and played by a pyatspi client
// (tests/game/atspi_client.py): the tree of the categories screen with its roles, names,
// states and extents in the window, the focus events that Tab and a screen reader's own focus
// request give, and a discovery made by actions alone, its message announced and the new count
// read. The client prints the trees of the categories screen and of a message.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/ScreenReaderSession.h"

namespace {

using namespace gamerun;

TEST(AtspiScreenReader, ReadsTheTreeFollowsTheFocusAndMakesADiscoveryByActions) {
  ASSERT_FALSE(EnsureDisplay().empty());
  const fs::path dir = MakeGameDirectory();
  const int cellw = GameDecoder().CellWidth() * kScale;
  const int cellh = GameDecoder().CellHeight() * kScale;
  const SessionResult run = RunInPrivateSession(
      {kSystemPython, ClientScript("atspi_client.py"), (dir / "gloamreach").string(),
       std::to_string(cellw), std::to_string(cellh)},
      {}, 240000);
  std::cout << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("passed"), std::string::npos);
}

}  // namespace
