// TempDir: a fresh directory under GoogleTest's temporary folder for one test, removed with all
// it holds when the object goes, and the files in it written and read back as bytes.
#pragma once

#include <string>

#include "platform/core/String.h"

class TempDir {
 public:
  TempDir() = default;
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Makes the directory, named `prefix` and six random characters; false when it cannot.
  bool Make(const std::string& prefix);

  const std::string& dir() const { return dir_; }
  std::string Native(const std::string& name) const;  // the path of file `name` in it
  String PathOf(const std::string& name) const;       // the same as the engine's String
  // Writes `bytes` to file `name` and returns its path.
  String Put(const std::string& name, const std::string& bytes) const;
  // The bytes of file `name`; empty when it cannot be read.
  std::string Bytes(const std::string& name) const;

 private:
  std::string dir_;
};
