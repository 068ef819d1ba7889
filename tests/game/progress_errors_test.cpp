// The progress file going wrong, as a player meets it in the real game: a file too short to
// load ends the start with advice naming the file, and a save that fails (full disk, I/O error,
// read-only folder, a folder where the file belongs) keeps the previous progress and says in the
// pop-up which file failed and why, while play goes on.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

class ProgressErrors : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(EnsureDisplay().empty()); }
};

TEST_F(ProgressErrors, AShortFileEndsTheStartNamingTheFileAndWhatToDo) {
  const fs::path dir = MakeGameDirectory();
  Bytes file = ProgressFile([](int k) { return k <= 4 ? 1 : 0; });
  file.resize(100);
  WriteBytes(dir / "data" / "save.dat", file);
  GameProcess game(dir);
  EXPECT_EQ(game.ExitStatus(), 255);
  EXPECT_EQ(game.Errors(), "The progress file " + fs::canonical(dir).string() +
                               "/data/save.dat holds 100 bytes, fewer than the 128 the game "
                               "needs. Delete it to start a new game, or restore it from a backup "
                               "copy.\nError reading from stream\n");
  EXPECT_EQ(game.Progress(), file);
}

// Makes the game's file operations on files ending in `name` fail (see tests/shim).
std::function<void()> Failing(const std::string& operation, const std::string& error,
                              const std::string& name) {
  return [=] {
    setenv("GLOAM_FAIL", (operation + ":" + error + ":" + name).c_str(), 1);
    setenv("LD_PRELOAD", GLOAM_FAILING_IO, 1);
    // A sanitized game wants its runtime first in the library list; the shim comes before it.
    const char* options = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           ((options ? std::string(options) + ":" : "") + "verify_asan_link_order=0").c_str(), 1);
  };
}

struct FailedSave {
  const char* name;
  std::function<void(const fs::path& data)> arrange;  // on the game's data/ folder
  std::function<void()> prepare;                      // in the game's process
  const char* failure;                                // as the pop-up shows it
};

TEST_F(ProgressErrors, AFailedSaveKeepsThePreviousFileAndTellsThePlayer) {
  const Bytes saved = ProgressFile([](int k) { return k <= 4 ? 1 : 0; });
  const auto writeSaved = [&](const fs::path& data) { WriteBytes(data / "save.dat", saved); };
  const std::vector<FailedSave> cases = {
      {"FullDisk", writeSaved, Failing("write", "ENOSPC", "save.dat.tmp"),
       "data/save.dat.tmp: No space left on device"},
      {"InputOutputError", writeSaved, Failing("fsync", "EIO", "save.dat.tmp"),
       "data/save.dat.tmp: Input/output error"},
      {"RenameFails", writeSaved, Failing("rename", "EIO", "save.dat"),
       "data/save.dat: Input/output error"},
      // Root writes anywhere: the game gives it up so that the folder's bits apply.
      {"ReadOnlyFolder",
       [&](const fs::path& data) {
         writeSaved(data);
         fs::permissions(data, fs::perms::all, fs::perm_options::remove);
         fs::permissions(data,
                         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec,
                         fs::perm_options::add);
       },
       // Nor can the player's own data folder be had, where a game whose data/ is read-only
       // would save instead.
       [] {
         setenv("XDG_DATA_HOME", "/dev/null/none", 1);
         ActAsPlayer();
       },
       "data/save.dat.tmp: Permission denied"},
      {"FolderWhereTheFileBelongs",
       [](const fs::path& data) {
         fs::create_directory(data / "save.dat");
         WriteBytes(data / "save.dat" / "keep", Bytes{1, 2, 3});
       },
       nullptr, "data/save.dat: Is a directory"},
  };
  for (const FailedSave& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = MakeGameDirectory();
    const fs::path data = dir / "data";
    c.arrange(data);
    GameProcess game(dir, c.prepare);
    Start(game);
    SelectFireAndStone(game);
    ASSERT_TRUE(game.Press("Return"));
    ExpectPopup(game, std::string("Combination resulted in Magma (Fluid). Your game could not be "
                                  "saved: ") +
                          c.failure);
    ASSERT_TRUE(game.Press("Return"));
    // Play goes on with the discovery; the file keeps the progress saved before.
    ASSERT_TRUE(game.WaitForText(kFooterRow, 4, "Found: 5 / 128")) << game.LastText();
    EXPECT_EQ(game.ExitStatus(100), -1);  // still running
    if (fs::is_directory(data / "save.dat")) {
      EXPECT_EQ(ReadBytes(data / "save.dat" / "keep"), (Bytes{1, 2, 3}));
    } else {
      EXPECT_EQ(game.Progress(), saved);
    }
    EXPECT_FALSE(fs::exists(data / "save.dat.tmp"));
  }
}

}  // namespace
