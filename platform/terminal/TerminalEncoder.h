// TerminalEncoder: turns frames of cells into the bytes that bring a terminal from the last frame
// to the next: only the cells that changed, merged colour changes, the shortest cursor moves.
// It writes nothing but cells, colours and cursor moves; the terminal's modes (alternate screen,
// hidden cursor) belong to whoever owns the terminal. Between frames nothing else may write to
// the terminal unless Invalidate is called after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/TerminalCell.h"
#include "platform/terminal/TerminalColours.h"

class TerminalEncoder {
 public:
  explicit TerminalEncoder(TerminalColourDepth depth);

  // The terminal's size; forgets what the terminal shows, so the next frame is sent whole.
  void Resize(int columns, int rows);
  // The next frame is sent whole (after the screen was cleared or output was lost).
  void Invalidate();
  // Appends to `out` the bytes that turn what was encoded last into `cells` (columns x rows,
  // row by row): only changed cells, merged colour changes, the shortest cursor moves. With
  // `synchronized` the frame is wrapped in synchronized output (CSI ? 2026 h ... l). Appends
  // nothing when nothing changed.
  void EncodeFrame(const TerminalCell* cells, std::string& out, bool synchronized = false);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  TerminalColourDepth Depth() const { return depth_; }

 private:
  // A cell as the terminal shows it: the glyph's character and the terminal's colour codes
  // (palette indices, or 0xRRGGBB in direct colour). A blank's foreground is kAnyColour, as it
  // shows no ink.
  struct Shown {
    std::uint8_t glyph = 0;
    std::int32_t fg = kUnknown;
    std::int32_t bg = kUnknown;
    bool operator==(const Shown&) const = default;
  };
  static constexpr std::int32_t kUnknown = -1;
  static constexpr std::int32_t kAnyColour = -2;

  Shown ShownFor(const TerminalCell& cell);
  std::int32_t TerminalColour(std::uint32_t rgb);
  std::int32_t ReadableInk(std::uint32_t fg, std::uint32_t bg, std::int32_t bg_code);

  // Whether writing `cell` again over itself with the current pen shows the same.
  bool PenShows(const Shown& cell) const;
  void MoveTo(int row, int column, std::string& out);
  void AppendCursorPosition(int row, int column, std::string& out) const;
  void AppendAlongRow(int row, int from, int to, size_t limit, std::string& out) const;
  void AppendColourChange(const Shown& cell, std::string& out);
  void AppendColour(std::int32_t code, bool background, std::string& out) const;

  TerminalColourDepth depth_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Shown> shown_;  // what the terminal shows, kUnknown colours before a whole frame
  bool whole_ = true;         // the next frame is sent whole
  // The cursor; column == columns_ after writing the last column (the terminal's pending wrap),
  // row < 0 where unknown.
  int cursor_row_ = -1;
  int cursor_column_ = 0;
  std::int32_t pen_fg_ = kUnknown;
  std::int32_t pen_bg_ = kUnknown;
  std::string move_best_, move_candidate_;  // kept to spare allocations while moving

  // Palette lookups of recent colours (a colour's palette entry never changes).
  struct CachedColour {
    std::uint32_t rgb = 0xFFFFFFFF;
    std::int32_t code = 0;
  };
  std::vector<CachedColour> cache_;
  std::vector<Shown> next_;
};
