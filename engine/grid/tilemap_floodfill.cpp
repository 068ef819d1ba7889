// Flood fill: paints the region connected to a seed cell whose cells look like the seed.
//
// The fill considers cells breadth first from the seed, and a considered cell matches when it
// equals the seed's values at that moment (see FloodFill in tilemap.h). With paintall 0 only
// matching cells are painted, and each is marked as it is painted, so no cell is ever looked at
// again after it was painted: which cells match never changes during the fill, even when the
// fill paints into this grid. The painted cells are then exactly the matching cells connected
// to the matching neighbours of the seed, each painted and counted once, whatever the order, and
// a scan-line fill over whole row spans finds them, comparing cells with the seed only as it
// reaches them (OpenCells). With paintall 1 the ring around the region
// is painted and counted every time it is met, and painting it can make it match, so that case
// follows the breadth-first order step by step.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/grid/OpenCells.h"
#include "engine/grid/tilemap.h"
#include "engine/grid/vector.h"

namespace {

// Writes the fill's values into cells of the destination grid by SetTile's rules: cells outside
// it are skipped, a component of 255 is kept unless force. A whole row span at a time.
class Painter {
 public:
  Painter(tilemap* dst, size_t plane, uint8_t ch, uint8_t fg, uint8_t bg, int force)
      : dst_(plane ? dst : nullptr), plane_(plane), values_{ch, fg, bg} {
    for (int k = 0; k < 3; ++k) writes_[k] = values_[k] != 255 || force;
  }

  // Cells [x0, x1) of row y.
  void Span(int64_t y, int64_t x0, int64_t x1) const {
    if (!dst_ || y < 0 || y >= dst_->tmaph) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, dst_->tmapw);
    if (x0 >= x1) return;
    const size_t at = static_cast<size_t>(y * dst_->tmapw + x0);
    for (int k = 0; k < 3; ++k)
      if (writes_[k])
        std::memset(dst_->tmap.data() + k * plane_ + at, values_[k], static_cast<size_t>(x1 - x0));
  }

  void Cell(int64_t x, int64_t y) const { Span(y, x, x + 1); }

 private:
  tilemap* dst_;
  size_t plane_;
  uint8_t values_[3];
  bool writes_[3];
};

struct Offset {
  int dx, dy;
};

// The neighbours a cell considers, in the fill's order (dx outer, dy inner, from -1 to 1):
// diagonal 0 the four edge neighbours, 1 or more all eight, negative none.
std::vector<Offset> NeighbourOffsets(int diagonal) {
  std::vector<Offset> offsets;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const int steps = std::abs(dx) + std::abs(dy);
      if (steps > 0 && steps - 1 <= diagonal) offsets.push_back({dx, dy});
    }
  return offsets;
}

// The scan-line fill for paintall 0. Each task scans part of a row for open cells; every open
// span it meets is taken whole (painted, visited, counted) and queues the scans of the rows
// next to it. A span's scan back into the row it was reached from leaves out its parent span
// and the closed cell at either end of it, so a uniform region is read about once.
class SpanFill {
 public:
  SpanFill(OpenCells& open, int64_t w, int64_t h, bool diagonal, const Painter& paint)
      : open_(open), w_(w), h_(h), reach_(diagonal ? 1 : 0), paint_(paint) {}

  // Fills from each start cell in turn; returns the number of cells painted.
  int64_t Run(const std::vector<std::pair<int64_t, int64_t>>& starts) {
    for (const auto& [x, y] : starts) {
      pending_.push_back({y, x, x + 1, 0, 0, 0});
      while (!pending_.empty()) {
        const Scan scan = pending_.back();
        pending_.pop_back();
        Take(scan);
      }
    }
    return count_;
  }

 private:
  // Cells [from, to) of row y, reached from the span [parentLeft, parentRight) of row y - dy;
  // dy 0 for a start cell, which has no parent.
  struct Scan {
    int64_t y, from, to;
    int dy;
    int64_t parentLeft, parentRight;
  };

  void Take(const Scan& scan) {
    const int64_t y = scan.y;
    for (int64_t x = open_.NextOpen(y, scan.from, scan.to); x < scan.to;
         x = open_.NextOpen(y, x, scan.to)) {
      // Left of the first cell of the scan the span may go on; elsewhere x - 1 is closed.
      const int64_t left = x == scan.from ? open_.SpanBegin(y, x) : x;
      const int64_t right = open_.SpanEnd(y, x + 1, w_);
      paint_.Span(y, left, right);
      open_.Visit(y, left, right);
      count_ += right - left;
      QueueNeighbours(scan, left, right);
      x = right;
    }
  }

