// Tileset: the two glyph images every cell is drawn with. BASE_fg.png holds the glyph shapes,
// BASE_bg.png the cell backgrounds, each 16 x 16 glyph cells; the cell size is the size of the
// "_fg.png" image divided by 16. Black pixels of an image without alpha are transparent.
#pragma once

#include "platform/core/String.h"

// Loads display.tilesfg and display.tilesbg (256 frames each) and sets display.cellw and
// display.cellh. "?USE_DEAFULT" stands for the configured tileset. The base loses its
// extension ("data\image\curses.png" -> "data/image/curses").
// Fatal when an image cannot be loaded or cut into 256 frames, and when the "_fg.png" image is
// under 16 pixels (cells of size 0) or 4096 pixels or more (cells too large for the 8-bit
// cell size) in either direction.
void LoadTileset(const String& base);
