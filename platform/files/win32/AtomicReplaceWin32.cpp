#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/core/win32/WideText.h"
#include "platform/files/AtomicReplace.h"

namespace {

// The C library's error number nearest to a Win32 error, so callers explain failures alike on
// every system.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
      return EINVAL;
    default:
      return EIO;
  }
}

bool Failed() {
  errno = ErrnoFor(GetLastError());
  return false;
}

}  // namespace

int CreateReplacement(const std::string& temp, const std::string& target) {
  // Windows files carry no permission bits beyond read-only, which a replacement must not
  // inherit, so only the temporary file is made. FILE_FLAG_OPEN_REPARSE_POINT: a link planted
  // at the temporary name is replaced, not followed.
  (void)target;
  // A leftover from a killed save may be read-only: start afresh.
  DeleteFileW(Utf8ToWide(temp).c_str());
  HANDLE file = CreateFileW(Utf8ToWide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Failed();
    return -1;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    errno = EMFILE;
  }
  return fd;
}

ssize_t WriteReplacement(int fd, const void* data, size_t count) {
  return _write(fd, data, static_cast<unsigned>(count < INT_MAX ? count : INT_MAX));
}

bool FlushReplacement(int fd) {
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return file != INVALID_HANDLE_VALUE && (FlushFileBuffers(file) || Failed());
}

bool CloseReplacement(int fd) {
  return _close(fd) == 0;
}

bool MoveReplacementOverTarget(const std::string& temp, const std::string& target) {
  // A plain rename fails when the target exists; MOVEFILE_WRITE_THROUGH returns only once the
  // move is on the disk.
  return MoveFileExW(Utf8ToWide(temp).c_str(), Utf8ToWide(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
         Failed();
}

void RemoveReplacement(const std::string& temp) {
  DeleteFileW(Utf8ToWide(temp).c_str());
}
