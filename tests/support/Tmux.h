// Tmux: a real terminal emulator for tests of programs that run in a terminal. Each Tmux is a
// private tmux server (its own socket name, no configuration file) with one pane of a given
// size running a command; the pane stays after the command ends so its screen and modes can be
// read (tmux does not always keep the exit status of a pane's command: a test that needs it
// lets its command write it to a file). The server is killed when the object goes. Every tmux call
// has a time limit.
#pragma once

#include <functional>
#include <string>

class Tmux {
 public:
  // Starts `command` (a shell command line) in a pane of columns x rows cells.
  Tmux(const std::string& command, int columns, int rows);
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  bool Started() const { return started_; }

  // The pane's text as capture-pane -p prints it (trailing spaces cut); with `colours` the
  // escape sequences of its colours too (-e).
  std::string Capture(bool colours = false);
  // A format of the pane, as display-message -p prints it ("#{alternate_on}" ...).
  std::string Format(const std::string& format);
  // Sends bytes to the pane as the terminal would (send-keys -H).
  void SendBytes(const std::string& bytes);
  // Sends named keys ("Escape", "Enter", "C-c") or text (send-keys).
  void SendKeys(const std::string& keys);
  void Resize(int columns, int rows);

  // The process the pane started (a shell); 0 when not known.
  int PanePid();
  bool PaneDead();
  // Captures until `shows` holds for the pane's text or `timeout_ms` passed; the last text is
  // kept for the test's messages (LastScreen).
  bool WaitFor(const std::function<bool(const std::string&)>& shows, int timeout_ms = 10000);
  bool WaitForText(const std::string& text, int timeout_ms = 10000);
  const std::string& LastScreen() const { return last_; }

  // Runs tmux with `arguments` (already quoted for the shell) on this server; its output.
  std::string Run(const std::string& arguments);

 private:
  std::string socket_;
  bool started_ = false;
  std::string last_;
};

// `text` quoted for a POSIX shell.
std::string ShellQuote(const std::string& text);
