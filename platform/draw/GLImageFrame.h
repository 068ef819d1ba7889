// GLImageFrame: the texture behind one frame of an image. `TGLImageFrame` is an OpenGL texture
// of power-of-two size holding the frame's pixmap at its top left corner. A frame belongs to the
// OpenGL context of the graphics sequence number it was made under (`seq`); dropping a frame of
// the latest context queues its texture name, and the queue is deleted at the next texture
// creation if that context is still the current one.
#pragma once

#include <memory>

#include "platform/draw/ImageFrame.h"

class TPixmap;

class TGLImageFrame : public TImageFrame {
 public:
  float u0 = 0, v0 = 0;
  float u1 = 0, v1 = 0;          // texture coordinates of the frame's right and bottom edge
  float uscale = 0, vscale = 0;  // 1 / texture width, 1 / texture height
  int name = 0;                  // OpenGL texture name
  int seq = 0;                   // graphics sequence number at creation

  // A texture of the pixmap with filtering and mipmaps as the image flags ask; none when the
  // pixmap is empty or the texture cannot be made. Needs a current OpenGL context. Fatal
  // ("Unable to calculate tex size") when not even a 1 x 1 texture is accepted.
  static std::shared_ptr<TGLImageFrame> CreateFromPixmap(const std::shared_ptr<TPixmap>& pixmap,
                                                         int flags);

  ~TGLImageFrame() override;
  void Draw(float x0, float y0, float x1, float y1, float tx, float ty, float sx, float sy,
            float sw, float sh) override;
};
