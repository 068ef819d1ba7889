/*
 * Reads the /proc/self/exe link, cuts the path at its last slash and changes to that directory; an
 * executable at the root gives "/".
 */
#include "platform/WorkingDirectory.h"

#include <unistd.h>

#include <string>

bool SetWorkingDirectoryToExecutable() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return false;
  path.resize(static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  return chdir(dir.c_str()) == 0;
}
