// The Windows game read through UI Automation under Wine, as a screen reader in another process
// reads it: tests/windows/uia_client.cpp, cross-built with the Windows test suites, walks the
// game window's tree with the flat client API and prints each element's control type, name and
// state. Needs GLOAM_WINE_GAME (the unpacked package) and GLOAM_WINE_UIA_CLIENT (the client's
// .exe); scripts/windows/test.sh sets both, with WINEPREFIX. Without them the tests are skipped.
//
// Wine 8 answers the flat API's reads across processes: names, control types, the focus, item
// status. It has no patterns (UiaGetPatternProvider is a stub) and no events (UiaAddEvent
// answers E_NOTIMPL), so Invoke across processes and the focus and notification events stay
// untested here; tests/platform/input/win32/UiaProvider_test.cpp calls the providers in process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"
#include "tests/support/XvfbServer.h"
#include "tests/windows/WinePackage.h"

namespace {

using namespace gamerun;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr int kStartMs = 60000;   // Wine starts slowly, the more so on a busy machine
constexpr int kClientMs = 60000;  // one run of the client, Wine's start included

struct ClientRun {
  int status = -1;  // the client's exit status; -1 when it did not end in time
  std::string output;
};

// Runs the client under Wine with `args`, killing it after kClientMs.
ClientRun RunClient(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"wine", std::getenv("GLOAM_WINE_UIA_CLIENT")};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  int fds[2];
  ClientRun run;
  if (pipe(fds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientMs);
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0)
      closed = true;
    else
      run.output.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  if (!closed) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (closed && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  // Wine writes its lines with CR LF.
  std::erase(run.output, '\r');
  return run;
}

// The tree as the client prints it, once `wanted` is in it (the game names its controls a
// frame or two after it draws them); the last one read when it never is.
std::string TreeWith(const std::string& wanted) {
  ClientRun run;
  WaitUntil(
      [&] {
        run = RunClient({"tree"});
        return run.status == 0 && run.output.find(wanted) != std::string::npos;
      },
      3 * kClientMs);
  return run.output;
}

class WineUia : public ::testing::Test {
 protected:
  void SetUp() override {
    package_ = WinePackage();
    if (package_.empty() || !std::getenv("GLOAM_WINE_UIA_CLIENT"))
      GTEST_SKIP() << "GLOAM_WINE_GAME or GLOAM_WINE_UIA_CLIENT is not set";
    SetPrivateXvfbScreen("1920x1600x24");
    ASSERT_FALSE(EnsureDisplay().empty());
    dir_ = CopyFromWinePackage(package_, "uia", "gloamreach.exe");
    fs::remove(dir_ / "data" / "save.dat");
  }

  fs::path package_, dir_;
};

TEST_F(WineUia, AnotherProcessReadsTheControlsTheFocusAndAMessage) {
  GameProcess game(dir_, nullptr, {"wine", (dir_ / "gloamreach.exe").string()});
  ASSERT_TRUE(WaitUntil([&] { return game.WaitForWindow(); }, kStartMs)) << game.Errors();
  ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 4 / 128", kStartMs)) << game.LastText();

  // The window's children in reading order, row by row: the slots beside the help, the
  // categories, the footer.
  const std::string categories = TreeWith("Button \"Combine\"");
  std::printf("The categories screen:\n%s", categories.c_str());
  EXPECT_THAT(categories, StartsWith("Window \"Gloamreach\"\n"));
  EXPECT_THAT(categories, HasSubstr("\n  Text \"first slot: empty, active\"\n"
                                    "  Text \"Click on a category to select an element within.\"\n"
                                    "  Text \"second slot: empty\"\n"));
  EXPECT_THAT(categories, HasSubstr("\n  Button \"Energy\" focusable\n"
                                    "  Button \"Fluid\" focusable\n"
                                    "  Button \"Earth\" focusable\n"
                                    "  Button \"Air\" focusable\n"));
  EXPECT_THAT(categories, HasSubstr("\n  Text \"Found: 4 / 128\"\n"));
  EXPECT_THAT(categories, HasSubstr("\n  Button \"Hint\" focusable\n"
                                    "  Button \"Overview\" focusable\n"
                                    "  Button \"Combine\" focusable\n"));
  EXPECT_THAT(categories, Not(HasSubstr("focused"))) << "no focus is shown before Tab";

  // Tab shows the focus on the first category, the next one moves it on.
  ASSERT_TRUE(game.Press("Tab"));
  EXPECT_THAT(TreeWith("\"Energy\" focusable focused"),
              HasSubstr("\n  Button \"Energy\" focusable focused\n"));
  ASSERT_TRUE(game.Press("Tab"));
  const std::string moved = TreeWith("\"Fluid\" focusable focused");
  EXPECT_THAT(moved, HasSubstr("\n  Button \"Fluid\" focusable focused\n"));
  EXPECT_THAT(moved, Not(HasSubstr("\"Energy\" focusable focused")));

  // A picked element reads as selected in its category.
  SelectFireAndStone(game);  // by clicks, which hide the focus again: Enter combines
  EXPECT_THAT(TreeWith("[selected]"), HasSubstr("\n  Button \"Stone\" focusable [selected]\n"));

  // Fire and Stone make Magma: the message is a window named by its text, holding it and "Ok".
  ASSERT_TRUE(game.Press("Return"));
  const std::string message =
      "Combination resulted in Magma (Fluid). Your game has been autosaved.";
  const std::string shown = TreeWith("Window \"" + message + "\"");
  std::printf("The message:\n%s", shown.c_str());
  EXPECT_THAT(shown, HasSubstr("\n  Window \"" + message + "\"\n    Text \"" + message +
                               "\"\n    Button \"Ok\" focusable"));
  ASSERT_TRUE(game.Press("Return"));
  EXPECT_THAT(TreeWith("Text \"Found: 5 / 128\""), HasSubstr("\n  Text \"Found: 5 / 128\"\n"));
  ASSERT_TRUE(SendCloseRequest(game.Window()));
  EXPECT_EQ(game.ExitStatus(kStartMs), 0);
}

}  // namespace
