/*
 * Keeps CPU copies of the glyph images so the cell painter can reproduce their frames. Follow
 * rejects images that cannot be painted exactly. Then it either finds both unchanged against the
 * saved copy of every frame or rebuilds them: Rebuild records each frame's geometry and bytes and
 * turns the first 256 frames into thresholded texels. Follow then derives the per-glyph solid
 * flags and advances the generation.
 */
#include "engine/grid/GlyphSheet.h"

#include <cstring>

#include "platform/TImage.h"
#include "platform/TPixmap.h"

namespace {

// Bytes of a pixmap's pixels from the first to the last, rows' padding between included.
size_t PixelBytes(const TPixmap& pixmap) {
  // Pitch 64, height 16, width 16 at 4 bytes gives 64 * 15 + 64 = 1024; the last row's padding is
  // left out.
  if (pixmap.width < 1 || pixmap.height < 1) return 0;
  return static_cast<size_t>(pixmap.pitch) * (pixmap.height - 1) +
         static_cast<size_t>(pixmap.width) * BytesPerPixel(pixmap.format);
}

// An image whose frames the CPU painter reproduces: cell-sized, point-sampled, not moved.
bool Paintable(const TImage& image, int cellw, int cellh) {
  if (image.width != cellw || image.height != cellh) return false;
  if (image.flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED)) return false;
  if (image.handle_x != 0 || image.handle_y != 0) return false;
  for (const std::shared_ptr<TPixmap>& pixmap : image.pixmaps) {
    if (pixmap && (pixmap->width != cellw || pixmap->height != cellh)) return false;
  }
  return true;
}

}  // namespace

bool GlyphSheet::Follow(const std::shared_ptr<TImage>& fg, const std::shared_ptr<TImage>& bg,
                        int cellw, int cellh) {
  if (!fg || !bg || cellw < 1 || cellh < 1) return false;
  if (!Paintable(*fg, cellw, cellh) || !Paintable(*bg, cellw, cellh)) return false;
  // The fast path needs the same image objects, the same cell size and byte-identical frames.
  const bool same_shape = cellw == cellw_ && cellh == cellh_;
  if (same_shape && images_[0] == fg.get() && images_[1] == bg.get() && Unchanged(*fg, 0) &&
      Unchanged(*bg, 1)) {
    return true;
  }
  cellw_ = cellw;
  cellh_ = cellh;
  Rebuild(*fg, 0);
  Rebuild(*bg, 1);
  const size_t texels_per_glyph = static_cast<size_t>(cellw_) * cellh_;
  for (int g = 0; g < kGlyphs; ++g) {
    const uint8_t* f = Texels(0, g);
    const uint8_t* b = Texels(1, g);
    bool fs = true, bs = true, together = true;
    // Texel alpha is only 0 or 255 after Rebuild, so a nonzero test is enough.
    for (size_t i = 0; i < texels_per_glyph; ++i) {
      fs &= f[4 * i + 3] != 0;
      bs &= b[4 * i + 3] != 0;
      together &= f[4 * i + 3] != 0 || b[4 * i + 3] != 0;
    }
    solid_[0][g] = fs;
    solid_[1][g] = bs;
    solid_together_[g] = together;
  }
  // Advanced only on a rebuild, so a painter keyed on it repaints every cell just then.
  ++generation_;
  return true;
}

bool GlyphSheet::Unchanged(const TImage& image, int layer) const {
  const std::vector<FrameCopy>& copies = copies_[layer];
  // Checks frame count, pixmap identity, then geometry, then bytes; geometry must match before the
  // bytes are compared.
  if (copies.size() != image.pixmaps.size()) return false;
  for (size_t i = 0; i < copies.size(); ++i) {
    const FrameCopy& copy = copies[i];
    const TPixmap* pixmap = image.pixmaps[i].get();
    if (pixmap != copy.pixmap.get()) return false;
    // A frame missing now and when copied counts as unchanged.
    if (!pixmap) continue;
    if (pixmap->width != copy.width || pixmap->height != copy.height ||
        pixmap->pitch != copy.pitch || pixmap->format != copy.format) {
      return false;
    }
    if (std::memcmp(pixmap->pixels, copy.bytes.data(), copy.bytes.size()) != 0) return false;
  }
  return true;
}

void GlyphSheet::Rebuild(TImage& image, int layer) {
  images_[layer] = &image;
  const size_t texels_per_glyph = static_cast<size_t>(cellw_) * cellh_;
  std::vector<uint8_t>& texels = texels_[layer];
  // All zeros means unlit; frames that are missing or fail to convert stay so.
  texels.assign(texels_per_glyph * 4 * kGlyphs, 0);
  std::vector<FrameCopy>& copies = copies_[layer];
  copies.assign(image.pixmaps.size(), FrameCopy{});
  // Starts true, so a glyph with no lit texel counts as white.
  for (int g = 0; g < kGlyphs; ++g) white_[layer][g] = true;

  for (size_t i = 0; i < image.pixmaps.size(); ++i) {
    const std::shared_ptr<TPixmap>& pixmap = image.pixmaps[i];
    if (!pixmap) continue;
    FrameCopy& copy = copies[i];
    copy.pixmap = pixmap;
    copy.width = pixmap->width;
    copy.height = pixmap->height;
    copy.pitch = pixmap->pitch;
    copy.format = pixmap->format;
    // Every frame is copied, even past 256, so Unchanged sees edits to any of them.
    copy.bytes.assign(pixmap->pixels, pixmap->pixels + PixelBytes(*pixmap));
    if (i >= static_cast<size_t>(kGlyphs)) continue;

    // The texture is made from the pixmap converted to RGBA; convert the same way.
    std::shared_ptr<TPixmap> rgba = pixmap->Convert(FORMAT_RGBA8888);
    if (!rgba) continue;
    uint8_t* out = &texels[i * texels_per_glyph * 4];
    for (int y = 0; y < cellh_; ++y) {
      for (int x = 0; x < cellw_; ++x, out += 4) {
        const uint8_t* in = rgba->PixelPtr(x, y);
        // Alpha below 128 leaves the texel at zero in every byte.
        if (in[3] < 128) continue;
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
        // Only lit texels decide whiteness.
        if (in[0] != 255 || in[1] != 255 || in[2] != 255) white_[layer][i] = false;
      }
    }
  }
}
