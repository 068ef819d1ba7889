// CellCanvas: a picture of many character cells kept on the CPU and in one texture, drawn as a
// single quad. Whoever paints it writes final colours (alpha 255) or alpha 0 for pixels that must
// leave the window untouched; under BLEND_MASK the quad then writes exactly those pixels. Only the
// rows marked dirty are uploaded at the next draw, so an unchanged canvas costs one quad.
//
// Pixels are kept as blue, green, red, alpha bytes, the layout of the window's pixels, so that
// uploading is a copy and, where the driver can, the canvas is put in the window by a blit
// (CanvasBlit.h) rather than by shading a quad.
//
// A canvas belongs to the OpenGL context it was made under (the graphics sequence number); once
// that context is gone `Current()` is false and the canvas must be made again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/FrameRecorder.h"

class CellCanvas {
 public:
  // A width x height canvas, every pixel transparent; none without current graphics, for an
  // empty size, or when the driver refuses a texture that large.
  static std::unique_ptr<CellCanvas> Create(int width, int height);
  ~CellCanvas();
  CellCanvas(const CellCanvas&) = delete;
  CellCanvas& operator=(const CellCanvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Bytes (blue, green, red, alpha) of pixel (x, y); rows run top to bottom, Width() * 4 bytes
  // apart.
  uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  // Rows y0 ... y1 - 1 were changed and go to the texture at the next Draw.
  void MarkDirty(int y0, int y1);
  // Pixels [x0, x1) x [y0, y1) were changed: their rows go to the texture at the next Draw, and
  // the rectangle is this change's damage.
  void MarkDirtyRect(int x0, int y0, int x1, int y1);
  // Made under the graphics that are current now.
  bool Current() const;
  // Uploads the dirty rows and draws the canvas with its top-left corner at (x, y) plus the
  // drawing origin, placed with the drawing matrix like an image frame of Width() x Height().
  // Pixels of alpha 0 are not drawn (the caller has BLEND_MASK set). `opaque` tells that no
  // pixel has alpha 0: the alpha test is then left out for the quad, which lets the rasteriser
  // copy texels instead of testing each (the same pixels). `backdrop` is the colour the pixels of
  // alpha 0 hold: drawn right over a clear of that colour, the canvas is drawn as opaque (see
  // TGLVellumDriver::DrawCanvasQuad). The drawing state is left as it was. An unchanged canvas
  // drawn again gives the driver the same recorded quad, so an unchanged frame can be left out.
  void Draw(float x, float y, bool opaque = false, std::array<uint8_t, 3> backdrop = {0, 0, 0});

 private:
  CellCanvas() = default;
  void Upload();

  int width_ = 0, height_ = 0;
  int texture_w_ = 0, texture_h_ = 0;  // power-of-two sizes unless the driver takes any size
  unsigned name_ = 0;
  unsigned blit_source_ = 0;  // a framebuffer reading the texture, when blits are possible
  int seq_ = 0;
  uint64_t version_ = 0;             // changes with every upload
  uint64_t previous_version_ = 0;    // the content before the last upload
  int dirty_y0_ = 0, dirty_y1_ = 0;  // rows waiting for upload, y0 <= y < y1
  std::vector<PixelRect> damage_;    // rectangles changed since the last upload
  std::shared_ptr<const std::vector<PixelRect>> uploaded_damage_;  // what the last upload changed
  std::vector<uint8_t> pixels_;
};

// True when the current drawing state draws rectangles and image frames at scale (scale, scale)
// onto whole pixels exactly as a CellCanvas draw writes them: the OpenGL 2D driver, BLEND_MASK,
// full alpha, no rotation, a whole-number origin and no rectangle handle.
bool CellCanvasMatchesDrawingState(int scale);
