/*
 * Gives the Windows build a POSIX-style mkdtemp that fills the pattern's last six characters with
 * random lowercase letters and digits and creates that folder.
 */
#include "tests/support/win32/PosixCompat.h"

#include <direct.h>

#include <cerrno>
#include <cstring>
#include <random>

extern "C" char* mkdtemp(char* pattern) {
  const size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  // Up to 100 names are tried; only a name clash (EEXIST) leads to another try, and any other
  // error ends the search at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = length - 6; i < length; ++i) pattern[i] = kLetters[random() % 36];
    if (_mkdir(pattern) == 0) return pattern;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}
