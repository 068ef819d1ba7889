// WebGL has no proxy textures: the largest side it takes is all it tells.
#include "platform/draw/TextureLimit.h"
#include "platform/process/Fatal.h"
#include "platform/window/GLHeaders.h"

void FitTextureSize(int& tw, int& th) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (largest < 1) Fatal(u"Unable to calculate tex size");
  while (tw > largest || th > largest) {
    if (tw > 1) tw /= 2;
    if (th > 1) th /= 2;
  }
}
