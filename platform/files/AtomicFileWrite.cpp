/*
 * Writes a whole file through a temporary "<path>.tmp" beside it. The bytes are written, flushed
 * and closed, and only when all of that succeeded is the temporary moved over the target. WriteAll
 * feeds the bytes to the given writer, or to WriteReplacement when none is given, until all are
 * taken. Any failure removes the temporary and reports the failing file with strerror's text for
 * the saved errno.
 */
#include "platform/files/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/AtomicReplace.h"

namespace {

// Writes everything, retrying short writes and interruptions. False with errno set on failure.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, const WriteBytesFn& write_bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write_bytes ? write_bytes(fd, bytes.data() + done, bytes.size() - done)
                            : WriteReplacement(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // no progress and no error: treat as a full device rather than spin
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string Failure(const std::string& file, int error) {
  return file + ": " + std::strerror(error);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& failure, const WriteBytesFn& write_bytes) {
  const std::string temp = path + ".tmp";
  int fd = CreateReplacement(temp, path);
  if (fd < 0) {
    failure = Failure(temp, errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes, write_bytes) && FlushReplacement(fd);
  // errno is saved at once because closing may change it; a close failure replaces it only when
  // the writes had succeeded.
  int error = errno;
  if (!CloseReplacement(fd) && ok) {
    ok = false;
    error = errno;
  }
  std::string failed = temp;
  if (ok && !MoveReplacementOverTarget(temp, path)) {
    ok = false;
    error = errno;
    failed = path;
  }
  if (!ok) {
    RemoveReplacement(temp);
    failure = Failure(failed, error);
    return false;
  }
  return true;
}
