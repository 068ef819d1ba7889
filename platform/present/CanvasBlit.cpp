/*
 * Implements the framebuffer-blit path for a canvas. The six EXT entry points are looked up
 * through SDL once and cached. CanBlitTextures checks the extension string and that every pointer
 * was found, MakeBlitSource wraps a texture in a read framebuffer, and BlitToWindow copies from it
 * with the vertical flip the window's bottom-up rows need. BlitToWindow calls the pointers
 * unchecked, so it belongs after CanBlitTextures or a nonzero MakeBlitSource.
 */
#include "platform/present/CanvasBlit.h"

#include <SDL.h>
#include <cstring>

#include "platform/window/GLHeaders.h"

namespace {

struct BlitFunctions {
  PFNGLGENFRAMEBUFFERSEXTPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSEXTPROC remove = nullptr;
  PFNGLBINDFRAMEBUFFEREXTPROC bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC status = nullptr;
  PFNGLBLITFRAMEBUFFEREXTPROC blit = nullptr;
  bool Complete() const { return gen && remove && bind && attach && status && blit; }
};

template <typename F>
void Find(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

const BlitFunctions& Functions() {
  // Filled on the first call from the context current then; every later call reuses those
  // pointers.
  static const BlitFunctions functions = [] {
    BlitFunctions f;
    Find(f.gen, "glGenFramebuffersEXT");
    Find(f.remove, "glDeleteFramebuffersEXT");
    Find(f.bind, "glBindFramebufferEXT");
    Find(f.attach, "glFramebufferTexture2DEXT");
    Find(f.status, "glCheckFramebufferStatusEXT");
    Find(f.blit, "glBlitFramebufferEXT");
    return f;
  }();
  return functions;
}

// Matches `name` only as a whole space-separated word; a hit that is only the start or end of a
// longer name is passed over and the search goes on after it.
bool HasExtension(const char* extensions, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* at = extensions; (at = std::strstr(at, name)); at += length) {
    const bool starts = at == extensions || at[-1] == ' ';
    if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

}  // namespace

bool CanBlitTextures() {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && HasExtension(extensions, "GL_EXT_framebuffer_object") &&
         HasExtension(extensions, "GL_EXT_framebuffer_blit") && Functions().Complete();
}

unsigned MakeBlitSource(unsigned texture) {
  const BlitFunctions& f = Functions();
  if (!f.Complete()) return 0;
  GLuint framebuffer = 0;
  f.gen(1, &framebuffer);
  // A name of 0 means generation failed, and 0 is also the failure result callers test for.
  if (framebuffer == 0) return 0;
  f.bind(GL_READ_FRAMEBUFFER_EXT, framebuffer);
  f.attach(GL_READ_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
  // Checked while the new framebuffer is still bound; an incomplete one is deleted so its name
  // does not leak.
  const bool complete = f.status(GL_READ_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
  f.bind(GL_READ_FRAMEBUFFER_EXT, 0);
  if (!complete) {
    f.remove(1, &framebuffer);
    return 0;
  }
  return framebuffer;
}

void DeleteBlitSource(unsigned framebuffer) {
  // 0 is the failure value of MakeBlitSource, so passing it back does nothing.
  if (framebuffer == 0 || !Functions().remove) return;
  const GLuint name = framebuffer;
  Functions().remove(1, &name);
}

void BlitToWindow(unsigned framebuffer, int sx, int sy, int width, int height, int x, int y,
                  int window_height) {
  const BlitFunctions& f = Functions();
  // Example: with window_height 480, y 0 and height 100 the destination rows run from 480 down to
  // 380, so the source's first row lands at the window's top.
  f.bind(GL_READ_FRAMEBUFFER_EXT, framebuffer);
  // The window's rows count from the bottom: the first texture row goes to the top row.
  f.blit(sx, sy, sx + width, sy + height, x, window_height - y, x + width,
         window_height - y - height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Unbinding gives the read target back to the window's framebuffer.
  f.bind(GL_READ_FRAMEBUFFER_EXT, 0);
}
