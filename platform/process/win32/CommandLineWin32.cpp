#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstring>

#include "platform/process/CommandLine.h"

std::vector<String> CommandLineArguments(int argc, char** argv) {
  std::vector<String> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) {  // out of memory: the narrow arguments are better than none
    for (int i = 1; i < argc; ++i) {
      if (strcmp(argv[i], kTerminalFlag) != 0) arguments.push_back(FromUtf8(argv[i]));
    }
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    const wchar_t* text = wide[i];
    if (wcscmp(text, L"--terminal") == 0) continue;  // kTerminalFlag: not for the program
    arguments.emplace_back(text, text + wcslen(text));
  }
  LocalFree(wide);
  return arguments;
}

bool TerminalFlagGiven() {
  return false;  // no terminal port on Windows
}
