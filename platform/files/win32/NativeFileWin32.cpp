#include <windows.h>

#include "platform/core/win32/WideText.h"
#include "platform/files/NativeFile.h"

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
  return _wfopen(Utf8ToWide(path).c_str(), Utf8ToWide(mode).c_str());
}

int NativePathKind(const std::string& path) {
  // GetFileAttributesW, unlike _wstat, also takes a folder named with a trailing separator.
  if (path.empty()) return 0;
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}
