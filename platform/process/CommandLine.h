// CommandLine: a program's arguments as text, so that a file named on the command line opens
// whatever characters its name holds.
#pragma once

#include <vector>

#include "platform/core/String.h"

// The flag that starts any program on the engine in the terminal it runs in. The engine takes it
// itself (TerminalDisplay.h), so it never reaches a program as one of its arguments.
inline constexpr char kTerminalFlag[] = "--terminal";

// The arguments after the program's name, without kTerminalFlag. On Windows they come from the
// wide-character command line (main's argv there is in the ANSI code page, which cannot hold most
// names); elsewhere argv is read as UTF-8.
std::vector<String> CommandLineArguments(int argc, char** argv);

// Whether kTerminalFlag is on the process's command line, read without main's argv (a program
// need not hand it over): from /proc/self/cmdline on Linux. False where that cannot be read, and
// on Windows, which has no terminal port.
bool TerminalFlagGiven();
