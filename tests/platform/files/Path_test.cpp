/*
 * Checks the path helpers against tables of inputs and expected outputs. NormalisePath turns
 * backslashes into slashes and completes drive and server prefixes. PathWithoutExtension drops the
 * last extension of the last name. AbsolutePath resolves against the working directory. PathKind
 * tells a file (1) from a folder (2) and from anything else (0), using real files made in a
 * temporary folder.
 */
#include "platform/files/Path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct PathCase {
  const char16_t* path;
  const char16_t* expected;
};

TEST(Path, Normalise) {
  // A drive letter followed by ':' gets a '/' after it, and a bare '//server' gets a trailing '/';
  // a digit before ':' is left alone.
  const PathCase cases[] = {
      {u"data\\save.dat", u"data/save.dat"},
      {u"C:data\\x", u"C:/data/x"},
      {u"c:", u"c:/"},
      {u"C:/data", u"C:/data"},
      {u"//server", u"//server/"},
      {u"\\\\server\\share", u"//server/share"},
      {u"1:x", u"1:x"},  // not a drive letter
      {u"", u""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(NormalisePath(c.path), c.expected) << ToUtf8(c.path);
}

TEST(Path, WithoutExtension) {
  // Only the last dot of the last name counts, and the result is normalised as well, as the
  // C:x.txt case shows.
  const PathCase cases[] = {
      {u"data\\image\\curses.png", u"data/image/curses"},
      {u"archive.tar.gz", u"archive.tar"},
      {u"dir.d\\file", u"dir.d/file"},  // the last dot is in a directory name
      {u"plain", u"plain"},
      {u"C:x.txt", u"C:/x"},
      {u"", u""},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(PathWithoutExtension(c.path), c.expected) << ToUtf8(c.path);
  }
}

// The form a player can find a file by: absolute, "/" separators, no "." or ".." steps.
TEST(Path, Absolute) {
  const std::string cwd = std::filesystem::current_path().generic_string();
  // The root of the working directory's drive on Windows ("C:/"), "/" elsewhere.
  const std::string root = std::filesystem::absolute("/").generic_string();
  EXPECT_EQ(ToUtf8(AbsolutePath(u"data\\save.dat")), cwd + "/data/save.dat");
  EXPECT_EQ(ToUtf8(AbsolutePath(u"./data/../x.txt")), cwd + "/x.txt");
  // '.' steps vanish and '..' removes the step before it, so /a/./b/../c becomes a/c under the
  // root.
  EXPECT_EQ(ToUtf8(AbsolutePath(u"/a/./b/../c")), root + "a/c");
  EXPECT_EQ(ToUtf8(AbsolutePath(u"")), "");
}

TEST(Path, Kind) {
  std::string dir = ::testing::TempDir() + "path_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  mkdir((dir + "/data").c_str(), 0755);
  std::ofstream(dir + "/data/save.dat") << "x";
  // A real file named a<b exists on disk, yet PathKind still gives 0 for it.
  std::ofstream(dir + "/a<b") << "x";
  const String root = FromUtf8(dir);

  EXPECT_EQ(PathKind(root + u"\\data\\save.dat"), 1);
  EXPECT_EQ(PathKind(root + u"/data"), 2);
  EXPECT_EQ(PathKind(root + u"/data/"), 2);
  EXPECT_EQ(PathKind(root + u"/data/missing.dat"), 0);
  EXPECT_EQ(PathKind(root + u"/a<b"), 0) << "\"<\" and \">\" never name anything";
  EXPECT_EQ(PathKind(root + u"/a>b"), 0);
  EXPECT_EQ(PathKind(u""), 0);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
