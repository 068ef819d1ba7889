/*
 * Creates grids and writes, fills and reads cells in the three planes of tmap. Each cell access
 * goes through PlaneSize, which gives 0 when tmapw and tmaph no longer agree with tmap's size.
 * Writes then skip and reads leave their out-parameters alone. Rectangle writes first clip with
 * ClipSpan and then work on 64-bit coordinates. Each component is written when it is not 255 or
 * force is set.
 */
#include "engine/grid/tilemap.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/process/Fatal.h"

namespace {

constexpr uint8_t kKeep = 255;

String SizeText(int w, int h) {
  return IntToString(w) + u" x " + IntToString(h);
}

// Clips the span [from, from + length) to [0, limit).
void ClipSpan(int64_t from, int64_t length, int64_t limit, int64_t& begin, int64_t& end) {
  begin = std::max<int64_t>(from, 0);
  // The end may fall at or before the begin, giving an empty loop: from -3, length 5, limit 10
  // gives [0, 2).
  end = std::min<int64_t>(from + length, limit);
}

}  // namespace

std::shared_ptr<tilemap> tilemap::Create(int w, int h) {
  // One negative size empties both.
  if (w < 0 || h < 0) w = h = 0;
  const int64_t cells = static_cast<int64_t>(w) * h;  // at most 2^62: no overflow
  // Keeps 3 * cells within the int32 range: at most 715827882 cells.
  if (cells > std::numeric_limits<int32_t>::max() / 3)
    Fatal(u"Cannot create a cell grid of " + SizeText(w, h) + u" cells: it is too large");
  auto map = std::make_shared<tilemap>();
  try {
    map->tmap.assign(3 * static_cast<size_t>(cells), 0);
  } catch (const std::bad_alloc&) {
    Fatal(u"Cannot create a cell grid of " + SizeText(w, h) + u" cells: out of memory");
  }
  // The size fields are set only after the allocation succeeded.
  map->tmapw = w;
  map->tmaph = h;
  return map;
}

size_t tilemap::PlaneSize() const {
  if (tmapw < 0 || tmaph < 0) return 0;
  const size_t plane = static_cast<size_t>(tmapw) * static_cast<size_t>(tmaph);
  // For tmapw 4 and tmaph 3, tmap must hold at least 36 bytes, or every access is refused.
  return 3 * plane <= tmap.size() ? plane : 0;
}

bool tilemap::Inside(int64_t x, int64_t y) const {
  return x >= 0 && y >= 0 && x < tmapw && y < tmaph && PlaneSize() != 0;
}

size_t tilemap::CellIndex(int64_t x, int64_t y) const {
  // Valid only after Inside; 64-bit arithmetic keeps y * tmapw from overflowing.
  return static_cast<size_t>(x + y * static_cast<int64_t>(tmapw));
}

int tilemap::SetTile(int x, int y, uint8_t ch, uint8_t fg, uint8_t bg, int force) {
  return SetTileAt(x, y, ch, fg, bg, force);
}

int tilemap::SetTileAt(int64_t x, int64_t y, uint8_t ch, uint8_t fg, uint8_t bg, int force) {
  if (!Inside(x, y)) return 0;
  const size_t at = CellIndex(x, y);
  const size_t plane = PlaneSize();
  if (ch != kKeep || force) tmap[at] = ch;
  if (fg != kKeep || force) tmap[at + plane] = fg;
  if (bg != kKeep || force) tmap[at + 2 * plane] = bg;
  return 1;
}

// Only the part of the rectangle inside the grid is visited: every cell gets the same values,
// so skipping the cells outside changes nothing and keeps huge rectangles cheap.
int tilemap::SetTiles(int x, int y, int w, int h, uint8_t ch, uint8_t fg, uint8_t bg, int force) {
  int64_t x0, x1, y0, y1;
  // SetTileAt still checks each cell; the clip only keeps huge rectangles cheap.
  ClipSpan(x, w, tmapw, x0, x1);
  ClipSpan(y, h, tmaph, y0, y1);
  for (int64_t i = x0; i < x1; ++i)
    for (int64_t j = y0; j < y1; ++j) SetTileAt(i, j, ch, fg, bg, force);
  return 0;
}

int tilemap::SetColors(int x, int y, int w, int h, uint8_t fg, uint8_t bg, int force) {
  if (fg == kKeep && bg == kKeep && !force) return 0;
  int64_t x0, x1, y0, y1;
  ClipSpan(x, w, tmapw, x0, x1);
  ClipSpan(y, h, tmaph, y0, y1);
  const size_t plane = PlaneSize();
  // The clip alone does not check tmap's size; a plane of 0 means the fields disagree with it, so
  // nothing is written.
  if (plane == 0) return 0;
  for (int64_t i = x0; i < x1; ++i) {
    for (int64_t j = y0; j < y1; ++j) {
      const size_t at = CellIndex(i, j);
      if (fg != kKeep || force) tmap[at + plane] = fg;
      if (bg != kKeep || force) tmap[at + 2 * plane] = bg;
    }
  }
  return 0;
}

void tilemap::FillPlane(int plane, int value) {
  const size_t size = PlaneSize();
  const auto first = tmap.begin() + static_cast<std::ptrdiff_t>(plane * size);
  std::fill_n(first, size, static_cast<uint8_t>(value & 0xFF));
}

int tilemap::Fill(int ch, int fg, int bg, int force) {
  // Returns 0 without touching any plane when every component keeps.
  if (ch == kKeep && fg == kKeep && bg == kKeep && !force) return 0;
  if (ch != kKeep || force) FillPlane(0, ch);
  if (fg != kKeep || force) FillPlane(1, fg);
  if (bg != kKeep || force) FillPlane(2, bg);
  return 1;
}

int tilemap::FillColor(int fg, int bg, int force) {
  if (fg == kKeep && bg == kKeep && !force) return 0;
  if (fg != kKeep || force) FillPlane(1, fg);
  if (bg != kKeep || force) FillPlane(2, bg);
  return 1;
}

int tilemap::GrabTile(int x, int y, uint8_t& ch, uint8_t& fg, uint8_t& bg) const {
  if (!Inside(x, y)) return 0;
  const size_t at = CellIndex(x, y);
  const size_t plane = PlaneSize();
  ch = tmap[at];
  fg = tmap[at + plane];
  bg = tmap[at + 2 * plane];
  // Returns 0 whether or not the cell was read.
  return 0;
}

int tilemap::GrabTileInt(int x, int y, int& ch, int& fg, int& bg) const {
  uint8_t c, f, b;
  // The check comes before GrabTile, so the outputs are never given unset values.
  if (!Inside(x, y)) return 0;
  GrabTile(x, y, c, f, b);
  ch = c;
  fg = f;
  bg = b;
  return 0;
}

int tilemap::InsertCharTable(int x, int y) {
  for (int n = 0; n < 256; ++n)
    SetTileAt(int64_t{x} + n % 16, int64_t{y} + n / 16, static_cast<uint8_t>(n), kKeep, kKeep, 0);
  return 0;
}

int tilemap::InsertColorTable(int x, int y) {
  for (int n = 0; n < 256; ++n)
    SetTileAt(int64_t{x} + n % 16, int64_t{y} + n / 16, 0, kKeep, static_cast<uint8_t>(n), 0);
  return 0;
}
