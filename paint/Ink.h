// Ink: what the tools put into a cell, the glyph and the two colours, each applied only while
// its switch is on. A component that is off is written as the engine's keep value (255 without
// force), so the cell keeps its own.
#pragma once

#include <cstdint>

struct Ink {
  // A first click on a new canvas shows: a full block in the palette's near-white on black.
  uint8_t glyph = 219;
  uint8_t fg = 0;
  uint8_t bg = 7;
  bool applyglyph = true, applyfg = true, applybg = true;

  uint8_t GlyphOrKeep() const { return applyglyph ? glyph : 255; }
  uint8_t ForegroundOrKeep() const { return applyfg ? fg : 255; }
  uint8_t BackgroundOrKeep() const { return applybg ? bg : 255; }
};
