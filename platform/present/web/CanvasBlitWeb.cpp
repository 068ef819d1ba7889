// WebGL offers no framebuffer blits to the window through the emulated fixed-function GL, so a
// canvas is always drawn as a quad.
#include "platform/present/CanvasBlit.h"

bool CanBlitTextures() {
  return false;
}

unsigned MakeBlitSource(unsigned) {
  return 0;
}

void DeleteBlitSource(unsigned) {}

void BlitToWindow(unsigned, int, int, int, int, int, int, int) {}
