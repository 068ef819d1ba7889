/*
 * Make creates a unique directory with mkdtemp under GoogleTest's temporary folder. The other
 * members join file names to it with "/" and write or read whole files in binary mode. The
 * destructor removes the directory and everything in it, ignoring errors.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::~TempDir() {
  std::error_code ignored;
  // `dir_` is empty when Make was never called or failed, so nothing is removed.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

bool TempDir::Make(const std::string& prefix) {
  std::string pattern = ::testing::TempDir() + prefix + "XXXXXX";
  // mkdtemp replaces the six X characters in place, so `pattern` then names the new directory.
  if (!mkdtemp(pattern.data())) return false;
  dir_ = pattern;
  return true;
}

std::string TempDir::Native(const std::string& name) const {
  return dir_ + "/" + name;
}

String TempDir::PathOf(const std::string& name) const {
  return FromUtf8(Native(name));
}

String TempDir::Put(const std::string& name, const std::string& bytes) const {
  // The temporary stream is flushed and closed at the end of the statement, before the path is
  // returned.
  std::ofstream(Native(name), std::ios::binary) << bytes;
  return PathOf(name);
}

std::string TempDir::Bytes(const std::string& name) const {
  std::ifstream in(Native(name), std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
