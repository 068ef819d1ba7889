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
  // filtering or mipmaps, a moved handle. Rebuilds when either image is another one, or was
  // edited since (a frame set anew or locked for writing): that is when a frame's texture is
  // made anew too. Checking costs a few comparisons, so drawing an unchanged screen stays cheap.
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
  bool Unchanged(const TImage& image, int layer) const;
  void Rebuild(const std::shared_ptr<TImage>& image, int layer);

  // The images the texels were built from, with their edit counts and frame counts then. Not
  // held: a new image cannot take the address of one that is gone unnoticed.
  std::weak_ptr<const TImage> images_[2];
  uint64_t edits_[2] = {0, 0};
  size_t frames_[2] = {0, 0};
  int cellw_ = 0, cellh_ = 0;
  uint64_t generation_ = 0;
  std::vector<uint8_t> texels_[2];
  bool white_[2][kGlyphs] = {};
  bool solid_[2][kGlyphs] = {};        // every texel of the layer's glyph is lit
  bool solid_together_[kGlyphs] = {};  // every pixel is lit in one layer or the other
};
