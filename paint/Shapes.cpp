#include "Shapes.h"

#include <cstdlib>

std::vector<Cell> LineCells(Cell a, Cell b) {
  std::vector<Cell> cells;
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int error = dx + dy;
  for (Cell c = a;;) {
    cells.push_back(c);
    if (c == b) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, c.x += sx;
    if (twice <= dx) error += dx, c.y += sy;
  }
  return cells;
}

std::vector<Cell> RectCells(Cell a, Cell b, bool filled) {
  const Rect r = Spanning(a, b);
  std::vector<Cell> cells;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const bool border = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
      if (filled || border) cells.push_back({x, y});
    }
  return cells;
}

namespace {

// Whether the centre of cell (x, y) lies inside the oval filling r. Doubled coordinates keep
// the test in whole numbers: the centre is at 2x + 1, the oval's middle at 2 r.x + r.w.
bool InsideOval(const Rect& r, int x, int y) {
  if (!r.Contains({x, y})) return false;
  const double dx = (2.0 * x + 1 - (2.0 * r.x + r.w)) / r.w;
  const double dy = (2.0 * y + 1 - (2.0 * r.y + r.h)) / r.h;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

std::vector<Cell> OvalCells(Cell a, Cell b, bool filled) {
  const Rect r = Spanning(a, b);
  std::vector<Cell> cells;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (!InsideOval(r, x, y)) continue;
      const bool edge = !InsideOval(r, x - 1, y) || !InsideOval(r, x + 1, y) ||
                        !InsideOval(r, x, y - 1) || !InsideOval(r, x, y + 1);
      if (filled || edge) cells.push_back({x, y});
    }
  return cells;
}
