/*
 * Four slow references, each following its rule one cell or one byte at a time. String insertion,
 * flood fill and rectangle copy touch grids only through SetTile and GrabTile, and the checksum
 * folds a byte vector. They share no state.
 */
#include "tests/support/LiteralGrid.h"

#include <cstdlib>
#include <deque>
#include <utility>

#include "engine/grid/tilemap.h"

void LiteralInsertString(tilemap& map, int x, int y, const String& text, uint8_t fg, uint8_t bg,
                         int colorcodes, int force, int newlines) {
  // Wide positions: a text may hold more line breaks than rows remain below INT_MAX.
  int64_t column = x, row = y;
  uint8_t color = fg;
  bool inCode = false;
  String code;
  for (char16_t c : text) {
    if (c == u'@' && colorcodes) {
      inCode = !inCode;
      // Each opening "@" resets the colour to `fg`. The code text itself is cleared only when a
      // character is printed, so "@1@@2@x" writes "x" in the colour of code "12".
      if (inCode) color = fg;
    } else if (c == char16_t{255} && newlines) {
      // A line break writes nothing; it only moves to column x of the next row.
      column = x, ++row;
    } else if (inCode) {
      code += c;
      color = static_cast<uint8_t>(StringToInt(code) & 0xFF);
    } else {
      code.clear();
      if (column > INT32_MAX || row > INT32_MAX) return;
      const int cx = static_cast<int>(column), cy = static_cast<int>(row);
      // The first refused write ends the string, so nothing after a cell outside the grid is
      // written.
      if (!map.SetTile(cx, cy, static_cast<uint8_t>(c & 0xFF), color, bg, force)) return;
      ++column;
    }
  }
}

int LiteralFill(tilemap& src, tilemap& dst, int x, int y, uint8_t ch, uint8_t fg, uint8_t bg,
                int diagonal, int paintall, int force, int match) {
  uint8_t s0 = 0, s1 = 0, s2 = 0;
  // The seed's components are read once, before any painting, and every cell is compared with
  // these values.
  src.GrabTile(x, y, s0, s1, s2);
  std::vector<bool> marked(static_cast<size_t>(src.tmapw) * src.tmaph);
  // 64-bit coordinates keep px + dx from overflowing at the int edges, and the bounds test runs
  // before the narrowing cast.
  std::deque<std::pair<int64_t, int64_t>> queue{{x, y}};
  int count = 0;
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int64_t nx = px + dx, ny = py + dy;
        const int steps = std::abs(dx) + std::abs(dy);
        if (nx < 0 || ny < 0 || nx >= src.tmapw || ny >= src.tmaph) continue;
        const size_t at = static_cast<size_t>(nx + ny * src.tmapw);
        // The start cell is not marked, so it is painted only when reached again as a neighbour.
        // With diagonal 0 a corner neighbour has steps 2, and since 2 - 1 > 0 it is skipped.
        if (steps == 0 || steps - 1 > diagonal || marked[at]) continue;
        const int cx = static_cast<int>(nx), cy = static_cast<int>(ny);
        uint8_t c = 0, f = 0, b = 0;
        src.GrabTile(cx, cy, c, f, b);
        const bool matches =
            (!(match & 1) || c == s0) && (!(match & 2) || f == s1) && (!(match & 4) || b == s2);
        // With paintall, every unmarked neighbour looked at is painted and counted, matching or
        // not, and it may be counted again from another cell. The matching branch then adds 1 - 1
        // = 0, so matches are not counted twice.
        if (paintall) dst.SetTile(cx, cy, ch, fg, bg, force), ++count;
        if (matches) {
          queue.push_back({nx, ny});
          dst.SetTile(cx, cy, ch, fg, bg, force);
          marked[at] = true;
          count += 1 - paintall;
        }
      }
  }
  return count;
}

void LiteralCopyRect(const std::shared_ptr<tilemap>& src, int sx, int sy, int w, int h,
                     const std::shared_ptr<tilemap>& dst, int dx, int dy, int force) {
  // Distances in 64 bits: far-apart corners must not overflow the test itself.
  const int64_t ax = sx, ay = sy, bx = dx, by = dy;
  // The rectangles are apart when the gap on either axis exceeds the width or height. With sx = 0
  // and w = 4, dx = 5 is apart but dx = 4 is not.
  const bool apart = (bx > ax && bx - ax > w) || (ax > bx && ax - bx > w) ||
                     (by > ay && by - ay > h) || (ay > by && ay - by > h);
  // Overlapping or touching copies within one grid go through a w x h temporary, so no cell is
  // read after it has been overwritten.
  if (src == dst && !apart) {
    auto temp = tilemap::Create(w, h);
    LiteralCopyRect(src, sx, sy, w, h, temp, 0, 0, force);
    LiteralCopyRect(temp, 0, 0, w, h, dst, dx, dy, force);
    return;
  }
  // These persist across cells, so a source cell outside the int range writes the values read
  // last.
  uint8_t ch = 0, fg = 0, bg = 0;
  for (int64_t i = 0; i < w; ++i)
    for (int64_t j = 0; j < h; ++j) {
      // A cell whose coordinate leaves the 32-bit range is outside both grids.
      const int64_t rx = ax + i, ry = ay + j, wx = bx + i, wy = by + j;
      if (rx >= INT32_MIN && rx <= INT32_MAX && ry >= INT32_MIN && ry <= INT32_MAX)
        src->GrabTile(static_cast<int>(rx), static_cast<int>(ry), ch, fg, bg);
      if (wx >= INT32_MIN && wx <= INT32_MAX && wy >= INT32_MIN && wy <= INT32_MAX)
        dst->SetTile(static_cast<int>(wx), static_cast<int>(wy), ch, fg, bg, force);
    }
}

int32_t LiteralChecksum(const std::vector<uint8_t>& bytes) {
  // For the single byte 1: a = (0 + 1) % 65535 * 2 = 2, b = -(1048576 - 1) = -1048575, and the
  // result is 2 + 1048575 = 1048577.
  uint32_t a = 0, b = 1048576;
  for (uint8_t t : bytes) {
    a = (a + t) % 65535 * 2;
    const auto diff = static_cast<int32_t>(b - t);  // wraps around in 32 bits
    const uint32_t magnitude = diff < 0 ? 0u - static_cast<uint32_t>(diff) : uint32_t(diff);
    b = 0u - magnitude;  // |INT32_MIN| stays INT32_MIN
  }
  return static_cast<int32_t>(a - b);
}
