// Selection: the rectangle chosen with the select tool, and cut, copy, paste, clearing and
// flipping of cells, all through the engine's grid copies.
#pragma once

#include "Geometry.h"

struct App;

// The selection, or the whole canvas when nothing is selected.
Rect SelectedOrAll(const App& app);
void CopySelection(App& app);
void CutSelection(App& app);
// Clears the selected cells (or the whole canvas) to blank cells, as one step.
void ClearSelection(App& app);
// Starts placing the clipboard: it follows the pointer until a click puts it down.
void StartPaste(App& app);
// Puts the clipboard down with its top-left cell at `at`, as one step; it becomes the selection.
void PlaceClipboard(App& app, Cell at);
// Mirrors the clipboard while it is being placed, else the selection (or the whole canvas) in
// place, as one step: left to right, or top to bottom.
void Flip(App& app, bool across);
