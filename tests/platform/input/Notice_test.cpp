// The notice box shown for real under Xvfb by a child process, dismissed with a key through
// xdotool; the child reports what Notify left behind.
#include "platform/input/Notice.h"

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

#include "platform/input/Input.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

namespace {

// Child side: a window with keyboard focus and the left button held, then the box.
[[noreturn]] void ShowNoticeOverWindow(int report_fd, int go_fd, int serious, const char* title) {
  InitPlatform();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(3);
  SDL_Window* window = SDL_CreateWindow(title, 100, 100, 240, 160, 0);
  if (!window) _exit(4);
  StartPolledInput();
  // The parent gives this window the keyboard, then says go.
  char go = 0;
  if (read(go_fd, &go, 1) != 1) _exit(5);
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
  int go_fd = -1;
  std::string report;

  bool Go() { return write(go_fd, "g", 1) == 1; }

  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (report_fd >= 0) close(report_fd);
    if (go_fd >= 0) close(go_fd);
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

// Child side before any window exists (a warning of the configuration reader).
[[noreturn]] void ShowNoticeWithoutWindow(int report_fd, int serious) {
  dprintf(report_fd, "showing\n");
  Notify(u"Warning before the window opens", serious);
  dprintf(report_fd, "returned\n");
  _exit(0);
}

// Starts a child showing the box over a window titled `title`, or without a window when null.
void StartChild(int serious, const char* title, Child* child) {
  int report[2], go[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(go), 0);
  child->pid = fork();
  if (child->pid == 0) {
    close(report[0]);
    close(go[1]);
    if (title) ShowNoticeOverWindow(report[1], go[0], serious, title);
    ShowNoticeWithoutWindow(report[1], serious);
  }
  close(report[1]);
  close(go[0]);
  child->report_fd = report[0];
  child->go_fd = go[1];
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
  // Each case has its own title: windows of an ended child may linger for a moment.
  std::string title = std::string("Notice owner ") + GetParam().name;
  StartChild(GetParam().serious, title.c_str(), &child);
  std::vector<XWindow> owner = XFindWindowsByTitle(title);
  ASSERT_EQ(owner.size(), 1u);
  ASSERT_TRUE(XFocusWindow(owner[0]));
  ASSERT_TRUE(child.Go());
  ASSERT_TRUE(child.WaitForReport("showing focus=1", 5000)) << child.report;

  // The box is a second window with the owner's title.
  std::vector<XWindow> both = XFindWindowsByTitle(title, 5000, 2);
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

TEST(Notice, WithoutAWindowTheBoxHasAnEmptyCaption) {
  ASSERT_FALSE(EnsureDisplay().empty());
  // Untitled windows of earlier children must be gone first, so that the box is the only one.
  ASSERT_TRUE(WaitUntil([] { return XFindWindowsByTitle("", 0).empty(); }));
  Child child;
  StartChild(1, nullptr, &child);
  ASSERT_TRUE(child.WaitForReport("showing", 5000));
  std::vector<XWindow> box = XFindWindowsByTitle("", 5000);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_TRUE(child.Running());
  ASSERT_TRUE(XFocusWindow(box[0]));
  ASSERT_TRUE(XKeyPress("Return"));
  EXPECT_EQ(child.ExitStatus(5000), 0);
  EXPECT_TRUE(child.WaitForReport("returned", 100));
}

TEST(Notice, WithoutADisplayTheTextGoesToStandardError) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        Notify(u"Nowhere to show this", 1);
        _exit(0);  // not exit(): the exit handlers would stop the parent's X server
      },
      ::testing::ExitedWithCode(0), "Nowhere to show this");
}
