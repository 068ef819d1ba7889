// WebGL cannot draw pixels straight from memory (no glDrawPixels): the pixmap becomes a texture
// for one point-sampled quad over exactly its pixels, drawn with its texels unchanged.
#include <algorithm>

#include "platform/draw/PixmapDraw.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/pixmap/TexturePixmap.h"
#include "platform/window/GLHeaders.h"

void DrawPixmapPixels(const TPixmap& rgba, int x, int y, int screen_height) {
  if (x < 0 || rgba.width < 1 || rgba.height < 1) return;
  // Only the rows inside the window, as pixels drawn from memory would be.
  const int first = std::max(0, -y), last = std::min(rgba.height, screen_height - y);
  if (first >= last) return;
  const int w = rgba.width, h = last - first;
  const int tw = TextureSizeFor(w), th = TextureSizeFor(h);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture == 0) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.PixelPtr(0, first));
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float u = static_cast<float>(w) / tw, v = static_cast<float>(h) / th;
  const float x0 = static_cast<float>(x), x1 = static_cast<float>(x + w);
  const float y0 = static_cast<float>(y + first), y1 = static_cast<float>(y + last);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y0);
  glTexCoord2f(u, 0);
  glVertex2f(x1, y0);
  glTexCoord2f(u, v);
  glVertex2f(x1, y1);
  glTexCoord2f(0, v);
  glVertex2f(x0, y1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glDeleteTextures(1, &texture);
}
