#include <windows.h>

#include <string>

#include "platform/WorkingDirectory.h"
#include "platform/win32/WideText.h"

namespace {

// The executable's folder in UTF-16, as Windows names it (a game unpacked into a folder with
// any characters must still find its data); empty when unknown.
std::wstring ExecutableDirectoryWide() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), size);
    if (n == 0) return {};
    if (n < size) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return {};  // the longest path Windows has
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  std::wstring dir = path.substr(0, slash);
  if (dir.size() == 2 && dir[1] == L':') dir += L'\\';  // "C:" alone would mean C:'s current folder
  return dir;
}

}  // namespace

std::string ExecutableDirectory() {
  return WideToUtf8(ExecutableDirectoryWide());
}

bool SetWorkingDirectoryToExecutable() {
  const std::wstring dir = ExecutableDirectoryWide();
  return !dir.empty() && SetCurrentDirectoryW(dir.c_str()) != 0;
}
