#include "platform/terminal/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/process/Fatal.h"

namespace {

// Alternate screen, cursor hidden, mouse presses, drags and moves reported in the SGR form,
// bracketed paste, a clear screen.
constexpr char kTakeOver[] =
    "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[?2004h"
    "\x1b[0m\x1b[2J";
// Every mode back as a terminal starts: a frame cut short ends its synchronized output first.
constexpr char kGiveBack[] =
    "\x1b[?2026l\x1b[0m\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l"
    "\x1b[?25h\x1b[?1049l";

// The one session of the process. Signal handlers read it, so its fields are set before any
// handler is installed and never change while the session is open.
struct Session {
  bool open = false;
  bool given_back = false;
  termios saved{};
  int out = -1;           // a non-blocking descriptor for the terminal standard output shows
  int shared_flags = -1;  // the flags to put back where `out` shares standard output's
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t end_signal = 0;
  volatile sig_atomic_t restored = 0;
  bool hung_up = false;
};

Session session;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Async-signal-safe: one write of a constant string (without waiting: a terminal that takes
// nothing loses it), the descriptor's flags and tcsetattr, once.
void RestoreFromSignal() {
  if (session.restored) return;
  session.restored = 1;
  const ssize_t ignored = write(session.out, kGiveBack, sizeof kGiveBack - 1);
  (void)ignored;
  if (session.shared_flags >= 0) fcntl(session.out, F_SETFL, session.shared_flags);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &session.saved);
}

void OnEndSignal(int signal) {
  RestoreFromSignal();
  // The program ends from its own loop (see TerminalEndSignal), where it may save; a second
  // signal finds it stuck and ends it at once.
  if (session.end_signal != 0) _exit(128 + signal);
  session.end_signal = signal;
}

void OnCrash(int signal) {
  RestoreFromSignal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnResize(int) {
  session.resized = 1;
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// A descriptor of its own, opened by the terminal's name, keeps the non-blocking flag away from
// the descriptor the program shares with its parent shell. A terminal it may not open by name
// (a program started as another user by su or setpriv) gets a copy of standard output made
// non-blocking instead, its flags put back when the terminal is given back.
void OpenOutput() {
  const char* name = ttyname(STDOUT_FILENO);
  session.out = name ? open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (session.out >= 0) return;
  session.out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  session.shared_flags = session.out < 0 ? -1 : fcntl(session.out, F_GETFL);
  if (session.shared_flags < 0 || fcntl(session.out, F_SETFL, session.shared_flags | O_NONBLOCK)) {
    Fatal(FromUtf8(std::string("Cannot run in the terminal: it cannot be written to (") +
                   std::strerror(errno) + ")"));
  }
}

void CloseAtExit() {
  CloseTerminalSession();
}

// Writes `text` (taking over and giving back) through `out`, waiting for a slow terminal at
// most about a second: a link that takes nothing must not hold the program at its end.
void WriteAll(const char* text, size_t size) {
  for (int waits = 0; size > 0;) {
    const ssize_t written = write(session.out, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN && waits++ < 10) {
      pollfd out{session.out, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    if (written <= 0) return;
    text += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace

std::string TerminalMissing() {
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  const char* term = std::getenv("TERM");
  if (!term || !*term) return "TERM is not set, so the terminal's kind is not known";
  if (std::strcmp(term, "dumb") == 0) return "TERM=dumb: the terminal cannot move its cursor";
  return {};
}

void OpenTerminalSession() {
  if (session.open) return;
  const std::string missing = TerminalMissing();
  if (!missing.empty()) Fatal(FromUtf8("Cannot run in the terminal: " + missing));
  if (tcgetattr(STDIN_FILENO, &session.saved) != 0) {
    Fatal(FromUtf8(std::string("Cannot run in the terminal: its settings cannot be read (") +
                   std::strerror(errno) + ")"));
  }
  OpenOutput();
  termios raw = session.saved;
  // Every key reaches the program as it is typed: no echo, no line editing, Ctrl+C, Ctrl+Z and
  // Ctrl+S as keys rather than signals and flow control, no output translation.
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  session.open = true;
  WriteAll(kTakeOver, sizeof kTakeOver - 1);
  std::atexit(CloseAtExit);
  SetBeforeFatalMessage(CloseTerminalSession);
  for (int signal : kEndSignals) Install(signal, OnEndSignal);
  for (int signal : kCrashSignals) Install(signal, OnCrash);
  Install(SIGWINCH, OnResize);
}

bool TerminalSessionOpen() {
  return session.open && !session.given_back;
}

void CloseTerminalSession() {
  if (!session.open || session.given_back) return;
  session.given_back = true;
  if (!session.restored) {
    session.restored = 1;
    if (!session.hung_up) WriteAll(kGiveBack, sizeof kGiveBack - 1);
    if (session.shared_flags >= 0) fcntl(session.out, F_SETFL, session.shared_flags);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &session.saved);
  }
  close(session.out);
  session.out = -1;
}

bool MeasureTerminal(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool TakeTerminalResize() {
  if (!session.resized) return false;
  session.resized = 0;
  return true;
}

size_t ReadTerminal(uint8_t* buffer, size_t size) {
  if (!TerminalSessionOpen() || session.hung_up || size == 0) return 0;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, 0) <= 0) return 0;
  const ssize_t got = read(STDIN_FILENO, buffer, size);
  if (got > 0) return static_cast<size_t>(got);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  // End of input or an error: the terminal is gone (an SSH connection dropped).
  session.hung_up = true;
  if (session.end_signal == 0) session.end_signal = SIGHUP;
  return 0;
}

bool WriteTerminal(std::string& pending) {
  if (session.out < 0 || session.hung_up || session.restored) {
    pending.clear();
    return true;
  }
  size_t sent = 0;
  while (sent < pending.size()) {
    const ssize_t written = write(session.out, pending.data() + sent, pending.size() - sent);
    if (written > 0) {
      sent += static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      session.hung_up = true;
      pending.clear();
      return true;
    }
  }
  pending.erase(0, sent);
  return pending.empty();
}

int TerminalEndSignal() {
  return session.end_signal;
}

bool TerminalSynchronizes() {
  const char* term = std::getenv("TERM");
  if (!term) return false;
  return std::strncmp(term, "linux", 5) != 0 && std::strncmp(term, "vt", 2) != 0;
}
