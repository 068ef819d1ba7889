// A browser page has no terminal: the session never opens (the terminal display's web file
// never asks for one).
#include "platform/terminal/TerminalSession.h"

#include "platform/process/Fatal.h"

std::string TerminalMissing() {
  return "a browser page has no terminal";
}

void OpenTerminalSession() {
  Fatal(FromUtf8("Cannot run in the terminal: " + TerminalMissing()));
}

bool TerminalSessionOpen() {
  return false;
}

void CloseTerminalSession() {}

bool MeasureTerminal(int&, int&) {
  return false;
}

bool TakeTerminalResize() {
  return false;
}

size_t ReadTerminal(uint8_t*, size_t) {
  return 0;
}

bool WriteTerminal(std::string& pending) {
  pending.clear();
  return true;
}

int TerminalEndSignal() {
  return 0;
}

bool TerminalSynchronizes() {
  return false;
}
