// Coloured text: strings written one character per cell, with optional inline colour codes
// ("@25@" sets the foreground, "@@" returns to the default) and line breaks (character 255).
#include <algorithm>
#include <cstring>

#include "engine/grid/tilemap.h"

namespace {

constexpr char16_t kCodeMark = u'@';
constexpr char16_t kLineBreak = 255;
constexpr uint8_t kKeep = 255;

// The end of the run of characters from `from` that are written as they are: up to the next
// code mark or line break that is turned on.
size_t PlainRunEnd(const String& text, size_t from, bool colorcodes, bool newlines) {
  size_t end = from;
  while (end < text.size() && !(text[end] == kCodeMark && colorcodes) &&
         !(text[end] == kLineBreak && newlines))
    ++end;
  return end;
}

// Glyph n pictures character code n mod 256; 255 keeps the glyph unless force.
void WriteGlyphs(uint8_t* to, const char16_t* from, size_t count, int force) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t glyph = static_cast<uint8_t>(from[i] & 0xFF);
    to[i] = glyph == kKeep && !force ? to[i] : glyph;
  }
}

}  // namespace

int tilemap::InsertString(int x, int y, const String& text, uint8_t fg, uint8_t bg, int colorcodes,
                          int force, int newlines) {
  int64_t column = x, row = y;
  uint8_t color = fg;
  bool inCode = false;
  // The code text is only emptied when a character is written, so "@1@@2@X" reads as 12.
  // Its number is needed only at the next written character, so it is read then, once.
  String code;
  bool codeChanged = false;

  size_t at = 0;
  while (at < text.size()) {
    const char16_t c = text[at];
    if (c == kCodeMark && colorcodes) {
      inCode = !inCode;
      if (inCode) color = fg, codeChanged = false;
      ++at;
    } else if (c == kLineBreak && newlines) {
      column = x;
      ++row;
      ++at;
    } else if (inCode) {
      code += c;
      codeChanged = true;
      ++at;
    } else {
      // A run of written characters: they share one colour, and writing them a row span at a
      // time stops at the same cell as writing them one by one.
      if (codeChanged) color = static_cast<uint8_t>(StringToInt(code) & 0xFF);
      code.clear();
      codeChanged = false;
      const size_t end = PlainRunEnd(text, at, colorcodes, newlines);
      if (!Inside(column, row)) return 0;
      const size_t written = std::min<size_t>(end - at, static_cast<size_t>(tmapw - column));
      const size_t cell = CellIndex(column, row);
      const size_t plane = PlaneSize();
      WriteGlyphs(tmap.data() + cell, text.data() + at, written, force);
      if (color != kKeep || force) std::memset(tmap.data() + plane + cell, color, written);
      if (bg != kKeep || force) std::memset(tmap.data() + 2 * plane + cell, bg, written);
      if (written < end - at) return 0;  // the next character's cell is outside the grid
      column += static_cast<int64_t>(written);
      at = end;
    }
  }
  return 0;
}
