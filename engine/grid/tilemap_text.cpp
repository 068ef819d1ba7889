// Coloured text: strings written one character per cell, with optional inline colour codes
// ("@25@" sets the foreground, "@@" returns to the default) and line breaks (character 255).
#include "engine/grid/tilemap.h"

namespace {

constexpr char16_t kCodeMark = u'@';
constexpr char16_t kLineBreak = 255;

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

  for (const char16_t c : text) {
    if (c == kCodeMark && colorcodes) {
      inCode = !inCode;
      if (inCode) color = fg, codeChanged = false;
    } else if (c == kLineBreak && newlines) {
      column = x;
      ++row;
    } else if (inCode) {
      code += c;
      codeChanged = true;
    } else {
      if (codeChanged) color = static_cast<uint8_t>(StringToInt(code) & 0xFF);
      code.clear();
      codeChanged = false;
      if (!SetTileAt(column, row, static_cast<uint8_t>(c & 0xFF), color, bg, force)) return 0;
      ++column;
    }
  }
  return 0;
}
