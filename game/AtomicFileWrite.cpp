#include "game/AtomicFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Writes everything, retrying short writes and interruptions. False with errno set on failure.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, const WriteBytesFn& write_bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write_bytes ? write_bytes(fd, bytes.data() + done, bytes.size() - done)
                            : ::write(fd, bytes.data() + done, bytes.size() - done);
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

// The directory part of a path, "." when it has none.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: the new file is already in place, and some
// file systems refuse fsync on a directory, so a failure here does not undo a good save.
void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Failure(const std::string& file, int error) {
  return file + ": " + std::strerror(error);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& failure, const WriteBytesFn& write_bytes) {
  const std::string temp = path + ".tmp";
  // A leftover from a killed save may carry the read-only bits of the file it was to replace,
  // which would stop opening it for writing: start afresh. O_EXCL then makes sure the file
  // written is the one made here, never a link planted at the name since.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
    failure = Failure(temp, errno);
    return false;
  }
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    failure = Failure(temp, errno);
    return false;
  }
  struct stat previous;
  bool ok = true;
  if (::stat(path.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) {
    ok = ::fchmod(fd, previous.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, bytes, write_bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  std::string failed = temp;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
    failed = path;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    failure = Failure(failed, error);
    return false;
  }
  SyncDirectory(DirectoryOf(path));
  return true;
}
