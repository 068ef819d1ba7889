/*
 * Finds the palette entry with the least squared RGB distance; NearestPaintedColour runs the same
 * search with 255 and the transparent colour excluded.
 */
#include "paint/formats/PaletteMatch.h"

#include <algorithm>

namespace {

constexpr size_t kColourNumbers = 256;

// Sums over blue, green and red at shifts 0, 8 and 16, so any bits above bit 23 play no part.
int64_t Distance(uint32_t a, uint32_t b) {
  int64_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int64_t d = int64_t{(a >> shift) & 0xFF} - int64_t{(b >> shift) & 0xFF};
    sum += d * d;
  }
  return sum;
}

int Nearest(uint32_t rgb, const std::vector<uint32_t>& palette, int skip_a, int skip_b) {
  int best = -1;
  int64_t best_distance = 0;
  const int count = static_cast<int>(std::min(palette.size(), kColourNumbers));
  for (int n = 0; n < count; ++n) {
    if (n == skip_a || n == skip_b) continue;
    const int64_t d = Distance(rgb, palette[static_cast<size_t>(n)]);
    // Strict less-than keeps the lowest number among equally near entries; best stays -1 when the
    // palette is empty or every entry is skipped.
    if (best < 0 || d < best_distance) {
      best = n;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

int NearestPaletteColour(uint32_t rgb, const std::vector<uint32_t>& palette) {
  return Nearest(rgb, palette, -1, -1);
}

int NearestPaintedColour(uint32_t rgb, const std::vector<uint32_t>& palette, int transparentcolor) {
  return Nearest(rgb, palette, 255, transparentcolor);
}
