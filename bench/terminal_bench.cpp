// The terminal port's frames against ncurses (Debian's libncursesw), in one run: both draw the
// same cells in the same 256 colours into the same kind of terminal (xterm-256color), a file
// standing for the terminal so that every byte is counted. Each frame changes a tenth or all of
// the cells of a 96 x 40 or 200 x 60 grid to random glyphs and colours of the game's palette.
// The two take turns frame by frame, so that the load of a shared machine falls on both alike.
//
// Ours: TerminalEncoder::EncodeFrame of the whole grid (it finds the changed cells itself and
// reduces the colours) and one write(2) of its bytes. ncurses: mvadd_wch of only the changed
// cells, their colours already reduced to the same palette entries and colour pairs made
// beforehand, and doupdate, which writes. Counters per frame: bytes, wall-clock and CPU
// microseconds of each, and their ratios (ours / ncurses: below 1 is fewer bytes, less time).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/Cp437Unicode.h"
#include "platform/terminal/TerminalEncoder.h"

namespace {

// The first two rows of the game's palette (data/image/pallet.png).
constexpr std::uint32_t kPalette[] = {
    0xEBEBE1, 0x648CBE, 0xDC2828, 0x5AC846, 0x0A285A, 0xFDFD76, 0x82C8FF, 0x000000,
    0xE6D7A0, 0x000000, 0xE6963C, 0x6EAA3C, 0x142864, 0xA856B1, 0x63BED2, 0xAABE3C,
    0xEBE6D2, 0x5E5E63, 0xA3321A, 0x2A6629, 0x261E4E, 0x755C35, 0x285A5A, 0x825A96,
    0xB02264, 0x9DB6DF, 0xE8587F, 0x64C850, 0x2458A7, 0xF0D278, 0xF5F5AA, 0x000000};

// Time is taken twice: on the wall, and as this thread's CPU time (which a loaded machine
// disturbs less: the time the thread waits for a core is not counted).
struct Stamp {
  std::chrono::steady_clock::time_point wall;
  double cpu_us;
};

Stamp Now() {
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return {std::chrono::steady_clock::now(), cpu.tv_sec * 1e6 + cpu.tv_nsec / 1e3};
}

double WallMicros(const Stamp& from, const Stamp& to) {
  return std::chrono::duration<double, std::micro>(to.wall - from.wall).count();
}

// A file standing for the terminal: bytes written since the last Take, then emptied now and
// then so that it stays small.
class Sink {
 public:
  Sink() : file_(std::tmpfile()), fd_(fileno(file_)) {}
  ~Sink() { std::fclose(file_); }
  FILE* File() const { return file_; }
  int Fd() const { return fd_; }
  long Take() {
    const off_t end = lseek(fd_, 0, SEEK_CUR);
    const long bytes = static_cast<long>(end - mark_);
    mark_ = end;
    if (end > (1 << 24)) {
      if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) std::abort();
      mark_ = 0;
    }
    return bytes;
  }

 private:
  FILE* file_;
  int fd_;
  off_t mark_ = 0;
};

// ncurses on its own screen writing into a sink, sized by LINES and COLUMNS.
class Curses {
 public:
  Curses(int columns, int rows, Sink& sink) : sink_(sink) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(columns).c_str(), 1);
    input_ = std::fopen("/dev/null", "r");
    screen_ = newterm("xterm-256color", sink.File(), input_);
    if (screen_ == nullptr) std::abort();
    set_term(screen_);
    start_color();
    typeahead(-1);  // never stop an update to look for keys
    curs_set(0);
    leaveok(stdscr, TRUE);  // the cursor may stay wherever the update leaves it
    pairs_.assign(256 * 256, -1);
  }
  ~Curses() {
    endwin();
    delscreen(screen_);
    std::fclose(input_);
  }
  int Pair(int fg, int bg) {
    int& pair = pairs_[fg * 256 + bg];
    if (pair < 0) pair = alloc_pair(fg, bg);
    return pair;
  }
  void Put(int x, int y, const cchar_t& cell) { mvadd_wch(y, x, &cell); }
  void Update() {
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(sink_.File());
  }

 private:
  Sink& sink_;
  FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::vector<int> pairs_;
};

// Each benchmark's last figures per frame, for the table printed after the run.
struct Figures {
  double ours_bytes, curses_bytes, ours_us, curses_us, ours_cpu_us, curses_cpu_us;
};
std::map<std::string, Figures>& Results() {
  static std::map<std::string, Figures> results;
  return results;
}

