// CellView: the cells a draw shows, copied out of a grid with the particles laid over them:
// three planes (glyphs, foregrounds, backgrounds) of w x h cells, w columns wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CellView {
  int w = 0, h = 0;
  std::vector<uint8_t> cells;

  size_t Index(int plane, int i, int j) const {
    return static_cast<size_t>(plane) * w * h + static_cast<size_t>(j) * w + i;
  }
  uint8_t& At(int plane, int i, int j) { return cells[Index(plane, i, j)]; }
  uint8_t At(int plane, int i, int j) const { return cells[Index(plane, i, j)]; }
};
