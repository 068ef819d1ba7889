/*
 * Loads the two glyph images of a tileset from one base path. It reads the "_fg.png" image once
 * only to check its size and take the cell size, then cuts both images into 256 frames of that
 * size.
 */
#include "engine/display/Tileset.h"

#include <memory>

#include "engine/display/DisplaySettings.h"
#include "platform/files/Path.h"
#include "platform/image/TImage.h"
#include "platform/process/Fatal.h"

namespace {

constexpr int kGlyphsPerSide = 16;
constexpr int kGlyphCount = 256;
// Cells of 256 pixels or more do not fit the 8-bit cell size.
constexpr int kMaxImageSide = 256 * kGlyphsPerSide;

// The size of the "_fg.png" image must give cells of 1 to 255 pixels.
void CheckImageSize(const TImage& image, const String& path) {
  // A side of 15 pixels would give 15 / 16 = 0-pixel cells.
  if (image.width < kGlyphsPerSide || image.height < kGlyphsPerSide) {
    FatalAboutFile(u"Tileset image " + path + u" is too small: it must be at least 16 x 16 pixels",
                   path);
  }
  if (image.width >= kMaxImageSide || image.height >= kMaxImageSide) {
    FatalAboutFile(
        u"Tileset image " + path + u" is too large: it must be less than 4096 x 4096 pixels", path);
  }
}

std::shared_ptr<TImage> LoadGlyphs(const String& path, int cellw, int cellh) {
  std::shared_ptr<TImage> glyphs = LoadImageCells(path, cellw, cellh, 0, kGlyphCount, IMAGE_MASKED);
  if (!glyphs) FatalAboutFile(u"Failed to load tileset image " + path, path);
  return glyphs;
}

}  // namespace

void LoadTileset(const String& given) {
  const String base = PathWithoutExtension(given == u"?USE_DEAFULT" ? display.tileset : given);
  const String fgpath = base + u"_fg.png";
  const String bgpath = base + u"_bg.png";
  std::shared_ptr<TImage> probe = LoadImageFile(fgpath, -1);
  if (!probe) FatalAboutFile(u"Failed to load " + fgpath, fgpath);
  CheckImageSize(*probe, fgpath);
  // Set before the frames are cut with IMAGE_MASKED below.
  SetImageMaskColor(0, 0, 0);
  // Integer division drops leftover pixels: a 130 x 192 image gives 8 x 12 cells.
  const int cellw = probe->width / kGlyphsPerSide;
  const int cellh = probe->height / kGlyphsPerSide;
  // The probe image is released before the two frame images are loaded.
  probe.reset();
  display.tilesfg = LoadGlyphs(fgpath, cellw, cellh);
  // The background image is cut at the foreground's cell size; its own size is not checked.
  display.tilesbg = LoadGlyphs(bgpath, cellw, cellh);
  // CheckImageSize keeps both values within 1..255, so the casts keep them whole.
  display.cellw = static_cast<uint8_t>(cellw);
  display.cellh = static_cast<uint8_t>(cellh);
}
