/*
 * Returns argv as UTF-8 without the terminal flag, and finds that flag separately in the process's
 * own command line under /proc.
 */
#include <cstring>
#include <fstream>
#include <string>

#include "platform/process/CommandLine.h"

std::vector<String> CommandLineArguments(int argc, char** argv) {
  std::vector<String> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kTerminalFlag) != 0) arguments.push_back(FromUtf8(argv[i]));
  }
  return arguments;
}

bool TerminalFlagGiven() {
  // The arguments, each ended by a NUL; the program's own name first.
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  bool first = true;
  while (std::getline(cmdline, argument, '\0')) {
    // The first entry is the program's name, so a program named like the flag does not count.
    if (!first && argument == kTerminalFlag) return true;
    first = false;
  }
  return false;
}
