// GridFollow: a grid that follows its window. Where the configured grid can be shown at the
// floor scale (one tileset pixel per logical pixel of the desktop, per CSS pixel of a page, or
// more when the player zoomed), it keeps its cells and is placed as always (Placement.h).
// Where it cannot, the grid takes as many cells as fit at the floor, never fewer than 40 x 24
// (or the configured size when that is smaller), so the text stays legible on a small window
// or a phone and the program lays its screens out on the grid it gets.
#pragma once

#include <cstdint>

#include "engine/display/Placement.h"

// The smallest grid a following grid shrinks to.
inline constexpr int32_t kSmallestGridWidth = 40;
inline constexpr int32_t kSmallestGridHeight = 24;

struct FollowedGrid {
  int32_t width = 0, height = 0;  // cells
  GridPlacement place;
  bool operator==(const FollowedGrid&) const = default;
};

// The grid for a drawable of areaw x areah pixels: the configured configw x configh cells of
// cellw x cellh pixels when they fit at `floor` drawable pixels per tileset pixel, else as many
// cells as fit at the floor (at least the smallest grid), with its placement.
FollowedGrid FollowGrid(int32_t configw, int32_t configh, int cellw, int cellh, int64_t areaw,
                        int64_t areah, int32_t floor);
