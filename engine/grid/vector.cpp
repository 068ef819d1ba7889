/*
 * Creates a heap-held vector set to the given cell position.
 */
#include "engine/grid/vector.h"

std::shared_ptr<vector> vector::Create(int x, int y) {
  auto v = std::make_shared<vector>();
  v->x = x;
  v->y = y;
  return v;
}
