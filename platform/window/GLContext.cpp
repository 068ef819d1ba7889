/*
 * Opens an SDL window with its OpenGL context and wraps the pair as window graphics.
 * OpenContextWindow creates both, ends the program with SDL's reason if either fails, releases the
 * context so none is current, and records the asked size. GraphicsForContext then measures the
 * drawable size, stores the mode, and hands the record to a new TGLGraphics. CurrentSdlWindow
 * reads the window through the driver's current graphics.
 */
#include "platform/window/GLContext.h"

#include "platform/process/Fatal.h"
#include "platform/window/GLGraphics.h"
#include "platform/window/GraphicsDriver.h"

void FailWithSdlReason(const char16_t* what) {
  Fatal(what + FromUtf8(SDL_GetError()));
}

std::unique_ptr<TGLContext> OpenContextWindow(int x, int y, int width, int height, Uint32 flags) {
  auto context = std::make_unique<TGLContext>();
  context->window = SDL_CreateWindow(ToUtf8(WindowTitle).c_str(), x, y, width, height, flags);
  if (!context->window) FailWithSdlReason(u"Failed to open window: ");
  context->glcontext = SDL_GL_CreateContext(context->window);
  if (!context->glcontext) {
    SDL_DestroyWindow(context->window);
    FailWithSdlReason(u"Failed to create OpenGL context: ");
  }
  // Making a context current is left to SetGraphics, which also resets the cached swap interval.
  SDL_GL_MakeCurrent(nullptr, nullptr);
  context->openw = width;
  context->openh = height;
  return context;
}

std::shared_ptr<TGraphics> GraphicsForContext(std::unique_ptr<TGLContext> context, int depth,
                                              int hertz, int flags) {
  SDL_GL_GetDrawableSize(context->window, &context->width, &context->height);
  context->depth = depth;
  context->hertz = hertz;
  context->flags = flags;
  auto graphics = std::make_shared<TGLGraphics>();
  graphics->_context = std::move(context);
  return graphics;
}

SDL_Window* CurrentSdlWindow() {
  TGLGraphics* current = GLGraphicsDriver()->current;
  return current && current->_context ? current->_context->window : nullptr;
}
