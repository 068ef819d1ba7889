// WindowManager: a real window manager (Openbox) on the test's private X server, for tests of what
// only a window manager does: decorating, resizing, maximising and full screen on request
// (_NET_WM_STATE). Started by the test as a child process and stopped by its process id; it also
// dies with the test process. Call EnsureDisplay() (Xvfb.h) first.
//
// Under it, windows are reparented into frames: a program's window is no longer a child of the
// root window, so find it by process id (XFindWindowsByPid) rather than by title.
#pragma once

#include <sys/types.h>

using XWindow = unsigned long;

class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager() { Stop(); }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Starts Openbox with its shipped configuration (and nothing of the user's) and waits until it
  // manages the screen; false when it could not be started or did not take the screen in time.
  bool Start();
  void Stop();
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Asks for `window` to stand at (x, y) on the screen with a client area of width x height, as a
// program or the player's drag would: under a window manager the request goes to it, which
// moves and resizes the window within its rules (e.g. never below the window's smallest size).
bool XMoveResizeClient(XWindow window, int x, int y, int width, int height);
// The client area's size as the X server has it now.
bool XClientSize(XWindow window, int* width, int* height);
