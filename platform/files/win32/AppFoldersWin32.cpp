// Folders on Windows: wide-character calls throughout, since the narrow ones take the ANSI code
// page and a game unpacked into a folder with other characters must still work.
#include <windows.h>

#include "platform/core/win32/WideText.h"
#include "platform/files/AppFolders.h"
#include "platform/files/Path.h"

// Access rights on Windows come from the folder's access list, which the read-only attribute
// does not show (Program Files is not read-only, yet a player may not write there): making a
// file is the one sure test.
bool IsWritableFolder(const String& path) {
  if (PathKind(path) != 2) return false;
  String probe = NormalisePath(path);
  if (probe.empty() || probe.back() != u'/') probe += u'/';
  probe += u".gloamreach-write-test";
  const HANDLE file =
      CreateFileW(Utf8ToWide(ToUtf8(probe)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(file);
  return true;
}

bool SetWorkingDirectory(const String& path) {
  return SetCurrentDirectoryW(Utf8ToWide(ToUtf8(NormalisePath(path))).c_str()) != 0;
}
