/*
 * Drives and inspects the test's X display. Input and pid searches go through xdotool, run as a
 * child whose output is read through a pipe, while titles, positions, close requests and pings go
 * to the X server over short-lived Xlib connections. Searches poll every 50 ms and WaitUntil every
 * 5 ms, each up to its timeout. Failure is reported as false, 0 or an empty list.
 */
#include "tests/support/XInput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int MillisSince(Clock::time_point start) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// In the child, stdout becomes the pipe's write end; the original pipe ends carry O_CLOEXEC and
// close at exec, while the dup2 copy stays open. The parent gets the pid, negative when fork
// failed.
pid_t SpawnXdotool(const std::vector<std::string>& args, int output_fd) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  dup2(output_fd, STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("xdotool"));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp("xdotool", argv.data());
  _exit(127);
}

// Reads the child's output until it closes or the time is up; false on timeout.
bool ReadUntilClosed(int fd, int timeout_ms, std::string* output) {
  Clock::time_point start = Clock::now();
  char buffer[512];
  for (;;) {
    int left = timeout_ms - MillisSince(start);
    if (left <= 0) return false;
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, left) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    // Zero means every write end is closed, so xdotool has ended; a read error also ends reading.
    if (n <= 0) return true;
    output->append(buffer, size_t(n));
  }
}

// A window's title, from _NET_WM_NAME or else WM_NAME, in UTF-8.
std::string WindowTitle(Display* display, Window window) {
  XTextProperty property{};
  Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
  if (!XGetTextProperty(display, window, &property, net_name) &&
      !XGetTextProperty(display, window, &property, XA_WM_NAME)) {
    return "";
  }
  std::string title;
  char** list = nullptr;
  int count = 0;
  // Converts from the property's stored encoding to UTF-8; when that fails the raw bytes are taken
  // as they are.
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= 0 && count > 0) {
    title = list[0];
  } else if (property.value) {
    title.assign(reinterpret_cast<char*>(property.value), property.nitems);
  }
  if (list) XFreeStringList(list);
  if (property.value) XFree(property.value);
  return title;
}