  // Queues the rows above and below the span [left, right) of row scan.y, reaching one cell
  // further to each side when corners connect.
  void QueueNeighbours(const Scan& scan, int64_t left, int64_t right) {
    const int64_t from = std::max<int64_t>(left - reach_, 0);
    const int64_t to = std::min<int64_t>(right + reach_, w_);
    if (scan.dy == 0) {
      Queue({scan.y - 1, from, to, -1, left, right});
      Queue({scan.y + 1, from, to, 1, left, right});
      return;
    }
    Queue({scan.y + scan.dy, from, to, scan.dy, left, right});
    const int64_t back = scan.y - scan.dy;
    Queue({back, from, std::min(to, scan.parentLeft - 1), -scan.dy, left, right});
    Queue({back, std::max(from, scan.parentRight + 1), to, -scan.dy, left, right});
  }

  void Queue(const Scan& scan) {
    if (scan.y >= 0 && scan.y < h_ && scan.from < scan.to) pending_.push_back(scan);
  }

  OpenCells& open_;
  int64_t w_, h_;
  int64_t reach_;
  const Painter& paint_;
  std::vector<Scan> pending_;
  int64_t count_ = 0;
};

// Whether painting a cell of this grid that matched the seed leaves it matching no more: some
// compared component is written with a value other than the seed's.
bool PaintingCloses(const uint8_t seed[3], const uint8_t values[3], int force, int match) {
  for (int k = 0; k < 3; ++k)
    if ((match >> k & 1) && (values[k] != 255 || force) && values[k] != seed[k]) return true;
  return false;
}

}  // namespace

int tilemap::FloodFill(const std::shared_ptr<tilemap>& dst, int x, int y, uint8_t ch, uint8_t fg,
                       uint8_t bg, int diagonal, int paintall, int force) {
  if (!paintall) return FloodFillMatching(dst, x, y, ch, fg, bg, diagonal, 7, force);
  uint8_t seed[3] = {0, 0, 0};  // a seed outside the grid matches 0, 0, 0
  GrabTile(x, y, seed[0], seed[1], seed[2]);
  const size_t plane = PlaneSize();
  if (plane == 0) return 0;  // no cell is inside: nothing is considered
  const Painter paint(dst.get(), dst ? dst->PlaneSize() : 0, ch, fg, bg, force);
  const std::vector<Offset> offsets = NeighbourOffsets(diagonal);
  auto matches = [&](size_t at) {
    return tmap[at] == seed[0] && tmap[at + plane] == seed[1] && tmap[at + 2 * plane] == seed[2];
  };

  // paintall 1: breadth first, step by step. The seed is not marked: it is painted only when a
  // matching neighbour reaches it again.
  std::vector<uint8_t> marked(plane, 0);
  std::vector<vector> queue{vector{x, y}};
  int64_t count = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    const vector p = queue[head];
    for (const Offset& o : offsets) {
      const int64_t nx = int64_t{p.x} + o.dx, ny = int64_t{p.y} + o.dy;
      if (!Inside(nx, ny)) continue;
      const size_t at = CellIndex(nx, ny);
      if (marked[at]) continue;
      const bool match = matches(at);  // read before the cell is painted below
      paint.Cell(nx, ny);
      ++count;
      if (match) {
        queue.push_back(vector{static_cast<int32_t>(nx), static_cast<int32_t>(ny)});
        marked[at] = 1;
      }
    }
  }
  return static_cast<int>(count);
}

int tilemap::FloodFillMatching(const std::shared_ptr<tilemap>& dst, int x, int y, uint8_t ch,
                               uint8_t fg, uint8_t bg, int diagonal, int match, int force) {
  uint8_t seed[3] = {0, 0, 0};  // a seed outside the grid matches 0, 0, 0
  GrabTile(x, y, seed[0], seed[1], seed[2]);
  if (PlaneSize() == 0) return 0;  // no cell is inside: nothing is considered
  const Painter paint(dst.get(), dst ? dst->PlaneSize() : 0, ch, fg, bg, force);
  std::vector<std::pair<int64_t, int64_t>> starts;
  for (const Offset& o : NeighbourOffsets(diagonal)) {
    const int64_t nx = int64_t{x} + o.dx, ny = int64_t{y} + o.dy;
    if (Inside(nx, ny)) starts.push_back({nx, ny});
  }
  if (starts.empty()) return 0;
  const uint8_t values[3] = {ch, fg, bg};
  const bool closesItself = dst.get() == this && PaintingCloses(seed, values, force, match);
  OpenCells open(tmap.data(), tmapw, tmaph, seed, !closesItself, match);
  return static_cast<int>(SpanFill(open, tmapw, tmaph, diagonal > 0, paint).Run(starts));
}
