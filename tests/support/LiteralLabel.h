// LiteralLabel: a label gadget's text drawn by the rule taken literally, as the reference for
// gadget::draw: the title on one row when it fits and holds no character 255, else the word
// wrap step by step, each row written as InsertString writes (no force, colour codes off,
// character 255 a line break), one character at a time.
#pragma once

#include <cstdint>

#include "platform/core/String.h"

class tilemap;

// The label's text with its top-left cell at (ax, ay). Rows that end in a split word are cut at
// the label's right edge (w cells), so that the "-" never lands beside the label.
void LiteralDrawLabel(tilemap& grid, const String& title, int64_t ax, int64_t ay, int w, int h,
                      uint8_t fg, uint8_t bg);
