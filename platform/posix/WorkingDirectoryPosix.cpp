/*
 * Reads the executable's path from the /proc/self/exe link, cuts off its last component, and
 * changes into that directory; an empty directory means failure.
 */
#include <unistd.h>

#include <string>

#include "platform/WorkingDirectory.h"

std::string ExecutableDirectory() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  path.resize(static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // A file directly under the root keeps "/" as its directory.
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SetWorkingDirectoryToExecutable() {
  std::string dir = ExecutableDirectory();
  return !dir.empty() && chdir(dir.c_str()) == 0;
}
