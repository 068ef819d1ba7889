// Saves killed at random moments: a child process saves progress in a loop with the game's own
// save (WriteProgress) and is killed with SIGKILL part way through, again and again. After every
// kill, data/save.dat must hold one whole, valid save: the last one completed or the one under
// way, never a mix, never cut short. The real load path then reads it, and the next child saves
// over whatever temporary file the kill left. At the end the real game starts on the folder
// with a leftover temporary file, shows the saved progress, and saves a discovery.
//
// GLOAM_KILLS sets the number of kills (300 by default; thousands for a long run).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "game/GameState.h"
#include "game/Progress.h"
#include "game/catalogue.h"
#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;

// Each save carries its sequence number in the found/not-found values of 20 elements that no
// combination of the starting ones makes (elements 21 to 40), so every save differs from the one
// before and after it while every byte stays a valid 0 or 1.
constexpr int kFirstCounterElement = 21;
constexpr int kCounterBits = 20;
constexpr unsigned kCounterMask = (1u << kCounterBits) - 1;

int KillsWanted() {
  const char* text = std::getenv("GLOAM_KILLS");
  const int kills = text ? std::atoi(text) : 0;
  return kills > 0 ? kills : 300;
}

// Sets the catalogue to the state of save number `n`: the four basic elements and `n`.
void SetSaveNumber(unsigned n) {
  int k = 1;
  for (auto& element : elements) {
    const int bit = k - kFirstCounterElement;
    element->unlocked = k <= 4 ? 1 : (bit >= 0 && bit < kCounterBits ? (n >> bit) & 1 : 0);
    ++k;
  }
}

// Loads data/save.dat with the game's own start-up load and gives the save number it holds;
// false when a value is not 0 or 1 or the basic elements are not all found.
bool LoadSaveNumber(unsigned* n) {
  BuildCatalogue();
  game = GameState{};
  LoadOrCreateProgress();
  *n = 0;
  int k = 1;
  for (auto& element : elements) {
    if (element->unlocked != 0 && element->unlocked != 1) return false;
    if (k <= 4 && element->unlocked != 1) return false;
    const int bit = k - kFirstCounterElement;
    if (bit >= 0 && bit < kCounterBits) *n |= static_cast<unsigned>(element->unlocked) << bit;
    ++k;
  }
  return true;
}

// In the child: saves numbers `first`, `first` + 1, ... for ever, writing one byte to `report`
// before the first and after each completed save. Ends by itself after 20 s, should the parent
// not kill it, and dies with the parent.
[[noreturn]] void SaveForever(unsigned first, int report) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const char mark = 's';
  if (write(report, &mark, 1) != 1) _exit(2);
  for (unsigned n = first; std::chrono::steady_clock::now() < end; ++n) {
    SetSaveNumber(n & kCounterMask);
    String error;
    if (!WriteProgress(error)) _exit(3);
    if (write(report, &mark, 1) != 1) _exit(2);
  }
  _exit(4);
}

// Reads until the writing end is closed; the number of bytes read, or -1 after 5 s.
int CountUntilClosed(int fd) {
  int count = 0;
  for (;;) {
    pollfd watch{fd, POLLIN, 0};
    if (poll(&watch, 1, 5000) <= 0) return -1;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return count;
    count += static_cast<int>(n);
  }
}

// Microseconds one save takes here, averaged: kills are spread over a few saves' time.
long SaveMicroseconds() {
  const auto start = std::chrono::steady_clock::now();
  constexpr int kSaves = 20;
  for (int i = 0; i < kSaves; ++i) {
    String error;
    EXPECT_TRUE(WriteProgress(error)) << ToUtf8(error);
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  return std::chrono::duration_cast<std::chrono::microseconds>(spent).count() / kSaves;
}

TEST(SaveKill, EveryKillLeavesOneWholeSaveAndTheGameGoesOn) {
  const fs::path dir = MakeGameDirectory();
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  BuildCatalogue();
  game = GameState{};
  SetSaveNumber(0);
  const long save_us = SaveMicroseconds();

  const int kills = KillsWanted();
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delay_us(0, 3 * save_us + 200);
  int leftovers = 0, in_progress_seen = 0, saves = 0;
  unsigned current = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int kill_number = 1; kill_number <= kills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number) + ", seed " + std::to_string(seed));
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_ends[0]);
      SaveForever(current + 1, pipe_ends[1]);
    }
    close(pipe_ends[1]);
    char ready = 0;
    pollfd watch{pipe_ends[0], POLLIN, 0};
    ASSERT_EQ(poll(&watch, 1, 5000), 1);
    ASSERT_EQ(read(pipe_ends[0], &ready, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child ended by itself with status " << status;
    const int completed = CountUntilClosed(pipe_ends[0]);
    close(pipe_ends[0]);
    ASSERT_GE(completed, 0);
    saves += completed;

    // The last completed save, or the one under way when its rename had just happened.
    const Bytes file = ReadBytes("data/save.dat");
    ASSERT_EQ(file.size(), 128u);
    unsigned found = 0;
    ASSERT_TRUE(LoadSaveNumber(&found)) << "a value other than 0 or 1";
    const unsigned last_completed = (current + completed) & kCounterMask;
    const unsigned under_way = (last_completed + 1) & kCounterMask;
    ASSERT_TRUE(found == last_completed || found == under_way)
        << "save " << found << " after " << completed << " saves from " << current + 1;
    if (found == under_way) ++in_progress_seen;
    if (fs::exists(fs::symlink_status("data/save.dat.tmp"))) ++leftovers;
    current = found;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%d kills survived in %.1f s (seed %u): %d saves completed between them, one save %ld us; "
      "%d kills left a temporary file, %d came just after a rename not yet reported\n",
      kills, seconds, seed, saves, save_us, leftovers, in_progress_seen);

  // A kill part way through leaves a temporary file; make sure the game meets one.
  if (!fs::exists("data/save.dat.tmp")) {
    const Bytes half(64, 0x55);
    WriteBytes("data/save.dat.tmp", half);
  }
  fs::current_path(previous);
  ASSERT_FALSE(EnsureDisplay().empty());
  GameProcess player(dir);
  Start(player);
  int found_count = 4;
  for (int bit = 0; bit < kCounterBits; ++bit) found_count += (current >> bit) & 1;
  ASSERT_TRUE(player.WaitForText(kFooterRow, 4, "Found: " + std::to_string(found_count) + " / 128"))
      << player.LastText();
  SelectFireAndStone(player);
  ASSERT_TRUE(player.Press("Return"));
  ExpectPopup(player, "Combination resulted in Magma (Fluid). Your game has been autosaved.");
  EXPECT_FALSE(fs::exists(dir / "data" / "save.dat.tmp"));
  EXPECT_EQ(player.Progress().at(4), 47);  // Magma found
  EXPECT_EQ(player.Errors(), "");
}

}  // namespace
