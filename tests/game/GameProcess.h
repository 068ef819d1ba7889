// GameProcess: the real game executable run as a child process under the test's Xvfb, on a
// fresh copy of the game directory (the executable and data/), driven with real X input and
// read back as cells from X captures of its window. Shared by the end-to-end tests and the
// README screenshots.
//
// The shipped configuration is assumed: a grid of 96 x 40 cells, drawn at scale 2 in the corner
// of a window of its size unless the test says where the window places it (SetPlacement).
#pragma once

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/Placement.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/WindowCapture.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

namespace gamerun {

namespace fs = std::filesystem;

constexpr int kColumns = 96;
constexpr int kRows = 40;
constexpr int kScale = 2;
constexpr int kFooterRow = kRows - 2;  // "Found:" line and the buttons' texts
constexpr int kCombineColumn = kColumns - 11;
constexpr int kSecondButtonColumn = kColumns - 21;  // "Overview" or "Return"
constexpr int kTimeoutMs = 8000;

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The progress file of a game in which element k (from 1) has `unlocked(k)`.
inline Bytes ProgressFile(const std::function<int(int)>& unlocked) {
  Bytes bytes;
  for (int k = 1; k <= 128; ++k) {
    const int counter = 40 + k;
    bytes.push_back(static_cast<uint8_t>(unlocked(k) + counter % 59 + counter % 4));
  }
  return bytes;
}

// A fresh game directory: the built executable and the shipped data/ (without any progress).
inline fs::path MakeGameDirectory() {
  const fs::path dir = MakeTempDir();
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  fs::copy_file(fs::path(GLOAM_BINARY_DIR) / "bin" / "gloamreach", dir / "gloamreach");
  fs::copy(fs::path(GLOAM_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
  fs::remove(dir / "data" / "save.dat");
  return dir;
}

// The decoder for the shipped tileset and palette at a scale (the shipped one unless given).
inline const CellDecoder& GameDecoder(int scale = kScale) {
  static std::map<int, CellDecoder> decoders;
  auto found = decoders.find(scale);
  if (found == decoders.end()) {
    found = decoders
                .emplace(scale, CellDecoder::FromFiles(
                                    FromUtf8(GLOAM_SOURCE_DIR "/data/image/curses.png"),
                                    FromUtf8(GLOAM_SOURCE_DIR "/data/image/pallet.png"), scale))
                .first;
  }
  return found->second;
}

// One run of the game in `dir`. The child is killed when the object goes, so no test leaves
// a game running.
class GameProcess {
 public:
  // `prepare` runs in the child before the game starts (e.g. to give up root). `command`, when
  // given, starts the game in `dir` another way (e.g. {"wine", ".../gloamreach.exe"}).
  explicit GameProcess(fs::path dir, const std::function<void()>& prepare = nullptr,
                       std::vector<std::string> command = {})
      : dir_(std::move(dir)) {
    const std::string program = (dir_ / "gloamreach").string();
    const std::string errors = (dir_ / "stderr.txt").string();
    if (command.empty()) command = {program};
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // Started from elsewhere: the game must find data/ beside itself.
      if (chdir("/") != 0) _exit(126);
      const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd >= 0) dup2(fd, 2);
      if (prepare) prepare();
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~GameProcess() { Kill(); }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t Pid() const { return pid_; }
  const fs::path& Dir() const { return dir_; }

  // Waits for the game's window and gives it the keyboard. False when none appeared.
  bool WaitForWindow() {
    std::vector<XWindow> found = XFindWindowsByPid(pid_, kTimeoutMs);
    for (XWindow candidate : found) {
      if (CaptureWindow(candidate)) window_ = candidate;
    }
    if (!window_) {
      WaitUntil(
          [&] {
            for (XWindow candidate : XFindWindowsByPid(pid_, 500))
              if (CaptureWindow(candidate)) window_ = candidate;
            return window_ != 0;
          },
          kTimeoutMs);
    }
    return window_ != 0 && XFocusWindow(window_);
  }
  XWindow Window() const { return window_; }
  // Where the grid is expected in the window: its top-left pixel and scale.
  void SetPlacement(const GridPlacement& placement) { placement_ = placement; }
  const GridPlacement& Placement() const { return placement_; }
  // At (0, 0): the shipped scale, or 1 on a small desktop.
  void SetScale(int scale) { placement_ = {0, 0, scale}; }

  // The window's grid as cells, read at the expected placement (see DecodeAt); an empty grid
  // when it cannot be captured.
  DecodedGrid Screen() const {
    std::shared_ptr<TPixmap> picture = window_ ? CaptureWindow(window_) : nullptr;
    return picture ? DecodeAt(*picture, placement_) : DecodedGrid{};
  }
  // The grid's cells in a picture of the window, placed at `placed`: as many whole cells as the
  // picture holds from there, at most the game's 96 x 40 (a program with a smaller grid, or a
  // window not yet at its new size, gives fewer); none when not one cell fits.
  static DecodedGrid DecodeAt(const TPixmap& picture, const GridPlacement& placed) {
    const CellDecoder& decoder = GameDecoder(placed.scale);
    const int pitchx = decoder.CellWidth() * placed.scale;
    const int pitchy = decoder.CellHeight() * placed.scale;
    if (placed.x < 0 || placed.y < 0) return {};
    const int columns = std::min(kColumns, (picture.width - placed.x) / pitchx);
    const int rows = std::min(kRows, (picture.height - placed.y) / pitchy);
    if (columns <= 0 || rows <= 0) return {};
    return decoder.Decode(picture, placed.x, placed.y, columns, rows);
  }
  std::shared_ptr<TPixmap> Picture() const { return window_ ? CaptureWindow(window_) : nullptr; }

  // Text of `length` cells of a row from `column` (the rest of the row when -1).
  static std::string Text(const DecodedGrid& grid, int row, int column = 0, int length = -1) {
    if (row < 0 || row >= grid.height) return "";
    std::string line = GameDecoder().RowText(grid, row);
    if (column >= static_cast<int>(line.size())) return "";
    return line.substr(column, length < 0 ? std::string::npos : static_cast<size_t>(length));
  }

  // Captures until `shows` holds for the picture or the time is up; the last picture is kept
  // for the test's messages.
  bool WaitForScreen(const std::function<bool(const DecodedGrid&)>& shows,
                     int timeout_ms = kTimeoutMs) {
    return WaitUntil(
        [&] {
          last_ = Screen();
          return last_.height > 0 && shows(last_);
        },
        timeout_ms);
  }
  // Waits until `text` stands at `column` of `row`.
  bool WaitForText(int row, int column, const std::string& text, int timeout_ms = kTimeoutMs) {
    return WaitForScreen(
        [&](const DecodedGrid& grid) {
          return Text(grid, row, column, static_cast<int>(text.size())) == text;
        },
        timeout_ms);
  }
  const DecodedGrid& Last() const { return last_; }
  // The last picture as text, for failure messages.
  std::string LastText() const {
    return last_.height > 0 ? GameDecoder().Text(last_) : "(no picture)";
  }

  // Presses and releases a mouse button over the middle of the cell at the expected placement.
  bool ClickCell(int column, int row, int button = 1) {
    const int cellw = GameDecoder().CellWidth() * placement_.scale;
    const int cellh = GameDecoder().CellHeight() * placement_.scale;
    return ClickPixel(placement_.x + column * cellw + cellw / 2,
                      placement_.y + row * cellh + cellh / 2, button);
  }
  // The same at window pixel (x, y): held long enough that a frame sees it held, since the game
  // acts on the release it sees between two frames.
  bool ClickPixel(int x, int y, int button = 1) {
    if (!XMovePointer(window_, x, y)) return false;
    Pause(60);
    if (!XButtonDown(button)) return false;
    Pause(250);  // several frames, also on a busy machine
    const bool up = XButtonUp(button);
    Pause(60);
    return up;
  }
  // Key presses by X keysym name ("Return", "space", "o", "Up").
  bool Press(const std::string& keys) {
    const bool sent = XKeyPress(keys);
    Pause(60);
    return sent;
  }

  std::string Errors() const {
    Bytes bytes = ReadBytes(dir_ / "stderr.txt");
    return std::string(bytes.begin(), bytes.end());
  }
  Bytes Progress() const { return ReadBytes(dir_ / "data" / "save.dat"); }

  // The exit status once the game has ended, or -1 when it is still running after
  // `timeout_ms` (or died from a signal).
  int ExitStatus(int timeout_ms = kTimeoutMs) {
    if (pid_ <= 0) return status_;
    int raw = 0;
    if (!WaitUntil([&] { return waitpid(pid_, &raw, WNOHANG) == pid_; }, timeout_ms)) return -1;
    pid_ = -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
  }

  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  fs::path dir_;
  pid_t pid_ = -1;
  int status_ = -1;
  XWindow window_ = 0;
  GridPlacement placement_{0, 0, kScale};
  DecodedGrid last_;
};

// Pixels of a picture of the window outside the grid placed at `placed` that are not black.
inline int LitBorderPixels(const TPixmap& picture, const GridPlacement& placed) {
  const int right = placed.x + kColumns * GameDecoder().CellWidth() * placed.scale;
  const int bottom = placed.y + kRows * GameDecoder().CellHeight() * placed.scale;
  int lit = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool inside = x >= placed.x && x < right && y >= placed.y && y < bottom;
      if (!inside && (picture.ReadPixel(x, y) & 0xFFFFFF) != 0) ++lit;
    }
  }
  return lit;
}

// Cells that decode as no glyph: none when the grid was read at its true scale and offset.
inline int UndecodedCells(const DecodedGrid& grid) {
  int undecoded = 0;
  for (const DecodedCell& cell : grid.cells) undecoded += cell.glyph < 0;
  return undecoded;
}

// Pop-up box: 38 x 8 cells in the middle of the screen, the message in its rows 1 to 5 and
// columns 1 to 36.
constexpr int kBoxColumn = kColumns / 2 - 19;
constexpr int kBoxRow = kRows / 2 - 4;

// Where entry i of the categories and category screens has its glyph (5 entries to a row).
inline int EntryColumn(int i) {
  return i % 5 * 16 + 4;
}
inline int EntryRow(int i) {
  return (i / 5 + 1) * 4 + 1;
}

inline std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The pop-up's message as one line: its rows joined by single spaces.
inline std::string PopupMessage(const DecodedGrid& grid) {
  std::string message;
  for (int row = kBoxRow + 1; row <= kBoxRow + 5; ++row) {
    const std::string line = Trim(GameProcess::Text(grid, row, kBoxColumn + 1, 36));
    if (line.empty()) continue;
    if (!message.empty()) message += ' ';
    message += line;
  }
  return message;
}

}  // namespace gamerun
