/*
 * Decodes bytes into a fixed grid of cells. Plain bytes become UTF-8 characters placed by Put, and
 * ESC [ sequences go to ControlSequence, which moves the cursor or hands colour parameters to
 * Select. The cursor, the pending wrap and the current colours persist between Apply calls. Each
 * broken rule goes through Fail, which keeps only the first message.
 */
#include "tests/support/VtScreen.h"

#include <algorithm>
#include <sstream>

// cells_ holds columns × rows cells in row-major order (index row * columns + column), each a
// blank with default colours.
VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * rows) {}

void VtScreen::Fail(const std::string& what) {
  if (fault_.empty()) fault_ = what;
}

void VtScreen::Apply(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
        Fail("an escape that is not a control sequence");
        return;
      }
      // The final byte is the first one in 0x40–0x7E after ESC [; everything before it is passed
      // on as parameters. For ESC [ 1 ; 3 1 m the parameters are "1;31" and the final byte is 'm'.
      size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      if (end >= bytes.size()) {
        Fail("a control sequence cut short");
        return;
      }
      ControlSequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
      i = end + 1;
    } else if (byte == '\r') {
      column_ = 0;
      pending_wrap_ = false;
      ++i;
    } else if (byte == '\n') {
      if (row_ == rows_ - 1) Fail("a line feed on the bottom row scrolls");
      row_ = std::min(row_ + 1, rows_ - 1);
      pending_wrap_ = false;
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      Fail("control byte " + std::to_string(byte));
      ++i;
    } else {
      // The lead byte gives the length: below 0x80 one byte, 0xC0–0xDF two, 0xE0–0xEF three, 0xF0
      // and up four; a continuation byte 0x80–0xBF gives 0.
      int length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
      if (length == 0 || i + length > bytes.size()) {
        Fail("broken UTF-8");
        return;
      }
      // The lead byte keeps 7 − length payload bits, and each continuation byte adds six: C3 A9
      // gives 0x03 << 6 | 0x29 = U+00E9.
      char32_t code = length == 1 ? byte : byte & (0x7F >> length);
      for (int k = 1; k < length; ++k) code = code << 6 | (bytes[i + k] & 0x3F);
      Put(code);
      i += length;
    }
  }
}

void VtScreen::Put(char32_t character) {
  if (pending_wrap_) Fail("a character written past the last column relies on auto-wrap");
  Cell& cell = cells_[row_ * columns_ + column_];
  cell.character = character;
  cell.fg = fg_;
  cell.bg = bg_;
  // On the last column the cursor stays put and the wrap is only marked pending, so the next Put
  // writes into this same cell.
  if (column_ == columns_ - 1) {
    pending_wrap_ = true;
  } else {
    ++column_;
  }
}

void VtScreen::ControlSequence(const std::string& parameters, char final_byte) {
  if (parameters == "?2026" && (final_byte == 'h' || final_byte == 'l')) {
    (final_byte == 'h' ? sync_begins_ : sync_ends_)++;
    return;
  }
  std::vector<int> numbers;
  std::istringstream in(parameters);
  for (std::string part; std::getline(in, part, ';');) {
    if (part.find_first_not_of("0123456789") != std::string::npos) {
      Fail("parameters \"" + parameters + "\"");
      return;
    }
    numbers.push_back(part.empty() ? 0 : std::stoi(part));
  }
  // getline yields no empty part after a trailing ';', so it is added here: "5;" gives {5, 0},
  // while "" gives no numbers and n becomes 1.
  if (!parameters.empty() && parameters.back() == ';') numbers.push_back(0);
  const int n = numbers.empty() || numbers[0] == 0 ? 1 : numbers[0];
  // Every move clears the pending wrap; only 'm' restores it, since a colour change leaves the
  // cursor where it was.
  const bool was_pending = pending_wrap_;
  pending_wrap_ = false;
  int row = row_, column = column_;
  switch (final_byte) {
    case 'm':
      pending_wrap_ = was_pending;
      Select(numbers);
      return;
    case 'H':
      row = n - 1;
      // Positions are 1-based, with 0 or a missing value meaning 1: "5;10H" puts the cursor at row
      // 4, column 9, and "H" puts it at 0, 0.
      column = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] - 1 : 0;
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'G':
      // Relative moves after the last column differ between terminals.
      if (was_pending && final_byte != 'G') Fail("a relative move from past the last column");
      if (final_byte == 'A') row -= n;
      if (final_byte == 'B') row += n;
      if (final_byte == 'C') column += n;
      if (final_byte == 'D') column -= n;
      if (final_byte == 'G') column = n - 1;
      break;
    default:
      Fail(std::string("sequence ending in ") + final_byte);
      return;
  }
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
    Fail("a move off the screen");
    return;
  }
  row_ = row;
  column_ = column;
}

void VtScreen::Select(const std::vector<int>& p) {
  if (p.empty()) {
    fg_ = bg_ = kDefault;
    return;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      fg_ = bg_ = kDefault;
    } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
      // 38;5;n stores kIndexed | n; 38;2;r;g;b packs the values as 0xRRGGBB, so 38;2;255;0;16
      // gives kDirect | 0xFF0010.
      std::int64_t& target = v == 38 ? fg_ : bg_;
      if (p[i + 1] == 5 && i + 2 < p.size()) {
        target = kIndexed | p[i + 2];
        i += 2;
      } else if (p[i + 1] == 2 && i + 4 < p.size()) {
        target = kDirect | (p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]);
        i += 4;
      } else {
        Fail("a broken extended colour");
        return;
      }
    } else if (v >= 30 && v <= 37) {
      fg_ = kBasic | (v - 30);
    } else if (v >= 90 && v <= 97) {
      fg_ = kBasic | (v - 90 + 8);
    } else if (v >= 40 && v <= 47) {
      bg_ = kBasic | (v - 40);
    } else if (v >= 100 && v <= 107) {
      bg_ = kBasic | (v - 100 + 8);
    } else if (v == 39) {
      fg_ = kDefault;
    } else if (v == 49) {
      bg_ = kDefault;
    } else {
      // Parameters before an unknown one are already applied; those after it are dropped.
      Fail("SGR " + std::to_string(v));
      return;
    }
  }
}
