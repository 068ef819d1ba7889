// For the tests that run the packaged Windows programs under Wine: where the unpacked package
// is, and a copy of one of its programs with data/ in a folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestDisplay.h"

// The unpacked package folder from GLOAM_WINE_GAME (scripts/windows/test.sh sets it, with
// WINEPREFIX); empty when it is not set and the tests are to be skipped.
inline std::filesystem::path WinePackage() {
  const char* package = std::getenv("GLOAM_WINE_GAME");
  return package ? std::filesystem::path(package) : std::filesystem::path();
}

// `program` and the package's data/ in a new folder named `folder`, as a user may unpack them
// anywhere (the tests give names from outside ASCII).
inline std::filesystem::path CopyFromWinePackage(const std::filesystem::path& package,
                                                 const std::string& folder,
                                                 const std::string& program) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(MakeTempDir()) / folder;
  fs::create_directories(dir);
  fs::copy_file(package / program, dir / program);
  fs::copy(package / "data", dir / "data", fs::copy_options::recursive);
  return dir;
}
