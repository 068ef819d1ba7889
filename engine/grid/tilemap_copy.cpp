// Copies of whole grids and of rectangles between grids.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/grid/tilemap.h"

namespace {

// A half-open range [begin, end) of rectangle offsets.
struct Span {
  int64_t begin;
  int64_t end;
};

// The offsets k in [0, length) for which origin + k lies in [0, limit).
Span OffsetsInside(int64_t origin, int64_t length, int64_t limit) {
  return {std::max<int64_t>(0, -origin), std::min<int64_t>(length, limit - origin)};
}

// Calls visit(k) once for every k in a or b, in increasing order.
template <class Visit>
void ForEachInUnion(Span a, Span b, Visit visit) {
  if (a.begin > b.begin) std::swap(a, b);
  for (int64_t k = a.begin; k < a.end; ++k) visit(k);
  for (int64_t k = std::max(b.begin, a.end); k < b.end; ++k) visit(k);
}

bool Contains(Span s, int64_t k) {
  return k >= s.begin && k < s.end;
}

// Source rectangle A and destination B are apart only with a gap between them; rectangles that
// merely touch count as overlapping.
bool Overlap(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t w, int64_t h) {
  const bool apart = (bx > ax && bx - ax > w) || (ax > bx && ax - bx > w) ||
                     (by > ay && by - ay > h) || (ay > by && ay - by > h);
  return !apart;
}

// Walks the w x h copy rectangle in copy order (columns outer, rows inner), reading src cell
// (sx + i, sy + j) into values that carry over when the cell is outside src, and hands every
// offset inside the write window (cols x rows) to write(i, j, ch, fg, bg). Offsets where
// nothing can be read and nothing is written are skipped: they would change neither the carried
// values nor any cell, and skipping them keeps huge rectangles cheap.
template <class Write>
void WalkCopy(const tilemap& src, int64_t sx, int64_t sy, int64_t w, int64_t h, Span cols,
              Span rows, Write write) {
  const Span srcCols = OffsetsInside(sx, w, src.tmapw);
  const Span srcRows = OffsetsInside(sy, h, src.tmaph);
  uint8_t ch = 0, fg = 0, bg = 0;
  ForEachInUnion(srcCols, cols, [&](int64_t i) {
    ForEachInUnion(srcRows, rows, [&](int64_t j) {
      if (Contains(srcCols, i) && Contains(srcRows, j))
        src.GrabTile(static_cast<int>(sx + i), static_cast<int>(sy + j), ch, fg, bg);
      if (Contains(cols, i) && Contains(rows, j)) write(i, j, ch, fg, bg);
    });
  });
}

// A grid's three planes, addressed by cell.
template <class Byte>
struct Planes {
  Byte* cells;
  size_t plane;  // bytes per plane
  int64_t width;

  Byte* At(int k, int64_t x, int64_t y) const {
    return cells + k * plane + static_cast<size_t>(y * width + x);
  }
};

// Copies src (sx + i, sy + j) to dst (dx + i, dy + j) for every offset of the window cols x rows,
// a row of each plane at a time, keeping a destination byte where the source holds 255 unless
// force: SetTile's rule. The caller makes sure every source cell is inside src, so that nothing
// carries over from one cell to the next, and that the cells read and the cells written are
// distinct, so that the order of the copies cannot show.
void CopyWindow(Planes<const uint8_t> src, int64_t sx, int64_t sy, Planes<uint8_t> dst, int64_t dx,
                int64_t dy, Span cols, Span rows, int force) {
  if (cols.begin >= cols.end) return;
  const size_t length = static_cast<size_t>(cols.end - cols.begin);
  for (int k = 0; k < 3; ++k) {
    for (int64_t j = rows.begin; j < rows.end; ++j) {
      const uint8_t* from = src.At(k, sx + cols.begin, sy + j);
      uint8_t* to = dst.At(k, dx + cols.begin, dy + j);
      if (force) {
        std::memcpy(to, from, length);
      } else {
        for (size_t i = 0; i < length; ++i) to[i] = from[i] == 255 ? to[i] : from[i];
      }
    }
  }
}

bool Covers(Span outer, Span inner) {
  return inner.begin >= inner.end || (outer.begin <= inner.begin && inner.end <= outer.end);
}

}  // namespace

