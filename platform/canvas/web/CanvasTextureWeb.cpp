// WebGL takes texels as red, green, blue, alpha bytes only: the canvas's blue, green, red, alpha
// rows are reordered on their way up. The texture then holds the same colours.
#include <vector>

#include "platform/canvas/CanvasTexture.h"
#include "platform/window/GLHeaders.h"

void AllocateCanvasTexture(int width, int height) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void UploadCanvasRows(const uint8_t* bgra, int width, int y0, int rows) {
  const size_t count = static_cast<size_t>(width) * rows;
  std::vector<uint8_t> rgba(count * 4);
  for (size_t i = 0; i < count * 4; i += 4) {
    rgba[i] = bgra[i + 2];
    rgba[i + 1] = bgra[i + 1];
    rgba[i + 2] = bgra[i];
    rgba[i + 3] = bgra[i + 3];
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}
