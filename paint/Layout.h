// Layout: where everything stands on the painter's screen grid of 96 x 40 cells. The canvas
// view fills the left, between a title row and a status row; the panel on the right holds the
// glyph picker, the tools, the palette and the ink.
#pragma once

#include "Geometry.h"

constexpr int kScreenW = 96, kScreenH = 40;
constexpr Rect kViewArea{0, 1, 62, 38};
constexpr int kTitleRow = 0, kStatusRow = 39;
constexpr Rect kPanel{62, 0, 34, 40};
constexpr Rect kGlyphPicker{64, 2, 16, 16};
constexpr Rect kToolList{82, 2, 12, 16};
constexpr Rect kPalettePicker{64, 20, 16, 16};  // only the rows the palette fills are shown
constexpr int kInkX = 82, kInkY = 20;

// Colours of the engine palette used by the painter's own interface.
constexpr uint8_t kText = 0, kDim = 17, kBlack = 7, kFrame = 28, kHighlight = 5, kTeal = 14;
