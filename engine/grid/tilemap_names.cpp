// The grid's names for its cells (ControlNames.h).
#include <algorithm>

#include "engine/grid/tilemap.h"

int tilemap::NameCells(ControlRole role, int x, int y, int w, int h, const String& name,
                       bool selected, bool active) {
  NamedCells named{role, x, y, w, h, name, selected, active};
  // Entries match on role and rectangle only, not name, selection or activity, so naming the same
  // cells again replaces their entry rather than adding a second.
  auto same = std::find_if(names.begin(), names.end(), [&](const NamedCells& c) {
    return c.role == role && c.x == x && c.y == y && c.w == w && c.h == h;
  });
  if (same != names.end()) {
    *same = std::move(named);
  } else {
    names.push_back(std::move(named));
  }
  return 0;
}

int tilemap::ClearNames() {
  names.clear();
  return 0;
}
