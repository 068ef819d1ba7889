/*
 * Reads each cell's glyph through GrabTileInt, row by row, and keeps only its low byte as a char.
 */
#include "tests/support/GridText.h"

#include "engine/grid/tilemap.h"

std::string GridText(const tilemap& map, char zero) {
  std::string out;
  for (int y = 0; y < map.tmaph; ++y) {
    if (y) out += '|';
    for (int x = 0; x < map.tmapw; ++x) {
      int ch = 0, fg = 0, bg = 0;
      map.GrabTileInt(x, y, ch, fg, bg);
      out += ch ? static_cast<char>(ch) : zero;
    }
  }
  return out;
}
