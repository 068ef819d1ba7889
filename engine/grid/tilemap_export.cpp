// PNG export: the grid drawn into an RGBA pixmap with the tileset's glyph shapes and the
// palette, as it looks on screen without particles. A glyph pixel that is opaque white takes
// the cell's foreground, any other its background; only colour 255 is left unpainted
// (transparent black), transparentcolor is not looked at.
#include <cstdint>
#include <limits>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "platform/files/Path.h"
#include "platform/pixmap/TPixmap.h"

namespace {

constexpr uint8_t kNoColor = 255;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

uint32_t PaletteArgb(uint8_t n) {
  return 0xFF000000u | static_cast<uint32_t>(palletdata[n]) << 16 |
         static_cast<uint32_t>(palletdata[256 + n]) << 8 | palletdata[512 + n];
}

// The glyph image's pixel, or 0 for a point outside it: a tileset smaller than 16 x 16 cells
// of the configured size must not be read past its end.
uint32_t GlyphPixel(const TPixmap& glyphs, int64_t x, int64_t y) {
  if (x >= glyphs.width || y >= glyphs.height) return 0;
  return glyphs.ReadPixel(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

std::shared_ptr<TPixmap> tilemap::ExportPNG(const String& path, int level) {
  const int cellw = display.cellw;
  const int cellh = display.cellh;
  const int64_t width = static_cast<int64_t>(tmapw) * cellw;
  const int64_t height = static_cast<int64_t>(tmaph) * cellh;
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
    return nullptr;
  auto pixmap =
      TPixmap::Create(static_cast<int>(width), static_cast<int>(height), FORMAT_RGBA8888, 4);
  if (!pixmap) return nullptr;
  pixmap->ClearPixels(0);
  auto glyphs = LoadPixmap(PathWithoutExtension(display.tileset) + u"_fg.png");
  if (!glyphs) return nullptr;

  // PlaneSize is 0 when the fields no longer agree with the cells: nothing is painted then.
  const size_t plane = PlaneSize();
  for (int cx = 0; plane != 0 && cx < tmapw; ++cx) {
    for (int cy = 0; cy < tmaph; ++cy) {
      const size_t at = CellIndex(cx, cy);
      const uint8_t g = tmap[at], f = tmap[at + plane], b = tmap[at + 2 * plane];
      const int64_t gx = static_cast<int64_t>(g % 16) * cellw;
      const int64_t gy = static_cast<int64_t>(g / 16) * cellh;
      for (int px = 0; px < cellw; ++px) {
        for (int py = 0; py < cellh; ++py) {
          const uint8_t colour = GlyphPixel(*glyphs, gx + px, gy + py) == kOpaqueWhite ? f : b;
          if (colour != kNoColor)
            pixmap->WritePixel(cx * cellw + px, cy * cellh + py, PaletteArgb(colour));
        }
      }
    }
  }
  WritePNGFile(*pixmap, path, level);
  return pixmap;
}
