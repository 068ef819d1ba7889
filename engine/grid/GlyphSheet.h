// GlyphSheet: the pixels of the two glyph images as the CPU cell painter reads them, so a cell
// can be painted into a canvas exactly as drawing its image frames would paint it.
//
// A texel is lit when the image frame would pass BLEND_MASK's alpha test with full drawing alpha
// (alpha of 128 or more); lit texels are kept with alpha 255, the others as 0 in every byte.
// Texels are kept in the byte order a cell canvas holds (blue, green, red, alpha). Frames
// that do not exist or have no pixels are unlit everywhere, as their textures draw nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TImage;
class TPixmap;

class GlyphSheet {
 public:
  static constexpr int kGlyphs = 256;

  // Takes in the current pixels of the foreground and background images. False when they cannot
  // be painted exactly on the CPU: a missing image, frames of another size than cellw x cellh,
  // filtering or mipmaps, a moved handle. Checks every frame's pixels against its copy and
  // rebuilds when any changed, so a frame edited in place is followed too.
  bool Follow(const std::shared_ptr<TImage>& fg, const std::shared_ptr<TImage>& bg, int cellw,
              int cellh);
  // Changes whenever the texels were rebuilt.
  uint64_t Generation() const { return generation_; }
  // cellw x cellh texels (blue, green, red, alpha) of glyph g of layer 0 (foreground image) or 1
  // (background image).
  const uint8_t* Texels(int layer, int glyph) const {
    return &texels_[layer][static_cast<size_t>(glyph) * cellw_ * cellh_ * 4];
  }
  // Every lit texel of the glyph is white, so it shows the drawing colour unchanged.
  bool White(int layer, int glyph) const { return white_[layer][glyph]; }
  // Every pixel of the glyph is lit in one of the layers that are drawn.
  bool Covers(int glyph, bool fg, bool bg) const {
    return (fg && solid_[0][glyph]) || (bg && solid_[1][glyph]) ||
           (fg && bg && solid_together_[glyph]);
  }

 private:
  // What a frame's pixels were when the texels were built.
  struct FrameCopy {
    std::shared_ptr<TPixmap> pixmap;
    int width = 0, height = 0, pitch = 0, format = 0;
    std::vector<uint8_t> bytes;
  };

  bool Unchanged(const TImage& image, int layer) const;
  void Rebuild(TImage& image, int layer);

  const TImage* images_[2] = {nullptr, nullptr};
  int cellw_ = 0, cellh_ = 0;
  uint64_t generation_ = 0;
  std::vector<FrameCopy> copies_[2];
  std::vector<uint8_t> texels_[2];
  bool white_[2][kGlyphs] = {};
  bool solid_[2][kGlyphs] = {};        // every texel of the layer's glyph is lit
  bool solid_together_[kGlyphs] = {};  // every pixel is lit in one layer or the other
};
