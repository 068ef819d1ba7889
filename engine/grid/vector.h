// vector: an integer pair, used as a cell position (the flood fill queues its cells as these).
// Not to be confused with std::vector: code that uses both names them in full.
#pragma once

#include <cstdint>
#include <memory>

class vector {
 public:
  static std::shared_ptr<vector> Create(int x, int y);

  int32_t x = 0;
  int32_t y = 0;
};
