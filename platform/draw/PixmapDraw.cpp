#include "platform/draw/PixmapDraw.h"

#include "platform/pixmap/TPixmap.h"
#include "platform/window/GLHeaders.h"

void DrawPixmapPixels(const TPixmap& rgba, int x, int y, int screen_height) {
  // Row by row, so the pixmap's top row lands on screen row y whatever GL's row order.
  glPixelZoom(1, 1);
  for (int row = 0; row < rgba.height; ++row) {
    int screen_y = y + row;
    if (screen_y < 0 || screen_y >= screen_height || x < 0) continue;
    glRasterPos2i(x, screen_y + 1);
    glDrawPixels(rgba.width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.PixelPtr(0, row));
  }
}