std::shared_ptr<tilemap> tilemap::Copy() const {
  auto copy = Create(tmapw, tmaph);
  std::copy_n(tmap.begin(), std::min(tmap.size(), copy->tmap.size()), copy->tmap.begin());
  copy->drawtime = drawtime;
  copy->transparentcolor = transparentcolor;
  for (const auto& p : tplist) copy->tplist.AddLast(std::make_shared<tparticle>(*p));
  return copy;
}

std::shared_ptr<tilemap> tilemap::Resized(int w, int h, uint8_t ch, uint8_t fg, uint8_t bg) const {
  auto resized = Create(w, h);
  resized->Fill(ch, fg, bg, 1);
  CopyCells(*this, 0, 0, std::min(tmapw, resized->tmapw), std::min(tmaph, resized->tmaph), *resized,
            0, 0, 1);
  resized->drawtime = drawtime;
  resized->transparentcolor = transparentcolor;
  return resized;
}

int tilemap::CopyRect(const std::shared_ptr<tilemap>& src, int sx, int sy, int w, int h,
                      const std::shared_ptr<tilemap>& dst, int dx, int dy, int force) {
  if (src && dst) CopyCells(*src, sx, sy, w, h, *dst, dx, dy, force);
  return 0;
}

int tilemap::InsertMapImage(const std::shared_ptr<tilemap>& src, int x, int y, int force) {
  if (src) CopyCells(*src, 0, 0, src->tmapw, src->tmaph, *this, x, y, force);
  return 0;
}

void tilemap::CopyCells(const tilemap& src, int sx, int sy, int w, int h, tilemap& dst, int dx,
                        int dy, int force) {
  if (w <= 0 || h <= 0) return;
  const Span cols = OffsetsInside(dx, w, dst.tmapw);
  const Span rows = OffsetsInside(dy, h, dst.tmaph);
  if (dst.PlaneSize() == 0 || cols.begin >= cols.end || rows.begin >= rows.end) return;
  const Planes<uint8_t> to{dst.tmap.data(), dst.PlaneSize(), dst.tmapw};
  const Planes<const uint8_t> from{src.tmap.data(), src.PlaneSize(), src.tmapw};
  // Whether every cell that is written reads a source cell inside src (nothing carries over).
  const bool readsInside = src.PlaneSize() != 0 && Covers(OffsetsInside(sx, w, src.tmapw), cols) &&
                           Covers(OffsetsInside(sy, h, src.tmaph), rows);

  if (&src != &dst || !Overlap(sx, sy, dx, dy, w, h)) {
    // Different grids, or rectangles apart within one: no cell written is read afterwards.
    if (readsInside) return CopyWindow(from, sx, sy, to, dx, dy, cols, rows, force);
    WalkCopy(src, sx, sy, w, h, cols, rows,
             [&](int64_t i, int64_t j, uint8_t c, uint8_t f, uint8_t b) {
               dst.SetTileAt(dx + i, dy + j, c, f, b, force);
             });
    return;
  }
  // Overlapping copy within one grid: through a temporary grid of zeros, so that no cell is
  // read after it was written. The temporary holds only the part that lands inside the grid.
  auto temp =
      Create(static_cast<int>(cols.end - cols.begin), static_cast<int>(rows.end - rows.begin));
  const Planes<uint8_t> tempPlanes{temp->tmap.data(), temp->PlaneSize(), temp->tmapw};
  if (readsInside) {
    CopyWindow(from, sx, sy, tempPlanes, -cols.begin, -rows.begin, cols, rows, force);
  } else {
    WalkCopy(src, sx, sy, w, h, cols, rows,
             [&](int64_t i, int64_t j, uint8_t c, uint8_t f, uint8_t b) {
               temp->SetTileAt(i - cols.begin, j - rows.begin, c, f, b, force);
             });
  }
  const Planes<const uint8_t> tempFrom{temp->tmap.data(), temp->PlaneSize(), temp->tmapw};
  CopyWindow(tempFrom, 0, 0, to, dx + cols.begin, dy + rows.begin, {0, temp->tmapw},
             {0, temp->tmaph}, force);
}
