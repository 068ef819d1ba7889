#include "game/Progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/catalogue.h"
#include "platform/files/AtomicFileWrite.h"
#include "tests/support/CatalogueLookup.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const char* const kSave = "data/save.dat";
const char* const kTemp = "data/save.dat.tmp";

// Element k (from 1) is stored as unlocked + mask(40 + k).
int MaskOf(int k) {
  return (40 + k) % 59 + (40 + k) % 4;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The file of a game in which element k has `unlocked(k)`.
Bytes Encoded(const std::function<int(int)>& unlocked) {
  Bytes bytes;
  for (int k = 1; k <= 128; ++k) bytes.push_back(static_cast<uint8_t>(unlocked(k) + MaskOf(k)));
  return bytes;
}

// Position of the element in creation order, from 1.
int ElementNumber(const String& name) {
  int k = 1;
  for (const auto& e : elements) {
    if (e->name == name) return k;
    ++k;
  }
  ADD_FAILURE() << "no element " << ToUtf8(name);
  return 1;
}

std::vector<String> UnlockedCategories() {
  std::vector<String> names;
  for (const auto& c : categories)
    if (c->unlocked) names.push_back(c->name);
  return names;
}

const std::vector<String> kStartingCategories = {u"Energy", u"Fluid", u"Earth", u"Air"};

// In a child process run as root, gives up root so that file permissions apply, as they do
// for a player. Exits the child with 99 when that is impossible.
void ActAsPlayer() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(99);
}

// Each test runs in a fresh temporary directory holding an empty data/, as the working
// directory, with a freshly built catalogue and game state.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/progress_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    chmod(pattern, 0755);  // reachable by the unprivileged child of the permission tests
    previous_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("data");
    NewRun();
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The state of a program that has just built its catalogue.
  static void NewRun() {
    BuildCatalogue();
    game = GameState{};
  }

  fs::path dir_, previous_;
};

TEST_F(Progress, FirstStartCreatesTheNewGameFile) {
  LoadOrCreateProgress();
  Bytes file = ReadFile(kSave);
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{43, 45, 47, 45, 46, 48, 50, 48}));
  EXPECT_EQ(file, Encoded([](int k) { return k <= 4 ? 1 : 0; }));
  EXPECT_EQ(file[127], 50);  // element 128: 168 mod 59 + 168 mod 4
  EXPECT_EQ(game.found, 4);
  EXPECT_FALSE(fs::exists(kTemp));
}

TEST_F(Progress, LoadingTheNewGameFileGivesTheSameState) {
  LoadOrCreateProgress();
  Bytes first = ReadFile(kSave);
  NewRun();
  game.found = 77;
  LoadOrCreateProgress();
  EXPECT_EQ(game.found, 4);
  int unlocked = 0;
  for (const auto& e : elements) unlocked += e->unlocked;
  EXPECT_EQ(unlocked, 4);
  EXPECT_EQ(Element(u"Wind")->unlocked, 1);
  EXPECT_EQ(UnlockedCategories(), kStartingCategories);
  EXPECT_EQ(ReadFile(kSave), first);  // loading writes nothing
}

TEST_F(Progress, ADiscoveryChangesOnlyItsOwnByteAndSurvivesTheNextRun) {
  LoadOrCreateProgress();
  Bytes before = ReadFile(kSave);
  Element(u"Magma")->unlocked = 1;
  Element(u"Salt")->unlocked = 1;  // in the hidden "Minerals"
  String error;
  ASSERT_TRUE(WriteProgress(error)) << ToUtf8(error);
  Bytes after = ReadFile(kSave);
  ASSERT_EQ(after.size(), 128u);
  EXPECT_EQ(after[4], 47);
  for (size_t i = 0; i < after.size(); ++i) {
    if (i != 4 && elements.At(static_cast<int>(i))->name != u"Salt") {
      EXPECT_EQ(after[i], before[i]) << "byte " << i + 1;
    }
  }
  EXPECT_FALSE(fs::exists(kTemp));

  NewRun();
  LoadOrCreateProgress();
  EXPECT_EQ(game.found, 6);
  EXPECT_EQ(Element(u"Salt")->unlocked, 1);
  EXPECT_EQ(UnlockedCategories(),
            (std::vector<String>{u"Energy", u"Fluid", u"Earth", u"Air", u"Minerals"}));
}

