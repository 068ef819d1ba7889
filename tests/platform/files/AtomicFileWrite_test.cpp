// The replacement of a whole file as every system does it (the Windows build runs this too):
// an existing file is replaced, not refused; names with any characters work; a failure leaves
// the old file and no temporary file behind.
#include "platform/files/AtomicFileWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class AtomicFileWrite : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.Make("atomic_")); }

  std::string Contents(const std::string& name) const { return dir_.Bytes(name); }
  std::string PathOf(const std::string& name) const { return dir_.Native(name); }

  TempDir dir_;
};

TEST_F(AtomicFileWrite, CreatesThenReplacesWithShorterContents) {
  const std::string path = PathOf("save.dat");
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(128, 'a'), reason)) << reason;
  EXPECT_EQ(Contents("save.dat"), std::string(128, 'a'));
  ASSERT_TRUE(WriteFileAtomically(path, Bytes{'b', 'c'}, reason)) << reason;
  EXPECT_EQ(Contents("save.dat"), "bc");
  EXPECT_FALSE(fs::exists(fs::u8path(path + ".tmp")));
}

TEST_F(AtomicFileWrite, NamesOutsideAsciiWork) {
  fs::create_directory(fs::u8path(PathOf("Spår 遊戲")));
  const std::string path = PathOf("Spår 遊戲/sparad är.dat");
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes{1, 2, 3}, reason)) << reason;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes{4, 5}, reason)) << reason;
  EXPECT_EQ(fs::file_size(fs::u8path(path)), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::u8path(PathOf("Spår 遊戲"))),
                          fs::directory_iterator()),
            1);
}

TEST_F(AtomicFileWrite, AFailureLeavesTheOldFile) {
  const std::string path = PathOf("save.dat");
  std::string reason;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes{'o', 'l', 'd'}, reason)) << reason;
  fs::create_directory(fs::u8path(path + ".tmp"));  // nothing can be written at the temporary name
  EXPECT_FALSE(WriteFileAtomically(path, Bytes{'n', 'e', 'w'}, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(Contents("save.dat"), "old");

  EXPECT_FALSE(WriteFileAtomically(PathOf("missing/save.dat"), Bytes{1}, reason));
  EXPECT_FALSE(fs::exists(fs::u8path(PathOf("missing"))));
}

}  // namespace
