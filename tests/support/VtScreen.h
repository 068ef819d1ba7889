// VtScreen: a small terminal that applies the bytes a terminal encoder sends to a model screen,
// so a test compares what a terminal would show with the cells that were meant. It knows the
// cursor moves, colours and text an xterm-like terminal takes, and notes as a fault anything an
// encoder must not rely on: a character written past the last column (auto-wrap), a line feed
// on the bottom row (a scroll), a move off the screen, or a sequence it does not know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VtScreen {
 public:
  // A colour as the terminal was told it: kDefault, or a kind with its value.
  static constexpr std::int64_t kDefault = -1;
  static constexpr std::int64_t kDirect = 1LL << 32;   // | 0xRRGGBB
  static constexpr std::int64_t kIndexed = 2LL << 32;  // | 0-255 (38;5;n)
  static constexpr std::int64_t kBasic = 4LL << 32;    // | 0-15 (30-37, 90-97)

  struct Cell {
    char32_t character = U' ';
    std::int64_t fg = kDefault;
    std::int64_t bg = kDefault;
  };

  VtScreen(int columns, int rows);
  void Apply(const std::string& bytes);

  const Cell& At(int column, int row) const { return cells_[row * columns_ + column]; }
  // The first fault met, "" while there is none.
  const std::string& Fault() const { return fault_; }
  // How many times synchronized output was begun and ended.
  int SyncBegins() const { return sync_begins_; }
  int SyncEnds() const { return sync_ends_; }

 private:
  void Put(char32_t character);
  void ControlSequence(const std::string& parameters, char final_byte);
  void Select(const std::vector<int>& parameters);
  void Fail(const std::string& what);

  int columns_, rows_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  bool pending_wrap_ = false;
  std::int64_t fg_ = kDefault, bg_ = kDefault;
  std::string fault_;
  int sync_begins_ = 0, sync_ends_ = 0;
};