TEST_F(Progress, ALongerFileLoadsAndIsCutAtTheNextWrite) {
  Bytes file = Encoded([](int k) { return k == 6 ? 1 : 0; });
  Bytes longer = file;
  longer.insert(longer.end(), 40, 0xEE);
  WriteFile(kSave, longer);
  LoadOrCreateProgress();
  EXPECT_EQ(game.found, 1);
  EXPECT_EQ(Element(u"Mist")->unlocked, 1);
  String error;
  ASSERT_TRUE(WriteProgress(error));
  EXPECT_EQ(ReadFile(kSave), file);
}

TEST_F(Progress, AllZeroFileFindsNothingButKeepsTheStartingCategories) {
  WriteFile(kSave, Encoded([](int) { return 0; }));
  LoadOrCreateProgress();
  EXPECT_EQ(game.found, 0);
  for (const auto& e : elements) EXPECT_EQ(e->unlocked, 0) << ToUtf8(e->name);
  EXPECT_EQ(UnlockedCategories(), kStartingCategories);
}

TEST_F(Progress, OddValuesAreCountedAsTheyAreAndWrittenBack) {
  Bytes file = Encoded([](int k) { return k <= 4 ? 1 : 0; });
  file[0] = 0;    // Fire decodes to -42
  file[1] = 255;  // Water decodes to 211
  const int salt = ElementNumber(u"Salt");
  file[salt - 1] = static_cast<uint8_t>(MaskOf(salt) + 3);  // decodes to 3, shows "Minerals"
  WriteFile(kSave, file);
  LoadOrCreateProgress();
  EXPECT_EQ(Element(u"Fire")->unlocked, -42);
  EXPECT_EQ(Element(u"Water")->unlocked, 211);
  EXPECT_EQ(Element(u"Salt")->unlocked, 3);
  EXPECT_EQ(game.found, -42 + 211 + 1 + 1 + 3);
  EXPECT_EQ(UnlockedCategories(),
            (std::vector<String>{u"Energy", u"Fluid", u"Earth", u"Air", u"Minerals"}));
  String error;
  ASSERT_TRUE(WriteProgress(error));
  EXPECT_EQ(ReadFile(kSave), file);
}

