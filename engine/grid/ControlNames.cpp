/*
 * Holds the single shown list of named controls and hands it to the platform mirror. ShowNames
 * shifts a grid's names into window cells, sorts them into reading order, converts them to
 * drawable pixels and mirrors them. It bumps the generation only when roles or rectangles change.
 */
#include "engine/grid/ControlNames.h"

#include <algorithm>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "platform/input/AssistiveMirror.h"

namespace {

// The shown controls, the engine's one record of them.
struct Shown {
  std::vector<NamedCells> controls;
  // Bumped only on a layout change; a new name or state keeps it.
  int generation = 0;
};

Shown& State() {
  static Shown shown;
  return shown;
}

// Compares only roles and rectangles, ignoring names and states; the four-iterator form makes
// lists of different lengths unequal.
bool SameLayout(const std::vector<NamedCells>& a, const std::vector<NamedCells>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const NamedCells& p, const NamedCells& q) {
        return p.role == q.role && p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
      });
}

bool ReadsBefore(const NamedCells& a, const NamedCells& b) {
  // Cells on the same row compare by column; the stable sort keeps equal positions in the grid's
  // order.
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The controls in the window's drawable pixels, where the display places the grid now.
std::vector<MirroredControl> InPixels(const std::vector<NamedCells>& controls) {
  // One cell in drawable pixels: 8-pixel cells at scale 2 are 16 pixels wide.
  const int cw = display.cellw * display.scale, ch = display.cellh * display.scale;
  std::vector<MirroredControl> mirrored;
  mirrored.reserve(controls.size());
  for (const NamedCells& c : controls) {
    mirrored.push_back({static_cast<int>(c.role), display.originx + c.x * cw,
                        display.originy + c.y * ch, c.w * cw, c.h * ch, c.name, c.selected,
                        c.active});
  }
  return mirrored;
}

}  // namespace

bool TakesFocus(ControlRole role) {
  return role == ControlRole::Button || role == ControlRole::Entry;
}

const std::vector<NamedCells>& ShownControls() {
  return State().controls;
}

int ShownGeneration() {
  return State().generation;
}

void ShowNames(const tilemap& grid, int dx, int dy) {
  std::vector<NamedCells> controls = grid.names;
  for (NamedCells& c : controls) {
    c.x += dx;
    c.y += dy;
  }
  std::stable_sort(controls.begin(), controls.end(), ReadsBefore);
  Shown& shown = State();
  std::vector<MirroredControl> pixels = InPixels(controls);
  // Pixels are compared too, so the same controls are mirrored again when the window's placement
  // moves them.
  if (controls == shown.controls && pixels == MirroredControls()) return;
  if (!SameLayout(controls, shown.controls)) ++shown.generation;
  shown.controls = std::move(controls);
  MirrorControls(shown.generation, pixels);
}
