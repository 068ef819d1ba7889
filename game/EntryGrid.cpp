#include "game/EntryGrid.h"

#include <algorithm>

namespace {

// A grid narrower than 24 cells gives 0 columns; such a screen still shows one entry per row
// instead of dividing by zero.
int Columns() {
  return std::max(game.columns, 1);
}

}  // namespace

int EntryColumn(int i) {
  return (i % Columns()) * 16 + 4;
}

int EntryRow(int i) {
  return (i / Columns() + 1) * 4 + 1;
}

int PointerOnEntry(int i, int namelength) {
  return MouseInRect(EntryColumn(i), EntryRow(i) - 1, namelength + 2, 3);
}
