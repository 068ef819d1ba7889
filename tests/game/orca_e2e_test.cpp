// The game played with Orca, the Linux desktop's screen reader, by the keyboard alone: Orca
// started headless in a private D-Bus session under Xvfb, speaking to a file through
// speech-dispatcher's generic module (tests/game/orca_client.py). A discovery is made with Tab
// and Enter, following what Orca says; the controls' names and the message's words must be in
// what it spoke. The client prints every line Orca spoke.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/ScreenReaderSession.h"

namespace {

using namespace gamerun;

TEST(OrcaScreenReader, SpeaksTheControlsAndTheMessageOfADiscoveryMadeByKeyboard) {
  ASSERT_FALSE(EnsureDisplay().empty());
  const fs::path dir = MakeGameDirectory();
  const fs::path work = MakeTempDir();
  const SessionResult run = RunInPrivateSession(
      {kSystemPython, ClientScript("orca_client.py"), (dir / "gloamreach").string(), work.string()},
      {}, 480000);
  std::cout << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("passed"), std::string::npos);
}

}  // namespace
