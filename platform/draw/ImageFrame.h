// ImageFrame: one frame of an image as the 2D driver draws it (TVellumDriver's
// CreateFrameFromPixmap makes them; TImage in image/ keeps one per frame), and the image flags
// that say how its texture samples the pixels.
#pragma once

// Image flags (bit set).
enum : int {
  IMAGE_MASKED = 1,
  IMAGE_FILTERED = 2,
  IMAGE_MIPMAPPED = 4,
};

class TImageFrame {
 public:
  virtual ~TImageFrame() = default;
  // Draws the source rectangle (sx, sy, sw, sh) of the frame onto the local quad (x0, y0) -
  // (x1, y1), placed with the drawing matrix and the translation (tx, ty).
  virtual void Draw(float x0, float y0, float x1, float y1, float tx, float ty, float sx, float sy,
                    float sw, float sh) = 0;
};
