// The folders a program finds its files in: the user's data folder by the environment, and
// whether a folder can be written.
#include "platform/files/AppFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TestDisplay.h"

namespace {

namespace fs = std::filesystem;

TEST(AppFolders, TheUserDataFolderFollowsXdgDataHomeThenHomeAndIsCreated) {
  const std::string dir = MakeTempDir();
  setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
  EXPECT_EQ(ToUtf8(UserDataFolder(u"gloamreach")), dir + "/xdg/gloamreach/");
  EXPECT_TRUE(fs::is_directory(dir + "/xdg/gloamreach"));

  unsetenv("XDG_DATA_HOME");
  setenv("HOME", dir.c_str(), 1);
  EXPECT_EQ(ToUtf8(UserDataFolder(u"gloamreach")), dir + "/.local/share/gloamreach/");
  EXPECT_TRUE(fs::is_directory(dir + "/.local/share/gloamreach"));

  setenv("XDG_DATA_HOME", "/dev/null/none", 1);  // cannot be created, even by root
  EXPECT_EQ(UserDataFolder(u"gloamreach"), u"");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(UserDataFolder(u"gloamreach"), u"");
}

TEST(AppFolders, WritableFoldersAreFoldersThisProcessMayCreateFilesIn) {
  const std::string dir = MakeTempDir();
  EXPECT_TRUE(IsWritableFolder(FromUtf8(dir)));
  EXPECT_FALSE(IsWritableFolder(FromUtf8(dir + "/missing")));
  std::fclose(std::fopen((dir + "/file").c_str(), "w"));
  EXPECT_FALSE(IsWritableFolder(FromUtf8(dir + "/file")));
  if (geteuid() != 0) {  // root writes anywhere but on a read-only file system
    chmod(dir.c_str(), 0555);
    EXPECT_FALSE(IsWritableFolder(FromUtf8(dir)));
    chmod(dir.c_str(), 0755);
  }
}

TEST(AppFolders, TheExecutableFolderHoldsThisTest) {
  const String folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'/');
  EXPECT_TRUE(fs::exists(ToUtf8(folder) + "test_platform_files_AppFolders"));
}

}  // namespace
