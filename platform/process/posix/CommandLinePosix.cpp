#include "platform/process/CommandLine.h"

std::vector<String> CommandLineArguments(int argc, char** argv) {
  std::vector<String> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(FromUtf8(argv[i]));
  return arguments;
}
