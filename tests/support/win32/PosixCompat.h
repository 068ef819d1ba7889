// PosixCompat: the few POSIX calls the shared test helpers make that MinGW's C library lacks.
// Force-included into the test sources of the Windows build only.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the trailing "XXXXXX" of `pattern` and creates that directory; null on failure.
char* mkdtemp(char* pattern);

#ifdef __cplusplus
}

#include <direct.h>

// mkdir with a mode, as POSIX has it; Windows folders have no mode bits to set.
inline int mkdir(const char* path, int /*mode*/) {
  return _mkdir(path);
}
#endif
