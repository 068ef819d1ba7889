#include "platform/terminal/TerminalEncoder.h"

#include <algorithm>

#include "platform/terminal/Cp437Unicode.h"

namespace {

constexpr int kCacheSize = 1024;  // a power of two

bool IsBlank(std::uint8_t glyph) {
  return glyph == 0 || glyph == 32 || glyph == 255;
}
// The full block shows only its ink.
bool IsSolid(std::uint8_t glyph) {
  return glyph == 219;
}

void AppendNumber(int n, std::string& out) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) out += digits[--count];
}

int NumberLength(int n) {
  return n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

int Utf8Length(std::uint8_t glyph) {
  const char32_t code = GlyphCodePoint(glyph);
  return code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
}

// "CSI n X", with n left out where it is 1 (every sequence used here takes 1 by default).
void AppendCsi(int n, char final_byte, std::string& out) {
  out += "\x1b[";
  if (n != 1) AppendNumber(n, out);
  out += final_byte;
}

// The nearest palette colour other than `avoid` (the background the ink would vanish into).
int NearestAvoiding(std::uint32_t rgb, int avoid, bool sixteen) {
  const int first = sixteen ? 0 : 16, end = sixteen ? 16 : 256;
  int best = -1, best_distance = 0;
  for (int i = first; i < end; ++i) {
    if (i == avoid) continue;
    const int d = ColourDistance(rgb, sixteen ? Palette16Rgb(i) : Palette256Rgb(i));
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

TerminalEncoder::TerminalEncoder(TerminalColourDepth depth) : depth_(depth), cache_(kCacheSize) {}

void TerminalEncoder::Resize(int columns, int rows) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  shown_.assign(static_cast<size_t>(columns_) * rows_, Shown{});
  Invalidate();
}

void TerminalEncoder::Invalidate() {
  whole_ = true;
  cursor_row_ = -1;
  cursor_column_ = 0;
  pen_fg_ = pen_bg_ = kUnknown;
}

std::int32_t TerminalEncoder::TerminalColour(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (depth_ == TerminalColourDepth::Direct) return static_cast<std::int32_t>(rgb);
  CachedColour& slot = cache_[(rgb * 2654435761u) >> 22 & (kCacheSize - 1)];
  if (slot.rgb != rgb) {
    slot.rgb = rgb;
    slot.code =
        depth_ == TerminalColourDepth::Palette16 ? NearestColour16(rgb) : NearestColour256(rgb);
  }
  return slot.code;
}

// Two different colours may fall on the same palette entry; a glyph whose ink then matched its
// background would vanish, so its ink takes the nearest other entry.
std::int32_t TerminalEncoder::ReadableInk(std::uint32_t fg, std::uint32_t bg,
                                          std::int32_t bg_code) {
  const std::int32_t fg_code = TerminalColour(fg);
  if (fg_code != bg_code || (fg & 0xFFFFFF) == (bg & 0xFFFFFF)) return fg_code;
  return NearestAvoiding(fg & 0xFFFFFF, bg_code, depth_ == TerminalColourDepth::Palette16);
}

TerminalEncoder::Shown TerminalEncoder::ShownFor(const TerminalCell& cell) {
  Shown shown;
  shown.glyph = IsBlank(cell.glyph) ? 32 : cell.glyph;
  if (IsSolid(cell.glyph)) {
    shown.fg = TerminalColour(cell.fg);
    shown.bg = kAnyColour;
    return shown;
  }
  shown.bg = TerminalColour(cell.bg);
  shown.fg = shown.glyph == 32 ? kAnyColour : ReadableInk(cell.fg, cell.bg, shown.bg);
  return shown;
}

// An unknown pen colour equals no cell's colour, so only a known pen shows a cell.
bool TerminalEncoder::PenShows(const Shown& cell) const {
  return (cell.fg == kAnyColour || cell.fg == pen_fg_) &&
         (cell.bg == kAnyColour || cell.bg == pen_bg_);
}

void TerminalEncoder::EncodeFrame(const TerminalCell* cells, std::string& out, bool synchronized) {
  const size_t count = shown_.size();
  if (count == 0) return;
  next_.resize(count);
  for (size_t i = 0; i < count; ++i) next_[i] = ShownFor(cells[i]);
  if (whole_) std::fill(shown_.begin(), shown_.end(), Shown{});
  whole_ = false;
  if (next_ == shown_) return;

  if (synchronized) out += "\x1b[?2026h";
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const size_t i = static_cast<size_t>(row) * columns_ + column;
      if (next_[i] == shown_[i]) continue;
      MoveTo(row, column, out);
      AppendColourChange(next_[i], out);
      AppendGlyphUtf8(next_[i].glyph, out);
      shown_[i] = next_[i];
      ++cursor_column_;
    }
  }
  if (synchronized) out += "\x1b[?2026l";
}

