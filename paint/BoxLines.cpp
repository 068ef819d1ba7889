#include "BoxLines.h"

#include <gloamreach/engine.h>

#include <vector>

#include "Ink.h"

namespace {

struct BoxGlyph {
  uint8_t glyph;
  Arms arms;  // up, right, down, left
};

// Every box glyph of code page 437 with its arms.
constexpr BoxGlyph kBoxGlyphs[] = {
    {179, {1, 0, 1, 0}}, {196, {0, 1, 0, 1}}, {218, {0, 1, 1, 0}}, {191, {0, 0, 1, 1}},
    {192, {1, 1, 0, 0}}, {217, {1, 0, 0, 1}}, {195, {1, 1, 1, 0}}, {180, {1, 0, 1, 1}},
    {194, {0, 1, 1, 1}}, {193, {1, 1, 0, 1}}, {197, {1, 1, 1, 1}}, {186, {2, 0, 2, 0}},
    {205, {0, 2, 0, 2}}, {201, {0, 2, 2, 0}}, {187, {0, 0, 2, 2}}, {200, {2, 2, 0, 0}},
    {188, {2, 0, 0, 2}}, {204, {2, 2, 2, 0}}, {185, {2, 0, 2, 2}}, {203, {0, 2, 2, 2}},
    {202, {2, 2, 0, 2}}, {206, {2, 2, 2, 2}}, {213, {0, 2, 1, 0}}, {184, {0, 0, 1, 2}},
    {212, {1, 2, 0, 0}}, {190, {1, 0, 0, 2}}, {198, {1, 2, 1, 0}}, {181, {1, 0, 1, 2}},
    {209, {0, 2, 1, 2}}, {207, {1, 2, 0, 2}}, {216, {1, 2, 1, 2}}, {214, {0, 1, 2, 0}},
    {183, {0, 0, 2, 1}}, {211, {2, 1, 0, 0}}, {189, {2, 0, 0, 1}}, {199, {2, 1, 2, 0}},
    {182, {2, 0, 2, 1}}, {210, {0, 1, 2, 1}}, {208, {2, 1, 0, 1}}, {215, {2, 1, 2, 1}},
};

constexpr Cell kStep[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

int Opposite(int side) {
  return (side + 2) % 4;
}

// The stroke of an axis (sides a and b): the first non-zero one, else 0.
int AxisStroke(const Arms& arms, int a, int b) {
  return arms[a] ? arms[a] : arms[b];
}

// The cells of the rectangle's border with the arms that run along it.
struct PathCell {
  Cell at;
  Arms arms;
};

std::vector<PathCell> BorderArms(Cell a, Cell b, int stroke) {
  const Rect r = Spanning(a, b);
  const int x1 = r.x + r.w - 1, y1 = r.y + r.h - 1;
  std::vector<PathCell> path;
  for (int y = r.y; y <= y1; ++y)
    for (int x = r.x; x <= x1; ++x) {
      const bool across = y == r.y || y == y1, down = x == r.x || x == x1;
      if (!across && !down) continue;
      Arms arms{0, 0, 0, 0};
      if (across && r.w > 1) {
        if (x < x1) arms[kRight] = stroke;
        if (x > r.x) arms[kLeft] = stroke;
      }
      if (down && r.h > 1) {
        if (y < y1) arms[kDown] = stroke;
        if (y > r.y) arms[kUp] = stroke;
      }
      path.push_back({{x, y}, arms});
    }
  return path;
}

bool ArmsAt(const tilemap& grid, Cell c, Arms& arms) {
  int glyph = -1, fg = 0, bg = 0;
  grid.GrabTileInt(c.x, c.y, glyph, fg, bg);
  return glyph >= 0 && ArmsOf(static_cast<uint8_t>(glyph), arms);
}

}  // namespace

bool ArmsOf(uint8_t glyph, Arms& arms) {
  for (const BoxGlyph& box : kBoxGlyphs)
    if (box.glyph == glyph) {
      arms = box.arms;
      return true;
    }
  return false;
}

uint8_t GlyphFor(const Arms& arms) {
  int across = AxisStroke(arms, kRight, kLeft), down = AxisStroke(arms, kUp, kDown);
  Arms wanted{down && arms[kUp] ? down : 0, across && arms[kRight] ? across : 0,
              down && arms[kDown] ? down : 0, across && arms[kLeft] ? across : 0};
  const int count = (wanted[0] > 0) + (wanted[1] > 0) + (wanted[2] > 0) + (wanted[3] > 0);
  if (count == 0) wanted = {0, 1, 0, 1};
  if (count == 1) {  // a lone arm: the straight line of its axis
    if (down) wanted = {down, 0, down, 0};
    if (across) wanted = {0, across, 0, across};
  }
  for (const BoxGlyph& box : kBoxGlyphs)
    if (box.arms == wanted) return box.glyph;
  return 196;
}

void DrawBoxLines(tilemap& grid, Cell a, Cell b, int stroke, const Ink& ink) {
  std::vector<PathCell> path = BorderArms(a, b, stroke);
  const Rect r = Spanning(a, b);
  const bool line = r.w == 1 || r.h == 1;
  for (PathCell& p : path) {
    for (int side = 0; side < 4; ++side) {
      if (p.arms[side]) continue;
      const Cell n{p.at.x + kStep[side].x, p.at.y + kStep[side].y};
      Arms near{};
      if (!ArmsAt(grid, n, near)) continue;
      // A box line beside the path joins it when it points at it, or where a line's end runs
      // into it.
      const bool pointsHere = near[Opposite(side)] != 0;
      const bool endRunsIn =
          line && !r.Contains(n) && ((side == kLeft || side == kRight) ? r.h == 1 : r.w == 1);
      if (pointsHere)
        p.arms[side] = near[Opposite(side)];  // a crossing keeps both strokes
      else if (endRunsIn)
        p.arms[side] = stroke;
    }
  }
  // The box glyphs beside the path grow the arms that meet the path's arms.
  for (const PathCell& p : path)
    for (int side = 0; side < 4; ++side) {
      const Cell n{p.at.x + kStep[side].x, p.at.y + kStep[side].y};
      Arms near{};
      if (!p.arms[side] || r.Contains(n) || !ArmsAt(grid, n, near)) continue;
      if (near[Opposite(side)]) continue;
      near[Opposite(side)] = p.arms[side];
      grid.SetTile(n.x, n.y, GlyphFor(near), 255, 255, 0);
    }
  for (const PathCell& p : path)
    grid.SetTile(p.at.x, p.at.y, GlyphFor(p.arms), ink.ForegroundOrKeep(), ink.BackgroundOrKeep(),
                 0);
}
