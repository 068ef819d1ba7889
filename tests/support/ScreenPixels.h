// Reading pictures back for tests: pixels of a grabbed RGBA pixmap as printable colours, and the
// bounding box of the pixels of one colour, so a rectangle test shows where it landed.
#pragma once

#include <cstdint>
#include <ostream>

class TPixmap;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* os);

Rgb PixelAt(const TPixmap& pixmap, int x, int y);

// The smallest box holding every pixel of `colour`, as inclusive corners; count 0 when none.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  int count = 0;  // pixels of the colour, so a box that is not filled shows
  bool operator==(const PixelBox&) const = default;
};
void PrintTo(const PixelBox& box, std::ostream* os);
PixelBox BoxOf(const TPixmap& pixmap, Rgb colour);
// A filled box from (x0, y0) to (x1, y1) inclusive.
PixelBox FilledBox(int x0, int y0, int x1, int y1);
