/*
 * POSIX folder checks: a folder is writable only when it is an existing directory that the process
 * may write into (W_OK) and enter (X_OK).
 */
#include <unistd.h>

#include "platform/files/AppFolders.h"
#include "platform/files/Path.h"

bool IsWritableFolder(const String& path) {
  const std::string native = ToUtf8(NormalisePath(path));
  return PathKind(path) == 2 && access(native.c_str(), W_OK | X_OK) == 0;
}

bool SetWorkingDirectory(const String& path) {
  return chdir(ToUtf8(NormalisePath(path)).c_str()) == 0;
}
