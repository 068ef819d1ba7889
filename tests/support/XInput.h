// XInput: real X input for end-to-end tests. Every function runs xdotool (XTEST events, the
// same path a person's keyboard and mouse take) and gives up after a time limit, so a test
// never hangs on a missing window. Call EnsureDisplay() (Xvfb.h) first.
//
// Focus under a bare Xvfb (no window manager):
// - Nothing gives a new window the keyboard. Focus starts as "pointer root": key presses go to
//   the window under the pointer, so a key pressed while the pointer is elsewhere is lost.
//   XFocusWindow sets the focus explicitly; it then stays on that window wherever the pointer
//   goes, until another window takes it or the window is destroyed.
// - windowactivate needs a window manager (_NET_ACTIVE_WINDOW) and fails here: use
//   XFocusWindow instead.
// - Windows appear where the program puts them (no decorations, no placement); positions from
//   XWindowPosition are the client area's top-left corner on the screen.
// - Events arrive asynchronously: after sending input, poll the program's state until the
//   expected answer comes or a deadline passes (see WaitUntil).
#pragma once

#include <functional>
#include <string>
#include <vector>

using XWindow = unsigned long;

struct XdotoolResult {
  int status = -1;  // xdotool's exit status; -1 when it could not run or timed out
  std::string output;
};

// Runs xdotool with `args`, killing it after `timeout_ms`.
XdotoolResult RunXdotool(const std::vector<std::string>& args, int timeout_ms = 5000);

// Key names are X keysym names: "a", "Return", "BackSpace", "Escape", "Tab", "space", "Up",
// "shift" (left Shift), "ctrl", "alt", "F1", "KP_Enter"; "shift+a" presses a chord.
// `keys` may hold several names separated by spaces, pressed and released in turn.
bool XKeyPress(const std::string& keys);
bool XKeyDown(const std::string& key);
bool XKeyUp(const std::string& key);
// Types `text` (UTF-8) as key presses, one character after the other.
bool XTypeText(const std::string& text);

// Moves the pointer to pixel (x, y) of `window`'s client area; the point may lie outside the
// window (negative or beyond its size) as long as it is on the screen.
bool XMovePointer(XWindow window, int x, int y);
// X button numbers: 1 left, 2 middle, 3 right (the game numbers them 1 left, 2 right, 3 middle).
bool XButtonDown(int button);
bool XButtonUp(int button);
bool XClick(int button);

// The top-level windows whose title is exactly `title`, or that belong to process `pid`, in no
// set order; waits up to `timeout_ms` for at least `count` of them, else returns none.
// Titles are read with Xlib, since this xdotool misses titles stored as UTF-8 (SDL's message
// box); SDL's message box also carries no process id, but it has its owner window's title.
std::vector<XWindow> XFindWindowsByTitle(const std::string& title, int timeout_ms = 5000,
                                         size_t count = 1);
std::vector<XWindow> XFindWindowsByPid(int pid, int timeout_ms = 5000, size_t count = 1);
// The screen's root window (0 when none); focusing it takes the keyboard from every program,
// as switching to another program would.
XWindow XRootWindow();
// Raises `window` and gives it the keyboard focus.
bool XFocusWindow(XWindow window);
// Sends the window the close request a window manager's close box sends (a bare Xvfb has no
// window manager to do it).
bool SendCloseRequest(XWindow window);
// Sends the window the "are you alive" ping a window manager sends (_NET_WM_PING) and waits up
// to `timeout_ms` for the answer, which a program gives only while it handles its window's
// events: false means the program has stopped answering (hung, or busy for that long).
bool XPingWindow(XWindow window, int timeout_ms);
// The screen position of `window`'s top-left corner: its client area's, also inside a window
// manager's frame.
bool XWindowPosition(XWindow window, int* x, int* y);

// Calls `condition` every few milliseconds until it holds or `timeout_ms` passes; returns its
// last answer.
bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 3000);
