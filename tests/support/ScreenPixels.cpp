/*
 * PixelAt splits the 32-bit value that ReadPixel returns into its red, green and blue bytes and
 * drops alpha. BoxOf scans every pixel for one colour, and FilledBox builds the expected result
 * for a solid rectangle. Both set `count`, so equal boxes also mean equal fill.
 */
#include "tests/support/ScreenPixels.h"

#include <algorithm>

#include "platform/pixmap/TPixmap.h"

void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const TPixmap& pixmap, int x, int y) {
  uint32_t argb = pixmap.ReadPixel(x, y);
  return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
          static_cast<int>(argb & 255)};
}

void PrintTo(const PixelBox& box, std::ostream* os) {
  *os << "(" << box.x0 << ", " << box.y0 << ")-(" << box.x1 << ", " << box.y1 << ") with "
      << box.count << " pixels";
}

PixelBox BoxOf(const TPixmap& pixmap, Rgb colour) {
  // The box starts inverted so that the first match sets all four corners.
  PixelBox box{pixmap.width, pixmap.height, -1, -1, 0};
  for (int y = 0; y < pixmap.height; ++y) {
    for (int x = 0; x < pixmap.width; ++x) {
      if (PixelAt(pixmap, x, y) != colour) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
      ++box.count;
    }
  }
  // An empty result becomes the default box, so every "not found" compares equal.
  if (box.count == 0) box = PixelBox{};
  return box;
}

PixelBox FilledBox(int x0, int y0, int x1, int y1) {
  // For example, (2, 3) to (4, 3) gives count 3 * 1 = 3.
  return {x0, y0, x1, y1, (x1 - x0 + 1) * (y1 - y0 + 1)};
}
