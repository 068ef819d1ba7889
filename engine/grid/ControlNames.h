// ControlNames: what a grid's cells mean to a player who cannot see them. A program names a
// rectangle of cells with a role, a name and a state, once for every picture it writes, beside
// the code that writes it (tilemap::NameCells). Drawing a grid that holds names makes them the
// window's shown controls, placed where the grid is drawn: they are what keyboard focus moves
// over (engine/ui/KeyboardFocus.h) and what the system's assistive technology is told
// (platform/input/AssistiveMirror.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class tilemap;

enum class ControlRole : uint8_t {
  Button,  // acts when clicked
  Entry,   // one of a grid of choices (a category, an element): clicked to pick it
  Text,    // something to read: a count, a message, a slot's content
  Dialog,  // a framed box that holds the controls drawn inside it; `active` when it is modal
};

// A named rectangle of cells, in the coordinates of the grid that holds it, or of the window
// once shown.
struct NamedCells {
  ControlRole role = ControlRole::Text;
  int32_t x = 0, y = 0, w = 1, h = 1;
  String name;
  bool selected = false;  // picked (an element in a selection slot, a ticked check box)
  bool active = false;    // the one of its group that acts next (the active selection slot)
  bool operator==(const NamedCells&) const = default;
};

// Buttons and entries take the keyboard focus and clicks; texts and dialogs are only read.
bool TakesFocus(ControlRole role);

// The window's shown controls in reading order (top to bottom, then left to right, a control
// that starts higher first), and the generation that changes whenever they do.
const std::vector<NamedCells>& ShownControls();
int ShownGeneration();

// Makes `grid`'s names, offset by (dx, dy) cells, the shown controls and hands them on to the
// platform's mirror when they or the grid's place in the window changed. tilemap::Draw calls it
// for every grid that holds names; the last grid drawn with names wins.
void ShowNames(const tilemap& grid, int dx, int dy);