// The top-level windows titled `title`. Read with Xlib: xdotool cannot read titles stored as
// UTF8_STRING, which is how SDL's message box stores its caption.
std::vector<XWindow> WindowsTitled(const std::string& title) {
  std::vector<XWindow> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Only direct children of the root are checked, so a window reparented into a frame is not found
  // here.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; i++) {
      if (WindowTitle(display, children[i]) == title) found.push_back(children[i]);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

std::vector<XWindow> ParseWindows(const std::string& output) {
  std::vector<XWindow> windows;
  std::istringstream lines(output);
  // Ids are read as whitespace-separated decimals; reading stops at the first token that is not a
  // number.
  for (XWindow id; lines >> id;) windows.push_back(id);
  return windows;
}

std::vector<XWindow> SearchUntil(const std::function<std::vector<XWindow>()>& search,
                                 int timeout_ms, size_t count) {
  Clock::time_point start = Clock::now();
  for (;;) {
    std::vector<XWindow> found = search();
    if (found.size() >= count) return found;
    // Fewer than `count` windows at the deadline gives an empty list, not the partial result: with
    // count 2 and one match, {} is returned.
    if (MillisSince(start) >= timeout_ms) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool Succeeds(const std::vector<std::string>& args) {
  return RunXdotool(args).status == 0;
}

}  // namespace

XdotoolResult RunXdotool(const std::vector<std::string>& args, int timeout_ms) {
  XdotoolResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  pid_t pid = SpawnXdotool(args, fds[1]);
  // The parent's copy of the write end must close before reading, or the pipe never reports end of
  // file.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  bool finished = ReadUntilClosed(fds[0], timeout_ms, &result.output);
  close(fds[0]);
  // A child still running at the timeout is killed; waitpid reaps it in every case, and status is
  // set only for a run that finished and exited normally.
  if (!finished) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (finished && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

bool XKeyPress(const std::string& keys) {
  std::vector<std::string> args{"key", "--delay", "20"};
  std::istringstream names(keys);
  // Each whitespace-separated name becomes its own argument, pressed 20 ms apart: "ctrl+a Return"
  // gives key --delay 20 ctrl+a Return.
  for (std::string name; names >> name;) args.push_back(name);
  return Succeeds(args);
}

bool XKeyDown(const std::string& key) {
  return Succeeds({"keydown", key});
}
bool XKeyUp(const std::string& key) {
  return Succeeds({"keyup", key});
}
bool XTypeText(const std::string& text) {
  return Succeeds({"type", "--delay", "20", text});
}

bool XMovePointer(XWindow window, int x, int y) {
  int left = 0, top = 0;
  if (!XWindowPosition(window, &left, &top)) return false;
  // No --sync: this xdotool waits forever when the pointer is already there.
  return Succeeds({"mousemove", std::to_string(left + x), std::to_string(top + y)});
}

bool XButtonDown(int button) {
  return Succeeds({"mousedown", std::to_string(button)});
}
bool XButtonUp(int button) {
  return Succeeds({"mouseup", std::to_string(button)});
}
bool XClick(int button) {
  return Succeeds({"click", std::to_string(button)});
}

std::vector<XWindow> XFindWindowsByTitle(const std::string& title, int timeout_ms, size_t count) {
  return SearchUntil([&] { return WindowsTitled(title); }, timeout_ms, count);
}

std::vector<XWindow> XFindWindowsByPid(int pid, int timeout_ms, size_t count) {
  auto search = [&] {
    return ParseWindows(RunXdotool({"search", "--pid", std::to_string(pid)}).output);
  };
  return SearchUntil(search, timeout_ms, count);
}

XWindow XRootWindow() {
  std::vector<XWindow> roots =
      ParseWindows(RunXdotool({"search", "--maxdepth", "0", "--name", ""}).output);
  return roots.empty() ? 0 : roots[0];
}

bool XFocusWindow(XWindow window) {
  std::string id = std::to_string(window);
  // A window found by its title may not be mapped yet (it is created hidden and shown once
  // ready), and focusing an unmapped window fails: retry for a while.
  return WaitUntil(
      [&] {
        // Both steps are retried together on each try, so a window mapped late is raised before it
        // is focused.
        return Succeeds({"windowraise", id}) && Succeeds({"windowfocus", "--sync", id});
      },
      10000);
}

bool SendCloseRequest(XWindow window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window; success only means it
  // was sent, not that the program closed.
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0;
}

bool XPingWindow(XWindow window, int timeout_ms) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  // The answer goes to the root window as a structure event.
  XSelectInput(display, root, SubstructureNotifyMask);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // A process-wide counter tells each ping apart from earlier ones whose answers arrive late.
  static long serial = 0;
  const long mine = ++serial;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = mine;  // the timestamp field, echoed back
  event.xclient.data.l[2] = static_cast<long>(window);
  bool answered = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XFlush(display);
  answered = answered &&
             WaitUntil(
                 [&] {
                   // Each check drains every queued event and drops those that are not this ping's
                   // answer.
                   while (XPending(display) > 0) {
                     XEvent reply;
                     XNextEvent(display, &reply);
                     if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                         reply.xclient.data.l[0] == static_cast<long>(ping) &&
                         reply.xclient.data.l[1] == mine) {
                       return true;
                     }
                   }
                   return false;
                 },
                 timeout_ms);
  XCloseDisplay(display);
  return answered;
}

bool XWindowPosition(XWindow window, int* x, int* y) {
  // Asked of the X server rather than of xdotool, whose answer for a window in a window
  // manager's frame is off by the frame's border and title bar.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window child = 0;
  const bool known =
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, x, y, &child) != 0;
  // XSync makes any error of the request arrive while the silent handler is still installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return known;
}

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  Clock::time_point start = Clock::now();
  while (!condition()) {
    // The condition is checked once more at the deadline, so a change during the last 5 ms sleep
    // still counts.
    if (MillisSince(start) >= timeout_ms) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