void TerminalVsCurses(benchmark::State& state, TerminalColourDepth depth) {
  const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  const int percent = static_cast<int>(state.range(2));
  const size_t count = static_cast<size_t>(columns) * rows;
  std::mt19937 random(columns * 1000 + percent);
  std::vector<TerminalCell> cells(count);
  std::vector<size_t> changed;

  Sink ours_sink, curses_sink;
  TerminalEncoder encoder(depth);
  encoder.Resize(columns, rows);
  Curses curses(columns, rows, curses_sink);
  std::string bytes;

  auto change = [&](size_t i) {
    cells[i] = {static_cast<std::uint8_t>(random()), kPalette[random() % 32],
                kPalette[random() % 32]};
  };
  auto put_curses = [&](size_t i) {
    const wchar_t text[2] = {static_cast<wchar_t>(GlyphCodePoint(cells[i].glyph)), 0};
    int pair = curses.Pair(NearestColour256(cells[i].fg), NearestColour256(cells[i].bg));
    cchar_t cell;
    setcchar(&cell, text, A_NORMAL, 0, &pair);
    curses.Put(static_cast<int>(i % columns), static_cast<int>(i / columns), cell);
  };
  // The first frame, whole, for both.
  for (size_t i = 0; i < count; ++i) change(i);
  encoder.EncodeFrame(cells.data(), bytes);
  if (write(ours_sink.Fd(), bytes.data(), bytes.size()) < 0) std::abort();
  for (size_t i = 0; i < count; ++i) put_curses(i);
  curses.Update();
  ours_sink.Take();
  curses_sink.Take();

  long ours_bytes = 0, curses_bytes = 0;
  double ours_us = 0, curses_us = 0, ours_cpu_us = 0, curses_cpu_us = 0;
  std::vector<cchar_t> prepared;
  for (auto _ : state) {
    state.PauseTiming();
    changed.clear();
    if (percent >= 100) {
      for (size_t i = 0; i < count; ++i) changed.push_back(i);
    } else {
      for (size_t k = 0; k < count * percent / 100; ++k) changed.push_back(random() % count);
    }
    for (size_t i : changed) change(i);
    // ncurses takes its cells ready made: glyph, palette entries and colour pair.
    prepared.resize(changed.size());
    for (size_t k = 0; k < changed.size(); ++k) {
      const size_t i = changed[k];
      const wchar_t text[2] = {static_cast<wchar_t>(GlyphCodePoint(cells[i].glyph)), 0};
      int pair = curses.Pair(NearestColour256(cells[i].fg), NearestColour256(cells[i].bg));
      setcchar(&prepared[k], text, A_NORMAL, 0, &pair);
    }
    state.ResumeTiming();

    const Stamp start = Now();
    bytes.clear();
    encoder.EncodeFrame(cells.data(), bytes);
    if (write(ours_sink.Fd(), bytes.data(), bytes.size()) < 0) std::abort();
    const Stamp middle = Now();
    for (size_t k = 0; k < changed.size(); ++k) {
      curses.Put(static_cast<int>(changed[k] % columns), static_cast<int>(changed[k] / columns),
                 prepared[k]);
    }
    curses.Update();
    const Stamp end = Now();

    ours_us += WallMicros(start, middle);
    curses_us += WallMicros(middle, end);
    ours_cpu_us += middle.cpu_us - start.cpu_us;
    curses_cpu_us += end.cpu_us - middle.cpu_us;
    ours_bytes += ours_sink.Take();
    curses_bytes += curses_sink.Take();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ours_B"] = ours_bytes / frames;
  state.counters["curses_B"] = curses_bytes / frames;
  state.counters["B_ratio"] = static_cast<double>(ours_bytes) / curses_bytes;
  state.counters["ours_us"] = ours_us / frames;
  state.counters["curses_us"] = curses_us / frames;
  state.counters["t_ratio"] = ours_us / curses_us;
  state.counters["ours_cpu_us"] = ours_cpu_us / frames;
  state.counters["curses_cpu_us"] = curses_cpu_us / frames;
  state.counters["cpu_ratio"] = ours_cpu_us / curses_cpu_us;
  const std::string name = std::to_string(columns) + " x " + std::to_string(rows) + ", " +
                           std::to_string(percent) + " % changing, ours in " +
                           (depth == TerminalColourDepth::Direct ? "direct colour" : "256 colours");
  Results()[name] = {ours_bytes / frames, curses_bytes / frames, ours_us / frames,
                     curses_us / frames,  ours_cpu_us / frames,  curses_cpu_us / frames};
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int percent : {10, 100}) {
    b->Args({96, 40, percent});
    b->Args({200, 60, percent});
  }
  b->ArgNames({"cols", "rows", "pct"})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(TerminalVsCurses, palette256, TerminalColourDepth::Palette256)->Apply(Sizes);
BENCHMARK_CAPTURE(TerminalVsCurses, direct, TerminalColourDepth::Direct)->Apply(Sizes);

// The run, then its figures as a Markdown table (bench/README.md keeps one).
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\n| frame | ours: bytes | ncurses: bytes | bytes ours / ncurses | ours: us wall / cpu | "
      "ncurses: us wall / cpu | time ours / ncurses, wall / cpu |\n"
      "|-|-|-|-|-|-|-|\n");
  for (const auto& [name, f] : Results()) {
    std::printf("| %s | %.0f | %.0f | %.2f | %.0f / %.0f | %.0f / %.0f | %.2f / %.2f |\n",
                name.c_str(), f.ours_bytes, f.curses_bytes, f.ours_bytes / f.curses_bytes,
                f.ours_us, f.ours_cpu_us, f.curses_us, f.curses_cpu_us, f.ours_us / f.curses_us,
                f.ours_cpu_us / f.curses_cpu_us);
  }
  return 0;
}
