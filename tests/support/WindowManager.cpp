#include "tests/support/WindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "tests/support/TestDisplay.h"
#include "tests/support/XInput.h"

namespace {

// A failed request (a window gone meanwhile) must not end the test process, as Xlib's default
// handler would.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

constexpr const char* kShippedConfiguration = "/etc/xdg/openbox/rc.xml";

// The screen is managed once the root window names the manager's check window.
bool ScreenManaged() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool managed =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      count == 1;
  if (data) XFree(data);
  XCloseDisplay(display);
  return managed;
}

}  // namespace

bool WindowManager::Start() {
  if (pid_ > 0) return true;
  // Its own empty configuration and cache folders: the user's settings change nothing, and
  // nothing is written into the user's home.
  const std::string home = MakeTempDir();
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("openbox", "openbox", "--sm-disable", "--config-file", kShippedConfiguration,
           static_cast<char*>(nullptr));
    _exit(127);
  }
  bool ended = false;
  WaitUntil([&] { return ScreenManaged() || (ended = waitpid(pid_, nullptr, WNOHANG) == pid_); },
            10000);
  if (ended) pid_ = -1;
  if (ended || !ScreenManaged()) {
    Stop();
    return false;
  }
  return true;
}

void WindowManager::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Openbox ends at once on SIGTERM; past that it is killed.
  if (!WaitUntil([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 3000)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

bool XMoveResizeClient(XWindow window, int x, int y, int width, int height) {
  XSetErrorHandler(IgnoreXError);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

bool XClientSize(XWindow window, int* width, int* height) {
  XSetErrorHandler(IgnoreXError);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XWindowAttributes attributes;
  const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
  if (known) {
    *width = attributes.width;
    *height = attributes.height;
  }
  XCloseDisplay(display);
  return known;
}
