// TImage: a picture of one or more equal-sized frames, held as pixmaps and drawn through
// textures made at the first draw under each OpenGL context (the graphics sequence number).
// Loading needs no window. Masked images turn pixels of the mask colour transparent when the
// picture has no alpha channel of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/draw/ImageFrame.h"

class TPixmap;

// Used when a load is given flags -1.
constexpr int kDefaultImageFlags = IMAGE_MASKED | IMAGE_FILTERED;

class TImage {
 public:
  int width = 0;  // pixels of one frame
  int height = 0;
  int flags = 0;
  int mask_r = 0, mask_g = 0, mask_b = 0;            // the mask colour captured at load
  float handle_x = 0, handle_y = 0;                  // drawing handle
  std::vector<std::shared_ptr<TPixmap>> pixmaps;     // one per frame
  std::vector<std::shared_ptr<TImageFrame>> frames;  // textures, made lazily
  std::vector<int> seqs;  // graphics sequence number of each frame's texture; 0 = none
  // Counts the calls that may change a frame's pixels (SetPixmap, Lock for writing): whoever
  // keeps its own copy of the pixels takes them in again when this moves, as textures are.
  uint64_t edits = 0;

  static std::shared_ptr<TImage> Create(int width, int height, int frame_count, int flags,
                                        int mask_r, int mask_g, int mask_b);
  // One frame, the whole picture; none without a picture.
  static std::shared_ptr<TImage> Load(std::shared_ptr<TPixmap> source, int flags, int mask_r,
                                      int mask_g, int mask_b);
  // `count` cells of cell_width x cell_height cut from the picture, left to right, then top to
  // bottom, from cell `first`; none when the picture holds fewer cells or the cut is invalid.
  static std::shared_ptr<TImage> LoadAnim(std::shared_ptr<TPixmap> source, int cell_width,
                                          int cell_height, int first, int count, int flags,
                                          int mask_r, int mask_g, int mask_b);

  int FrameCount() const { return static_cast<int>(pixmaps.size()); }
  // Sets a frame's pixels (masked first when the image is masked and the pixmap has no alpha)
  // and drops its texture. Indexes outside the image are ignored.
  void SetPixmap(int index, std::shared_ptr<TPixmap> pixmap);
  // The frame's pixmap, made (RGBA, transparent black) when missing; writing drops the texture.
  // None for indexes outside the image.
  std::shared_ptr<TPixmap> Lock(int index, int read, int write);
  // The frame's texture for the current graphics, made when missing or made under other
  // graphics; none when it cannot be made (the next call tries again) or index is outside.
  std::shared_ptr<TImageFrame> Frame(int index);
};

// The mask colour for later image loads; (0, 0, 0) until changed.
void SetImageMaskColor(int red, int green, int blue);

// Flags -1 stand for the default flags (masked and filtered).
std::shared_ptr<TImage> LoadImageFile(const String& path, int flags);
std::shared_ptr<TImage> LoadImageCells(const String& path, int cell_width, int cell_height,
                                       int first, int count, int flags);

// A new RGBA pixmap of the source's size: pixels of exactly the mask colour get alpha 0 and the
// mean colour (truncated) of their non-mask 3 x 3 neighbours, or black without any, so filtered
// edges do not bleed the mask colour; every other pixel keeps its colour with alpha 255.
std::shared_ptr<TPixmap> ApplyMaskColor(const TPixmap& source, int mask_r, int mask_g, int mask_b);

// Draws a frame with its top left corner at (x, y), less the image's handle, with the current
// drawing state's matrix, origin, colour and blend mode. Nothing for a frame outside the image.
void DrawImageFrame(const std::shared_ptr<TImage>& image, float x, float y, int frame);
