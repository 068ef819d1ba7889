// The notice box shown for real under Xvfb by a child process, dismissed with a key through
// xdotool; the child reports what Notify left behind.
#include "platform/Notice.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/Input.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

namespace {

constexpr char kOwnerTitle[] = "Notice owner";

// Child side: a window with keyboard focus and the left button held, then the box.
[[noreturn]] void ShowNoticeOverWindow(int report_fd, int serious) {
  InitPlatform();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(3);
  SDL_Window* window = SDL_CreateWindow(kOwnerTitle, 100, 100, 240, 160, 0);
  if (!window) _exit(4);
  StartPolledInput();
  // The parent gives this window the keyboard.
  for (int i = 0; i < 1000 && SDL_GetKeyboardFocus() != window; i++) {
    PumpEvents();
    SleepMillis(5);
  }
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&press);
  dprintf(report_fd, "showing focus=%d\n", SDL_GetKeyboardFocus() == window);
  Notify(u"Something is odd\nin line 2", serious);
  dprintf(report_fd, "returned held=%d suspended=%d focus=%d\n", IsMouseDown(1), IsSuspended(),
          SDL_GetKeyboardFocus() == window);
  _exit(0);
}

// The child showing the box; one that outlives its test is killed.
struct Child {
  pid_t pid = -1;
  int report_fd = -1;
  std::string report;

  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (report_fd >= 0) close(report_fd);
  }

  // Reads the child's report until it holds `text` or time is up.
  bool WaitForReport(const std::string& text, int timeout_ms) {
    return WaitUntil(
        [&] {
          pollfd readable{report_fd, POLLIN, 0};
          char buffer[256];
          while (poll(&readable, 1, 0) > 0) {
            ssize_t n = read(report_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            report.append(buffer, size_t(n));
          }
          return report.find(text) != std::string::npos;
        },
        timeout_ms);
  }
  bool Running() { return waitpid(pid, nullptr, WNOHANG) == 0; }
  // Waits up to `timeout_ms` for the end: the exit status, or -1 when it did not exit.
  int ExitStatus(int timeout_ms) {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout_ms)) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

void StartChild(int serious, Child* child) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  child->pid = fork();
  if (child->pid == 0) {
    close(fds[0]);
    ShowNoticeOverWindow(fds[1], serious);
  }
  close(fds[1]);
  child->report_fd = fds[0];
}

struct DismissCase {
  const char* name;
  const char* key;
  int serious;
};

class NoticeDismissTest : public ::testing::TestWithParam<DismissCase> {};

}  // namespace

TEST_P(NoticeDismissTest, BlocksUntilDismissedAndKeepsTheWindowsInputState) {
  ASSERT_FALSE(EnsureDisplay().empty());
  Child child;
  StartChild(GetParam().serious, &child);
  std::vector<XWindow> owner = XFindWindowsByTitle(kOwnerTitle);
  ASSERT_EQ(owner.size(), 1u);
  ASSERT_TRUE(XFocusWindow(owner[0]));
  ASSERT_TRUE(child.WaitForReport("showing focus=1", 5000)) << child.report;

  // The box is a second window with the owner's title.
  std::vector<XWindow> both = XFindWindowsByTitle(kOwnerTitle, 5000, 2);
  ASSERT_EQ(both.size(), 2u);
  XWindow box = both[0] == owner[0] ? both[1] : both[0];
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(child.Running());
  EXPECT_EQ(child.report.find("returned"), std::string::npos);

  ASSERT_TRUE(XFocusWindow(box));
  ASSERT_TRUE(XKeyPress(GetParam().key));
  EXPECT_EQ(child.ExitStatus(5000), 0);
  child.WaitForReport("returned", 100);
  // Focus went to our own box and back to the window: nothing was forgotten.
  EXPECT_NE(child.report.find("returned held=1 suspended=0 focus=1"), std::string::npos)
      << child.report;
}

INSTANTIATE_TEST_SUITE_P(Keys, NoticeDismissTest,
                         ::testing::Values(DismissCase{"EnterOnWarning", "Return", 1},
                                           DismissCase{"EscapeOnInformation", "Escape", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Notice, WithoutADisplayTheTextGoesToStandardError) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        Notify(u"Nowhere to show this", 1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "Nowhere to show this");
}
