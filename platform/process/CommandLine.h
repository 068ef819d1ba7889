// CommandLine: a program's arguments as text, so that a file named on the command line opens
// whatever characters its name holds.
#pragma once

#include <vector>

#include "platform/core/String.h"

// The arguments after the program's name. On Windows they come from the wide-character command
// line (main's argv there is in the ANSI code page, which cannot hold most names); elsewhere
// argv is read as UTF-8.
std::vector<String> CommandLineArguments(int argc, char** argv);
