/*
 * Decides whether the two glyph images can be painted exactly on the CPU and, when they can,
 * copies their frames into one texel buffer per layer. Follow checks the cheap image-wide
 * conditions first. It returns at once when both images are the same objects with the same edit
 * and frame counts as at the last rebuild. Only otherwise does it check every frame, rebuild both
 * layers and record per glyph which layers light every pixel. It then bumps the generation, so
 * canvases painted with older texels are repainted.
 */
#include "engine/grid/canvas/GlyphSheet.h"

#include "platform/image/TImage.h"
#include "platform/pixmap/TPixmap.h"

namespace {

// The image-wide conditions under which the CPU painter reproduces an image's frames:
// cell-sized, point-sampled, not moved.
bool PaintableImage(const TImage& image, int cellw, int cellh) {
  if (image.width != cellw || image.height != cellh) return false;
  if (image.flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED)) return false;
  return image.handle_x == 0 && image.handle_y == 0;
}

// ... and every frame of the image cell-sized too.
bool Paintable(const TImage& image, int cellw, int cellh) {
  if (!PaintableImage(image, cellw, cellh)) return false;
  for (const std::shared_ptr<TPixmap>& pixmap : image.pixmaps) {
    if (pixmap && (pixmap->width != cellw || pixmap->height != cellh)) return false;
  }
  return true;
}

}  // namespace

bool GlyphSheet::Follow(const std::shared_ptr<TImage>& fg, const std::shared_ptr<TImage>& bg,
                        int cellw, int cellh) {
  if (!fg || !bg || cellw < 1 || cellh < 1) return false;
  if (!PaintableImage(*fg, cellw, cellh) || !PaintableImage(*bg, cellw, cellh)) return false;
  const bool same_shape = cellw == cellw_ && cellh == cellh_;
  // The cell size must match too, since the texel buffers are laid out for cellw_ x cellh_; when
  // nothing changed, the per-frame check and the rebuild are skipped.
  if (same_shape && Unchanged(*fg, 0) && Unchanged(*bg, 1)) return true;
  // Every frame is checked only on the rebuild path, so an unchanged screen costs just the
  // comparisons above.
  if (!Paintable(*fg, cellw, cellh) || !Paintable(*bg, cellw, cellh)) return false;
  cellw_ = cellw;
  cellh_ = cellh;
  Rebuild(fg, 0);
  Rebuild(bg, 1);
  // For 8 x 16 cells this is 128 texels, and texel i's alpha is byte 4 * i + 3.
  const size_t texels_per_glyph = static_cast<size_t>(cellw_) * cellh_;
  for (int g = 0; g < kGlyphs; ++g) {
    const uint8_t* f = Texels(0, g);
    const uint8_t* b = Texels(1, g);
    bool fs = true, bs = true, together = true;
    for (size_t i = 0; i < texels_per_glyph; ++i) {
      fs &= f[4 * i + 3] != 0;
      bs &= b[4 * i + 3] != 0;
      // A pixel counts for `together` when either layer lights it, so two complementary glyphs can
      // cover a cell between them.
      together &= f[4 * i + 3] != 0 || b[4 * i + 3] != 0;
    }
    solid_[0][g] = fs;
    solid_[1][g] = bs;
    solid_together_[g] = together;
  }
  // Readers compare this against the generation they painted with and repaint whole when it
  // differs.
  ++generation_;
  return true;
}

// The same image, not edited since. (Its frames were cell-sized then, so it is still paintable.)
bool GlyphSheet::Unchanged(const TImage& image, int layer) const {
  // The weak pointer locks to null once its image is gone, so a new image at a freed address never
  // passes as unchanged.
  return images_[layer].lock().get() == &image && image.edits == edits_[layer] &&
         image.pixmaps.size() == frames_[layer];
}

void GlyphSheet::Rebuild(const std::shared_ptr<TImage>& source, int layer) {
  const TImage& image = *source;
  images_[layer] = source;
  edits_[layer] = image.edits;
  frames_[layer] = image.pixmaps.size();
  const size_t texels_per_glyph = static_cast<size_t>(cellw_) * cellh_;
  std::vector<uint8_t>& texels = texels_[layer];
  // Zero-filling leaves every texel unlit (0 in every byte) until a frame lights it; missing
  // frames, null pixmaps and failed conversions stay that way.
  texels.assign(texels_per_glyph * 4 * kGlyphs, 0);
  // White starts true, so a glyph with no lit texels counts as white.
  for (int g = 0; g < kGlyphs; ++g) white_[layer][g] = true;

  // Frames past kGlyphs are ignored.
  for (size_t i = 0; i < image.pixmaps.size() && i < static_cast<size_t>(kGlyphs); ++i) {
    const std::shared_ptr<TPixmap>& pixmap = image.pixmaps[i];
    if (!pixmap) continue;

    // The texture is made from the pixmap converted to RGBA; convert the same way.
    std::shared_ptr<TPixmap> rgba = pixmap->Convert(FORMAT_RGBA8888);
    if (!rgba) continue;
    uint8_t* out = &texels[i * texels_per_glyph * 4];
    for (int y = 0; y < cellh_; ++y) {
      for (int x = 0; x < cellw_; ++x, out += 4) {
        const uint8_t* in = rgba->PixelPtr(x, y);
        // Alpha below 128 would fail the alpha test, so the texel stays unlit.
        if (in[3] < 128) continue;
        // Bytes 0 and 2 are swapped to turn RGBA into the canvas's blue, green, red order, and
        // alpha becomes 255.
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
        if (in[0] != 255 || in[1] != 255 || in[2] != 255) white_[layer][i] = false;
      }
    }
  }
}
