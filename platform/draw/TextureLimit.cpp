#include "platform/draw/TextureLimit.h"

#include "platform/process/Fatal.h"
#include "platform/window/GLHeaders.h"

void FitTextureSize(int& tw, int& th) {
  // The proxy texture asks the driver itself, which knows limits beyond the largest side
  // (memory, the texel format).
  for (;;) {
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, 4, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    if (width != 0) return;
    if (tw == 1 && th == 1) Fatal(u"Unable to calculate tex size");
    if (tw > 1) tw /= 2;
    if (th > 1) th /= 2;
  }
}
