// Shapes: the cells of the line, rectangle and oval tools, each a list without repeats.
#pragma once

#include <vector>

#include "Geometry.h"

// A straight line from a to b, both ends included, one cell per step along the longer axis.
std::vector<Cell> LineCells(Cell a, Cell b);
// The rectangle with corners a and b: its border, or every cell when filled.
std::vector<Cell> RectCells(Cell a, Cell b, bool filled);
// The oval inside the rectangle with corners a and b: the cells whose centres lie inside it,
// or only those of them with a side neighbour outside it (the outline).
std::vector<Cell> OvalCells(Cell a, Cell b, bool filled);