// The cursor moves considered, from the cursor to the next changed cell: the absolute move
// (CUP); along the row forwards (CUF), backwards (CUB), to a column (CHA), or by writing the
// unchanged cells between again where the pen shows them as they are; to the row's start (CR);
// down by line feeds after a CR; up or down by CUU or CUD. A cursor left past the last column
// (the terminal's pending wrap) moves first by CR or CUP, which every terminal takes the same way.
void TerminalEncoder::MoveTo(int row, int column, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) return;
  std::string& best = move_best_;
  std::string& candidate = move_candidate_;
  best.clear();
  AppendCursorPosition(row, column, best);
  if (cursor_row_ >= 0) {
    const bool pending = cursor_column_ >= columns_;
    const int rows_down = row - cursor_row_;
    auto consider = [&]() {
      if (candidate.size() < best.size()) best.swap(candidate);
    };
    if (!pending) {
      candidate.clear();
      if (rows_down > 0) AppendCsi(rows_down, 'B', candidate);
      if (rows_down < 0) AppendCsi(-rows_down, 'A', candidate);
      AppendAlongRow(row, cursor_column_, column, best.size(), candidate);
      consider();
    }
    if (rows_down >= 0 && static_cast<size_t>(rows_down) + 1 < best.size()) {
      candidate.assign(1, '\r');
      candidate.append(static_cast<size_t>(rows_down), '\n');
      AppendAlongRow(row, 0, column, best.size(), candidate);
      consider();
    } else if (rows_down < 0 && pending) {
      candidate.assign(1, '\r');
      AppendCsi(-rows_down, 'A', candidate);
      AppendAlongRow(row, 0, column, best.size(), candidate);
      consider();
    }
  }
  out += best;
  cursor_row_ = row;
  cursor_column_ = column;
}

void TerminalEncoder::AppendCursorPosition(int row, int column, std::string& out) const {
  out += "\x1b[";
  if (row > 0 || column > 0) AppendNumber(row + 1, out);
  if (column > 0) {
    out += ';';
    AppendNumber(column + 1, out);
  }
  out += 'H';
}

// Appends the shortest move within `row` from column `from` to column `to`; `limit` is the
// length of the best move found so far, beyond which writing cells again is not worth counting.
void TerminalEncoder::AppendAlongRow(int row, int from, int to, size_t limit,
                                     std::string& out) const {
  if (from == to) return;
  const size_t start = out.size();
  if (to > from) {
    AppendCsi(to - from, 'C', out);
  } else {
    AppendCsi(from - to, 'D', out);
  }
  // CHA, to the column itself.
  const size_t relative = out.size() - start;
  if (to == 0) {
    out.resize(start);
    out += '\r';
  } else if (3 + static_cast<size_t>(NumberLength(to + 1)) < relative) {
    out.resize(start);
    AppendCsi(to + 1, 'G', out);
  }
  if (to < from) return;
  // Writing the cells between again, where the pen shows each of them as it is.
  const size_t moved = out.size() - start;
  const size_t budget = std::min(moved, limit > start ? limit - start : 0);
  size_t length = 0;
  const Shown* cells = &shown_[static_cast<size_t>(row) * columns_];
  for (int column = from; column < to; ++column) {
    if (!PenShows(cells[column])) return;
    length += static_cast<size_t>(Utf8Length(cells[column].glyph));
    if (length >= budget) return;
  }
  out.resize(start);
  for (int column = from; column < to; ++column) AppendGlyphUtf8(cells[column].glyph, out);
}

void TerminalEncoder::AppendColour(std::int32_t code, bool background, std::string& out) const {
  switch (depth_) {
    case TerminalColourDepth::Direct:
      out += background ? "48;2;" : "38;2;";
      AppendNumber(code >> 16 & 0xFF, out);
      out += ';';
      AppendNumber(code >> 8 & 0xFF, out);
      out += ';';
      AppendNumber(code & 0xFF, out);
      break;
    case TerminalColourDepth::Palette256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(code, out);
      break;
    case TerminalColourDepth::Palette16:
      AppendNumber((code < 8 ? 30 + code : 90 + code - 8) + (background ? 10 : 0), out);
      break;
  }
}

void TerminalEncoder::AppendColourChange(const Shown& cell, std::string& out) {
  const bool fg = cell.fg != kAnyColour && cell.fg != pen_fg_;
  const bool bg = cell.bg != kAnyColour && cell.bg != pen_bg_;
  if (!fg && !bg) return;
  out += "\x1b[";
  // After the terminal was lost track of, attributes set by others (bold, underline) go first.
  if (pen_fg_ == kUnknown && pen_bg_ == kUnknown) out += "0;";
  if (fg) AppendColour(cell.fg, false, out);
  if (fg && bg) out += ';';
  if (bg) AppendColour(cell.bg, true, out);
  out += 'm';
  if (fg) pen_fg_ = cell.fg;
  if (bg) pen_bg_ = cell.bg;
}
