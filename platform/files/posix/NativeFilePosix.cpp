/*
 * Opens files through the C library and classifies paths with stat: an empty or unreadable path is
 * 0, a directory is 2, and anything else is 1.
 */
#include <sys/stat.h>

#include "platform/files/NativeFile.h"

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

int NativePathKind(const std::string& path) {
  struct stat status;
  if (path.empty() || stat(path.c_str(), &status) != 0) return 0;
  return S_ISDIR(status.st_mode) ? 2 : 1;
}
