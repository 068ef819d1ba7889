// Coloured text: strings written one character per cell, with optional inline colour codes
// ("@25@" sets the foreground, "@@" returns to the default) and line breaks (character 255).
//
// The text is taken a run at a time (TextRun.h): a run of written characters, or of code text,
// ends at the next code mark or line break that is turned on.
#include <algorithm>

#include "engine/grid/TextRun.h"
#include "engine/grid/tilemap.h"

namespace {

// The text of a colour code, gathered from the code runs since the last written character.
// A single run, the usual case, is only pointed at in the text; joined runs are copied.
class CodeText {
 public:
  void Append(const char16_t* from, size_t length) {
    if (length == 0) return;
    if (length_ == 0 && joined_.empty()) {
      view_ = from, length_ = length;
      return;
    }
    if (joined_.empty()) joined_.assign(view_, length_);
    joined_.append(from, length);
  }

  void Clear() { length_ = 0, joined_.clear(); }

  // The colour it names: its number (as StringToInt reads it) mod 256. Plain decimal digits are
  // read here with the same wrapping arithmetic; anything else goes through StringToInt.
  uint8_t Color() const {
    const char16_t* text = joined_.empty() ? view_ : joined_.data();
    const size_t length = joined_.empty() ? length_ : joined_.size();
    uint32_t value = 0;
    for (size_t i = 0; i < length; ++i) {
      if (text[i] < u'0' || text[i] > u'9')
        return static_cast<uint8_t>(StringToInt(String(text, length)) & 0xFF);
      value = value * 10 + (text[i] - u'0');
    }
    return static_cast<uint8_t>(value & 0xFF);
  }

 private:
  const char16_t* view_ = nullptr;
  size_t length_ = 0;
  String joined_;
};

}  // namespace

int tilemap::InsertString(int x, int y, const String& text, uint8_t fg, uint8_t bg, int colorcodes,
                          int force, int newlines) {
  const RunEnds ends{colorcodes != 0, newlines != 0};
  const size_t plane = PlaneSize();
  const TextRunWriter writer(ends, plane, bg, force);
  int64_t column = x, row = y;
  uint8_t color = fg;
  bool inCode = false;
  // The code text is only emptied when a character is written, so "@1@@2@X" reads as 12.
  // Its number is needed only at the next written character, so it is read then, once.
  CodeText code;
  bool codeChanged = false;

  size_t at = 0;
  while (at < text.size()) {
    const char16_t c = text[at];
    if (c == RunEnds::kCodeMark && colorcodes) {
      inCode = !inCode;
      if (inCode) color = fg, codeChanged = false;
      ++at;
    } else if (c == RunEnds::kLineBreak && newlines) {
      column = x;
      ++row;
      ++at;
    } else if (inCode) {
      const size_t length = ends.Length(text.data() + at, text.size() - at);
      code.Append(text.data() + at, length);
      codeChanged = true;
      at += length;
    } else {
      // A run of written characters: they share one colour, and writing them a row span at a
      // time stops at the same cell as writing them one by one.
      if (codeChanged) color = code.Color();
      code.Clear();
      codeChanged = false;
      if (plane == 0 || column < 0 || row < 0 || column >= tmapw || row >= tmaph) return 0;
      const size_t room = static_cast<size_t>(tmapw - column);
      const size_t limit = std::min(text.size() - at, room);
      uint8_t* cell = tmap.data() + static_cast<size_t>(row * tmapw + column);
      const size_t written = writer.Write(text.data() + at, limit, cell, color);
      at += written;
      column += static_cast<int64_t>(written);
      // A full row with a character still to write: its cell is outside the grid.
      if (written == room && at < text.size() && !ends.Ends(text[at])) return 0;
    }
  }
  return 0;
}
