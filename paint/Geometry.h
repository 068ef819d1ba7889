// Geometry: cells and rectangles of cells on the canvas.
#pragma once

#include <algorithm>

struct Cell {
  int x = 0, y = 0;
  bool operator==(const Cell&) const = default;
};

// w x h cells from (x, y); empty when w or h is 0.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(Cell c) const { return c.x >= x && c.y >= y && c.x < x + w && c.y < y + h; }
  bool operator==(const Rect&) const = default;
};

// The rectangle with corners a and b, both included, whichever way round they are.
inline Rect Spanning(Cell a, Cell b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0 + 1, std::max(a.y, b.y) - y0 + 1};
}
