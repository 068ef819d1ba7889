/*
 * Sizes and places a grid for a window area: the configured size if it fits at scale floor, else
 * the cells that fit.
 */
#include "engine/display/GridFollow.h"

#include <algorithm>

namespace {

// Cells of `cell` pixels at `floor` that fit in `area` pixels, at least `smallest`.
int32_t CellsThatFit(int64_t area, int cell, int32_t floor, int32_t smallest) {
  // E.g. 1000 pixels of 8-pixel cells at floor 2: 1000 / 16 = 62 cells.
  const int64_t fit = area / (int64_t{cell} * floor);
  return static_cast<int32_t>(std::clamp<int64_t>(fit, smallest, INT32_MAX));
}

}  // namespace

FollowedGrid FollowGrid(int32_t configw, int32_t configh, int cellw, int cellh, int64_t areaw,
                        int64_t areah, int32_t floor) {
  if (cellw <= 0 || cellh <= 0 || configw <= 0 || configh <= 0) return {configw, configh, {}};
  floor = std::max(floor, 1);
  const int64_t gridw = int64_t{configw} * cellw, gridh = int64_t{configh} * cellh;
  if (gridw * floor <= areaw && gridh * floor <= areah) {
    return {configw, configh, PlaceGrid(gridw, gridh, areaw, areah)};
  }
  // The bound is the configured size when below the smallest grid, so a small grid never grows.
  const int32_t width = CellsThatFit(areaw, cellw, floor, std::min(configw, kSmallestGridWidth));
  const int32_t height = CellsThatFit(areah, cellh, floor, std::min(configh, kSmallestGridHeight));
  return {width, height, PlaceGrid(int64_t{width} * cellw, int64_t{height} * cellh, areaw, areah)};
}
