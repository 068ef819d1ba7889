// Flood fill: paints the region connected to a seed cell whose cells look like the seed.
#include <cstdlib>
#include <deque>

#include "engine/grid/tilemap.h"
#include "engine/grid/vector.h"

int tilemap::FloodFill(const std::shared_ptr<tilemap>& dst, int x, int y, uint8_t ch, uint8_t fg,
                       uint8_t bg, int diagonal, int paintall, int force) {
  uint8_t seedch = 0, seedfg = 0, seedbg = 0;  // a seed outside the grid matches 0, 0, 0
  GrabTile(x, y, seedch, seedfg, seedbg);

  // The seed is not marked: it is painted only when a matching neighbour reaches it again.
  std::vector<bool> marked(PlaneSize(), false);
  std::deque<vector> queue;
  queue.push_back(vector{x, y});
  int64_t count = 0;

  while (!queue.empty()) {
    const vector p = queue.front();
    queue.pop_front();
    for (int ox = -1; ox <= 1; ++ox) {
      for (int oy = -1; oy <= 1; ++oy) {
        const int steps = std::abs(ox) + std::abs(oy);
        const int64_t nx = int64_t{p.x} + ox, ny = int64_t{p.y} + oy;
        if (steps == 0 || steps - 1 > diagonal || !Inside(nx, ny)) continue;
        const size_t at = CellIndex(nx, ny);
        if (marked[at]) continue;
        const size_t plane = PlaneSize();
        const bool matches =
            tmap[at] == seedch && tmap[at + plane] == seedfg && tmap[at + 2 * plane] == seedbg;
        if (paintall) {
          if (dst) dst->SetTileAt(nx, ny, ch, fg, bg, force);
          ++count;
        }
        if (matches) {
          queue.push_back(vector{static_cast<int32_t>(nx), static_cast<int32_t>(ny)});
          if (dst) dst->SetTileAt(nx, ny, ch, fg, bg, force);
          marked[at] = true;
          count += 1 - paintall;
        }
      }
    }
  }
  return static_cast<int>(count);
}
