// Soak: the real game fed random clicks and keys by real X input (xdotool, as a person's mouse
// and keyboard) for a while. Escape is never sent, so nothing should end it. Along the way:
// - it never crashes and never stops answering (the window manager's ping is answered, which
//   the game does only from its frame loops, the pop-up's included);
// - its resident memory stays flat once warmed up;
// - the progress file, read at any moment, is 128 bytes that decode to 0 or 1.
// Discoveries open pop-ups; the random Enter presses and clicks dismiss them.
//
// GLOAM_SOAK_SECONDS sets how long it runs (30 s by default; minutes for a long run).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/GameProcess.h"
#include "tests/game/GameSteps.h"

namespace {

using namespace gamerun;
using Clock = std::chrono::steady_clock;

int SoakSeconds() {
  const char* text = std::getenv("GLOAM_SOAK_SECONDS");
  const int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 30;
}

// Resident memory of process `pid` in kB (VmRSS), or -1.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Empty when `file` is a valid progress file, else what is wrong with it.
std::string ProgressProblem(const Bytes& file) {
  if (file.size() != 128) return std::to_string(file.size()) + " bytes";
  for (int k = 1; k <= 128; ++k) {
    const int counter = 40 + k;
    const int value = file[k - 1] - counter % 59 - counter % 4;
    if (value != 0 && value != 1) {
      return "element " + std::to_string(k) + " decodes to " + std::to_string(value);
    }
  }
  return "";
}

int FoundIn(const Bytes& file) {
  int found = 0;
  for (int k = 1; k <= static_cast<int>(file.size()); ++k) {
    const int counter = 40 + k;
    found += file[k - 1] - counter % 59 - counter % 4;
  }
  return found;
}

// Random input in xdotool's chained-command form, one burst per call.
class RandomInput {
 public:
  RandomInput(XWindow window, int width, int height, int cellw, int cellh, unsigned seed)
      : window_(std::to_string(window)),
        width_(width),
        height_(height),
        cellw_(cellw),
        cellh_(cellh),
        random_(seed) {}

  // Appends about `count` random inputs, each followed by a pause, to `args`; returns how many.
  // Presses and releases follow each other at once, as a quick tap does, so that they often
  // fall between two passes of the game's loop.
  int Burst(int count, std::vector<std::string>& args) {
    int sent = 0;
    while (sent < count) {
      // The game takes a click where the pointer is on the pass that sees it released: most
      // clicks wait for that, as a person's do, before the pointer moves on.
      if (Chance(10)) {
        sent += TryAPair(args);
      } else if (Chance(45)) {
        Click(args);
        args.insert(args.end(), {"sleep", Chance(75) ? "0.12" : "0.01"});
        ++sent;
      } else {
        PressKey(Key(), "0.02", args);
        ++sent;
      }
    }
    return sent;
  }

 private:
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // What a player does to discover something, with random choices: an early element of an
  // early category, back, another one, Enter, and Enter for the pop-up. Whatever screen the game
  // is on, these are just more clicks and keys. Gives the number of inputs.
  int TryAPair(std::vector<std::string>& args) {
    for (int slot = 0; slot < 2; ++slot) {
      const int category = Between(0, 3), element = Between(0, 2);
      ClickCell(EntryColumn(category), EntryRow(category), 1, args);
      args.insert(args.end(), {"sleep", "0.12"});
      ClickCell(EntryColumn(element) + 3, EntryRow(element), 1, args);
      args.insert(args.end(), {"sleep", "0.12"});
      PressKey("space", "0.1", args);
    }
    PressKey("Return", "0.3", args);
    PressKey("Return", "0.1", args);
    return 8;
  }

  void PressKey(const std::string& key, const char* pause, std::vector<std::string>& args) {
    args.insert(args.end(), {"keydown", key, "keyup", key, "sleep", pause});
  }

  void ClickCell(int column, int row, int button, std::vector<std::string>& args) {
    args.insert(args.end(), {"mousemove", "--window", window_,
                             std::to_string(column * cellw_ + Between(0, cellw_ - 1)),
                             std::to_string(row * cellh_ + Between(0, cellh_ - 1)), "mousedown",
                             std::to_string(button), "mouseup", std::to_string(button)});
  }

  // Half the clicks aim at things that do something (entries, the footer's buttons, the
  // pop-up's "Ok"), the rest land anywhere in the window.
  void Click(std::vector<std::string>& args) {
    int column = 0, row = 0;
    const int aim = Between(0, 9);
    if (aim < 4) {
      // Mostly the first row, where the few entries of an early game stand.
      const int entry = Chance(70) ? Between(0, 4) : Between(0, 39);
      column = EntryColumn(entry) + Between(0, 12);
      row = EntryRow(entry) + Between(-1, 0);
    } else if (aim == 4) {
      column = (Chance(90) ? kCombineColumn : kSecondButtonColumn) + Between(0, 5);
      row = kFooterRow + Between(-1, 1);
    } else if (aim == 5) {
      column = kColumns / 2 + Between(-2, 1);
      row = kRows / 2 + Between(1, 3);
    } else {
      column = Between(0, width_ / cellw_ - 1);
      row = Between(0, height_ / cellh_ - 1);
    }
    ClickCell(column, row, Chance(80) ? 1 : (Chance(80) ? 3 : 2), args);
  }