TEST_F(Progress, AReadOnlyFileLoads) {
  WriteFile(kSave, Encoded([](int k) { return k <= 5 ? 1 : 0; }));
  chmod(kSave, 0444);
  EXPECT_EXIT(
      {
        ActAsPlayer();
        LoadOrCreateProgress();
        std::_Exit(game.found == 5 && Element(u"Magma")->unlocked == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Progress, AShortFileEndsStartUpAndIsLeftAsItWas) {
  for (size_t size : {0, 1, 127}) {
    Bytes file = Encoded([](int k) { return k <= 4 ? 1 : 0; });
    file.resize(size);
    WriteFile(kSave, file);
    // The death test would catch the error itself; `noexcept` lets it escape as in the game.
    // The stream's message comes last; before it, the file's full path and what to do.
    const std::string advice = "^The progress file " + (dir_ / kSave).string() + " holds " +
                               std::to_string(size) +
                               " bytes, fewer than the 128 the game needs. Delete it to start a "
                               "new game, or restore it from a backup copy.\n";
    EXPECT_EXIT([]() noexcept { LoadOrCreateProgress(); }(), ::testing::ExitedWithCode(255),
                ::testing::ContainsRegex(advice + "Error reading from stream\n$"))
        << size << " bytes";
    EXPECT_EQ(ReadFile(kSave), file) << size << " bytes";
  }
}

// A writer that stores the first 60 bytes, then fails as a full disk does.
WriteBytesFn FullAfter60() {
  auto written = std::make_shared<size_t>(0);
  return [written](int fd, const void* data, size_t count) -> ssize_t {
    if (*written >= 60) {
      errno = ENOSPC;
      return -1;
    }
    ssize_t n = ::write(fd, data, std::min(count, 60 - *written));
    if (n > 0) *written += static_cast<size_t>(n);
    return n;
  };
}

TEST_F(Progress, AFailedWriteKeepsThePreviousFileAndSaysWhy) {
  LoadOrCreateProgress();
  const Bytes saved = ReadFile(kSave);
  Element(u"Magma")->unlocked = 1;

  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* reason;
  };
  // The message names the file that failed: here the temporary one.
  const std::vector<Case> cases = {
      {"DirectoryAtTheTemporaryName", [] { fs::create_directory(kTemp); },
       "data/save.dat.tmp: Is a directory"},
      {"FullDirectoryAtTheTemporaryName",
       [] {
         fs::create_directory(kTemp);
         WriteFile(std::string(kTemp) + "/x", Bytes(1));
       },
       "data/save.dat.tmp: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    String error;
    EXPECT_FALSE(WriteProgress(error));
    EXPECT_EQ(ToUtf8(error), c.reason);
    EXPECT_EQ(ReadFile(kSave), saved);
    fs::remove_all(kTemp);
  }

  std::string reason;
  EXPECT_FALSE(WriteFileAtomically(kSave, Bytes(128, 7), reason, FullAfter60()));
  EXPECT_EQ(reason, "data/save.dat.tmp: No space left on device");
  EXPECT_EQ(ReadFile(kSave), saved);
  EXPECT_FALSE(fs::exists(kTemp));

  // A process killed in the middle of a write.
  EXPECT_EXIT(WriteFileAtomically(kSave, Bytes(128, 7), reason,
                                  [](int fd, const void* data, size_t) {
                                    ::write(fd, data, 60);
                                    raise(SIGKILL);
                                    return ssize_t{-1};
                                  }),
              ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(ReadFile(kSave), saved);
}

TEST_F(Progress, AReadOnlyDirectoryIsReportedNotFatal) {
  LoadOrCreateProgress();
  const Bytes saved = ReadFile(kSave);
  chmod("data", 0555);
  EXPECT_EXIT(
      {
        ActAsPlayer();
        Element(u"Magma")->unlocked = 1;
        String error;
        bool ok = WriteProgress(error);
        std::_Exit(!ok && error == u"data/save.dat.tmp: Permission denied" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(kSave), saved);
}

TEST_F(Progress, StartUpGoesOnWhenTheNewFileCannotBeCreated) {
  fs::remove("data");  // no data directory at all
  LoadOrCreateProgress();
  EXPECT_EQ(game.found, 4);
  String error;
  EXPECT_FALSE(WriteProgress(error));
  EXPECT_EQ(error, u"data/save.dat.tmp: No such file or directory");

  fs::create_directories(kSave);  // a directory where the file belongs
  NewRun();
  LoadOrCreateProgress();
  EXPECT_EQ(game.found, 4);
  EXPECT_FALSE(WriteProgress(error));
  EXPECT_EQ(error, u"data/save.dat: Is a directory");  // the rename over it failed
  EXPECT_FALSE(fs::exists(kTemp));
}

// What a save killed part way leaves behind never stops the next one: a temporary file with
// the read-only bits of a read-only progress file, owned by someone else, or a link planted at
// its name (whose target is not written).
TEST_F(Progress, ALeftoverTemporaryFileIsReplaced) {
  LoadOrCreateProgress();
  chmod("data", 0777);
  const Bytes stale(60, 9);
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"ReadOnlyLeftover",
       [&] {
         WriteFile(kTemp, stale);
         chmod(kTemp, 0444);
       }},
      {"LinkAtTheTemporaryName", [] { fs::create_symlink("elsewhere", kTemp); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_EXIT(
        {
          ActAsPlayer();
          Element(u"Magma")->unlocked = 1;
          String error;
          std::_Exit(WriteProgress(error) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(kSave), Encoded([](int k) { return k <= 5 ? 1 : 0; }));
    EXPECT_FALSE(fs::exists(fs::symlink_status(kTemp)));
    EXPECT_FALSE(fs::exists("data/elsewhere"));
  }
}

TEST_F(Progress, ASaveKeepsTheFilePermissions) {
  LoadOrCreateProgress();
  chmod(kSave, 0640);
  String error;
  ASSERT_TRUE(WriteProgress(error));
  EXPECT_EQ(fs::status(kSave).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(DiscoveryMessage, SaysWhetherTheGameWasSaved) {
  EXPECT_EQ(DiscoveryMessage(u"Magma (Fluid)", true, u""),
            u"Combination resulted in Magma (Fluid). Your game has been autosaved.");
  EXPECT_EQ(DiscoveryMessage(u"Magma (Fluid)", false, u"data/save.dat.tmp: Disk full"),
            u"Combination resulted in Magma (Fluid). Your game could not be saved: "
            u"data/save.dat.tmp: Disk full");
}

}  // namespace
