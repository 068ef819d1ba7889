#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/AtomicReplace.h"

namespace {

// The directory part of a path, "." when it has none.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in `dir` durable. Best effort: the new file is already in place, and some file
// systems refuse fsync on a directory, so a failure here does not undo a good save.
void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int CreateReplacement(const std::string& temp, const std::string& target) {
  // A leftover from a killed save may carry the read-only bits of the file it was to replace,
  // which would stop opening it for writing: start afresh. O_EXCL then makes sure the file
  // written is the one made here, never a link planted at the name since.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return -1;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat previous;
  if (::stat(target.c_str(), &previous) == 0 && S_ISREG(previous.st_mode) &&
      ::fchmod(fd, previous.st_mode & 07777) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

ssize_t WriteReplacement(int fd, const void* data, size_t count) {
  return ::write(fd, data, count);
}

bool FlushReplacement(int fd) {
  return ::fsync(fd) == 0;
}

bool CloseReplacement(int fd) {
  return ::close(fd) == 0;
}

bool MoveReplacementOverTarget(const std::string& temp, const std::string& target) {
  if (::rename(temp.c_str(), target.c_str()) != 0) return false;
  SyncDirectory(DirectoryOf(target));
  return true;
}

void RemoveReplacement(const std::string& temp) {
  ::unlink(temp.c_str());
}