  // Every key the game or its pop-up answers, and some it ignores; never Escape.
  std::string Key() {
    // Enter combines and answers pop-ups; Space and 'O' leave a screen, so they come seldom
    // enough for a category to stay open over a few clicks.
    if (Chance(30)) return "Return";
    if (Chance(6)) return "space";
    if (Chance(2)) return "o";
    static const std::vector<std::string> others = {
        "Up", "Down", "Left",      "Right",  "Tab", "a",    "d",    "w",     "s",    "h",
        "x",  "1",    "BackSpace", "Delete", "F1",  "Home", "Next", "shift", "ctrl", "KP_Enter"};
    return others[static_cast<size_t>(Between(0, static_cast<int>(others.size()) - 1))];
  }

  std::string window_;
  int width_, height_, cellw_, cellh_;
  std::mt19937 random_;
};

// Reads the progress file over and over on a thread of its own while the game runs, so that
// reads also fall in the middle of saves; keeps the first problem found.
class ProgressWatch {
 public:
  explicit ProgressWatch(fs::path path)
      : path_(std::move(path)), thread_([this] {
          while (!stop_) {
            const std::string problem = ProgressProblem(ReadBytes(path_));
            ++reads_;
            if (!problem.empty()) {
              std::lock_guard<std::mutex> lock(mutex_);
              if (problem_.empty()) problem_ = problem;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        }) {}
  ~ProgressWatch() { Stop(); }

  // Ends the reading; gives the number of reads.
  int Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return reads_;
  }
  std::string Problem() {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
  }

 private:
  fs::path path_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reads_{0};
  std::mutex mutex_;
  std::string problem_;
  std::thread thread_;
};

// In the game's process: AddressSanitizer keeps freed memory aside for a while (its
// quarantine), which would read as growth; without it resident memory means the same in every
// build.
void KeepNoFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string mine = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
  setenv("ASAN_OPTIONS",
         (options && *options ? std::string(options) + ":" : "").append(mine).c_str(), 1);
#endif
}

TEST(Soak, RandomInputNeverCrashesHangsLeaksOrSpoilsTheProgressFile) {
  ASSERT_FALSE(EnsureDisplay().empty());
  const int seconds = SoakSeconds();
  const fs::path dir = MakeGameDirectory();
  GameProcess game(dir, KeepNoFreedMemory);
  Start(game);
  const int found_start = FoundIn(game.Progress());
  auto picture = game.Picture();
  ASSERT_TRUE(picture);
  // Whatever scale the game chose for the screen.
  const int cellw = picture->width / kColumns, cellh = picture->height / kRows;
  const unsigned seed = std::random_device{}();
  RandomInput input(game.Window(), picture->width, picture->height, cellw, cellh, seed);

  const long rss_start = ResidentKb(game.Pid());
  const auto start = Clock::now();
  const auto warm_up_end = start + std::chrono::seconds(std::max(5, seconds / 5));
  const auto end = start + std::chrono::seconds(seconds);
  long rss_warm = -1, rss_peak_after_warm = 0;
  int inputs = 0, bursts = 0, pings = 0;
  ProgressWatch watch(dir / "data" / "save.dat");
  auto next_check = start;
  while (Clock::now() < end) {
    std::vector<std::string> args;
    constexpr int kBurst = 12;
    const int sent = input.Burst(kBurst, args);
    // A burst that cannot be delivered in time means X or xdotool failed, not the game.
    ASSERT_EQ(RunXdotool(args, 20000).status, 0) << "xdotool could not send the input";
    inputs += sent;
    ++bursts;

    ASSERT_EQ(game.ExitStatus(0), -1)
        << "the game ended (seed " << seed << ", after " << inputs << " inputs): " << game.Errors();
    if (Clock::now() < next_check) continue;
    next_check = Clock::now() + std::chrono::seconds(2);
    ASSERT_TRUE(XPingWindow(game.Window(), 15000))
        << "the game stopped answering (seed " << seed << ", after " << inputs << " inputs)";
    ++pings;
    const long rss = ResidentKb(game.Pid());
    if (Clock::now() >= warm_up_end) {
      if (rss_warm < 0) rss_warm = rss;
      rss_peak_after_warm = std::max(rss_peak_after_warm, rss);
    }
  }
  const long rss_end = ResidentKb(game.Pid());
  const int reads = watch.Stop();
  const int found = FoundIn(game.Progress());
  std::printf(
      "soak %d s (seed %u): %d inputs in %d bursts, %d pings answered, progress read %d times, "
      "%d elements found at the end (%d at the start); VmRSS start %ld kB, after warm-up %ld kB, "
      "peak after warm-up %ld kB, "
      "end %ld kB\n",
      seconds, seed, inputs, bursts, pings, reads, found, found_start, rss_start, rss_warm,
      rss_peak_after_warm, rss_end);
  EXPECT_EQ(watch.Problem(), "") << "seed " << seed;
  ASSERT_GT(rss_warm, 0);
  // Flat after warm-up: a generous bound, since the allocator and the drawing libraries keep
  // some slack of their own.
  EXPECT_LT(rss_end, rss_warm + rss_warm / 5) << "resident memory grew after warm-up";
  EXPECT_EQ(game.ExitStatus(0), -1);
}

}  // namespace
