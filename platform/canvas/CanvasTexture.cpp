#include "platform/canvas/CanvasTexture.h"

#include "platform/window/GLHeaders.h"

void AllocateCanvasTexture(int width, int height) {
  // An unsized internal format lets the driver keep the texels as they are given (Mesa then
  // picks a BGRA texture), so uploads are copies and blits to the window are copies too.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

void UploadCanvasRows(const uint8_t* bgra, int width, int y0, int rows) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}
