#include "tests/support/Tmux.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Output of a shell command, cut off after `seconds` (coreutils' timeout).
std::string Output(const std::string& command, int seconds = 10) {
  const std::string limited = "timeout -k 2 " + std::to_string(seconds) + " " + command + " 2>&1";
  FILE* pipe = popen(limited.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  pclose(pipe);
  return text;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

Tmux::Tmux(const std::string& command, int columns, int rows) {
  static int count = 0;
  socket_ = "gloam-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  // No configuration file, the window exactly the size asked for while no client is attached,
  // and the pane kept after its command ends. The command waits a moment before it starts, so
  // that the pane is kept even when it ends at once (a pane respawned in its place instead
  // would keep its screen but not always its exit status).
  Run("-f /dev/null new-session -d -s t -x " + std::to_string(columns) + " -y " +
      std::to_string(rows) + " " + ShellQuote("sleep 0.2; " + command) +
      " \\; set-option -g remain-on-exit on \\; set-option -g window-size manual");
  started_ = !Run("has-session -t t").size() && PanePid() > 0;
}

Tmux::~Tmux() {
  Run("kill-server");
}

std::string Tmux::Run(const std::string& arguments) {
  return Output("tmux -L " + socket_ + " " + arguments);
}

std::string Tmux::Capture(bool colours) {
  return Run(std::string("capture-pane -p") + (colours ? " -e" : "") + " -t t");
}

std::string Tmux::Format(const std::string& format) {
  return Trimmed(Run("display-message -p -t t " + ShellQuote(format)));
}

void Tmux::SendBytes(const std::string& bytes) {
  std::string hex;
  char digits[4];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, " %02x", c);
    hex += digits;
  }
  Run("send-keys -t t -H" + hex);
}

void Tmux::SendKeys(const std::string& keys) {
  Run("send-keys -t t " + keys);
}

void Tmux::Resize(int columns, int rows) {
  Run("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

int Tmux::PanePid() {
  const std::string pid = Format("#{pane_pid}");
  return pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ? 0
                                                                                 : std::stoi(pid);
}

bool Tmux::PaneDead() {
  return Format("#{pane_dead}") == "1";
}

bool Tmux::WaitFor(const std::function<bool(const std::string&)>& shows, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    last_ = Capture();
    if (shows(last_)) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool Tmux::WaitForText(const std::string& text, int timeout_ms) {
  return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                 timeout_ms);
}
