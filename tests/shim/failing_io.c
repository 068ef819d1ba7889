/* failing_io: a preloaded library (LD_PRELOAD) that makes the file operations on one file fail
 * the way a full disk or a failing one does, so tests can see how the real game copes without
 * needing a full or broken file system.
 *
 * GLOAM_FAIL="<operation>:<errno>:<name>" picks the fault, for files whose path ends in <name>:
 *   write:ENOSPC:save.dat.tmp   the first write stores a few bytes, every later one fails
 *   fsync:EIO:save.dat.tmp      flushing the file fails
 *   rename:EIO:save.dat         renaming onto the file fails
 * <errno> is ENOSPC, EIO, EROFS or EDQUOT. Everything else passes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { kMaxFd = 4096, kBytesBeforeFull = 60 };

static char fail_operation[16];
static char fail_name[256];
static int fail_errno;
static int configured;
static unsigned char watched[kMaxFd];
static size_t written[kMaxFd];

static void Configure(void) {
  if (configured) return;
  configured = 1;
  const char* spec = getenv("GLOAM_FAIL");
  char error_name[16];
  if (!spec || sscanf(spec, "%15[^:]:%15[^:]:%255s", fail_operation, error_name, fail_name) != 3) {
    fail_operation[0] = 0;
    return;
  }
  if (strcmp(error_name, "ENOSPC") == 0)
    fail_errno = ENOSPC;
  else if (strcmp(error_name, "EIO") == 0)
    fail_errno = EIO;
  else if (strcmp(error_name, "EROFS") == 0)
    fail_errno = EROFS;
  else if (strcmp(error_name, "EDQUOT") == 0)
    fail_errno = EDQUOT;
  else
    fail_operation[0] = 0;
}

static int Matches(const char* path) {
  Configure();
  if (!fail_operation[0] || !path) return 0;
  size_t length = strlen(path), name = strlen(fail_name);
  return length >= name && strcmp(path + length - name, fail_name) == 0;
}

static int Watched(int fd) {
  return fd >= 0 && fd < kMaxFd && watched[fd];
}

static int Watch(int fd, const char* path) {
  if (fd >= 0 && fd < kMaxFd) {
    watched[fd] = (unsigned char)Matches(path);
    written[fd] = 0;
  }
  return fd;
}

static mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

/* The next definition of the function being wrapped: the C library's. */
#define NEXT(name)               \
  static __typeof__(&name) next; \
  if (!next) next = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

int open(const char* path, int flags, ...) {
  NEXT(open);
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Watch(next(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
  NEXT(open64);
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Watch(next(path, flags, mode), path);
}

int openat(int dir, const char* path, int flags, ...) {
  NEXT(openat);
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Watch(next(dir, path, flags, mode), path);
}

int openat64(int dir, const char* path, int flags, ...) {
  NEXT(openat64);
  va_list args;
  va_start(args, flags);
  mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Watch(next(dir, path, flags, mode), path);
}

ssize_t write(int fd, const void* data, size_t count) {
  NEXT(write);
  if (Watched(fd) && strcmp(fail_operation, "write") == 0) {
    /* A disk that fills up part way: some bytes land, then nothing more fits. */
    if (written[fd] >= kBytesBeforeFull) {
      errno = fail_errno;
      return -1;
    }
    size_t room = kBytesBeforeFull - written[fd];
    ssize_t n = next(fd, data, count < room ? count : room);
    if (n > 0) written[fd] += (size_t)n;
    return n;
  }
  return next(fd, data, count);
}

int fsync(int fd) {
  NEXT(fsync);
  if (Watched(fd) && strcmp(fail_operation, "fsync") == 0) {
    errno = fail_errno;
    return -1;
  }
  return next(fd);
}

int fdatasync(int fd) {
  NEXT(fdatasync);
  if (Watched(fd) && strcmp(fail_operation, "fsync") == 0) {
    errno = fail_errno;
    return -1;
  }
  return next(fd);
}

int close(int fd) {
  NEXT(close);
  if (fd >= 0 && fd < kMaxFd) watched[fd] = 0;
  return next(fd);
}

int rename(const char* from, const char* to) {
  NEXT(rename);
  Configure();
  if (strcmp(fail_operation, "rename") == 0 && Matches(to)) {
    errno = fail_errno;
    return -1;
  }
  return next(from, to);
}
