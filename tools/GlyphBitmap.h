// GlyphBitmap: one glyph as a rectangle of on/off pixels, row by row from the top left.
#pragma once

#include <cstdint>
#include <vector>

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;  // width * height entries, 1 where the glyph has ink

  GlyphBitmap() = default;
  GlyphBitmap(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h, 0) {}

  bool Get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x] != 0;
  }
  // Pixels outside the glyph are ignored, so shapes may be drawn without clipping.
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[y * width + x] = 1;
  }
};
