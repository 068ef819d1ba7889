/*
 * Draws a label in one of two ways. A title that fits and holds no character 255 goes out as one
 * row. Anything else is word-wrapped by walking the title one 1-based position at a time, building
 * the current row and the current word, and writing each finished row at the next row below `ay`
 * through LiteralInsertString. Rows whose position falls outside the int range are skipped.
 */
#include "tests/support/LiteralLabel.h"

#include "tests/support/LiteralGrid.h"

namespace {

constexpr char16_t kLineBreak = 255;

int64_t Length(const String& s) {
  return static_cast<int64_t>(s.size());
}

}  // namespace

void LiteralDrawLabel(tilemap& grid, const String& title, int64_t ax, int64_t ay, int w, int h,
                      uint8_t fg, uint8_t bg) {
  auto write = [&](int64_t row, const String& text) {
    const int64_t y = ay + row;
    // A row whose position leaves the int range lies outside every grid.
    if (ax < INT32_MIN || ax > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
    LiteralInsertString(grid, static_cast<int>(ax), static_cast<int>(y), text, fg, bg, 0, 0, 1);
  };
  if (title.empty()) return;
  if (Length(title) <= w && title.find(kLineBreak) == String::npos) return write(0, title);
  // The do-while tests r < h only after the first character, so h = 0 can still write one row;
  // only a negative h returns here.
  if (h < 0) return;

  // The appended space closes the last real word. At the final "h" the step writes the pending
  // row, and the "h" itself is left in a row that is never written.
  const String t = title + u" h";
  const int64_t n = Length(t);
  int64_t p = 1, r = 0;
  String line, word;  // the row being filled (L) and the word being read (W)
  do {
    const char16_t c = t[p - 1];
    bool again = false;
    if (c != u' ' && c != kLineBreak && p < n) {
      word += c;
    } else if (Length(word) > w) {
      if (!line.empty()) line += u' ';
      const int64_t k = w - Length(line) - 1;
      const String head = k > 0 ? word.substr(0, static_cast<size_t>(k)) : String();
      const String row = line + head + u"-";
      write(r++, w > 0 ? row.substr(0, static_cast<size_t>(w)) : String());
      line.clear();
      word.erase(0, head.size());
      again = true;
    } else {
      // The row is written once the row, a space and the word reach the width, at the end, or at a
      // line break.
      if (Length(line) + Length(word) + 1 >= w || p == n || c == kLineBreak) {
        if (c == kLineBreak) line += u' ' + word;
        write(r++, line);
        line.clear();
      }
      if (p == n || c == kLineBreak) {
        if (c != kLineBreak) word += c;
        if (!line.empty()) line += u' ';
        if (p == n && Length(line) + Length(word) <= w) {
          line += word;
        } else if (p == n) {
          write(r++, line);
          line = word;
        }
        word.clear();
      }
      if (!line.empty()) line += u' ';
      line += word;
      word.clear();
    }
    if (!again) ++p;
  } while (r < h && p <= n);
}
