// AtomicFileWrite: replaces a file's whole contents so that a crash, a kill or a failure part
// way through never leaves a half-written file. The bytes go to "<path>.tmp" in the same
// directory and are flushed to the disk (fsync) before the temporary file is renamed over the
// target, so the name never points at data that is not on the disk yet; the directory is then
// flushed so the rename itself survives a power cut. Until the rename the previous file stays
// as it was. A temporary file left by a killed run is removed and made anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// Writes up to `count` bytes to a file descriptor, as ::write does: the number written, or -1
// with errno set. Tests pass their own to make a write fail part way.
using WriteBytesFn = std::function<ssize_t(int fd, const void* data, size_t count)>;

// Replaces the file at `path` (a native "/" path) with `bytes`. The replacement keeps the
// permission bits of the file it replaces. On failure returns false with `failure` naming the
// file that failed and the system's explanation ("data/save.dat.tmp: No space left on device",
// "data/save.dat: Is a directory"); the temporary file is removed and the file at `path` is
// left untouched.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& failure, const WriteBytesFn& write_bytes = nullptr);
