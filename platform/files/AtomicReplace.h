// AtomicReplace: the system calls beneath replacing a file's whole contents in one step. The new
// contents go to a temporary file beside the target, are flushed to the disk, and the temporary
// file then takes the target's place, so a reader finds the old file or the new one, never a mix.
// Paths are UTF-8 with "/" separators. A failure leaves errno set to say why.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Creates (or empties) `temp` for writing, never through a link planted at that name, with the
// permission bits of `target` when that is a regular file. A file descriptor, or -1.
int CreateReplacement(const std::string& temp, const std::string& target);
// Writes up to `count` bytes as ::write does: the number written, or -1.
ssize_t WriteReplacement(int fd, const void* data, size_t count);
// Flushes what was written through every cache to the disk.
bool FlushReplacement(int fd);
bool CloseReplacement(int fd);
// Puts `temp` in the place of `target`, replacing the file there, and makes the change itself
// durable as far as the system allows.
bool MoveReplacementOverTarget(const std::string& temp, const std::string& target);
// Removes a temporary file that will not be used.
void RemoveReplacement(const std::string& temp);
