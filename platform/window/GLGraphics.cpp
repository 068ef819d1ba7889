/*
 * Window graphics on an SDL OpenGL window, and the single driver that tracks which of them is
 * current. Each TGLGraphics owns its TGLContext record. Close releases the context and the window,
 * and clears the driver's current pointer when it pointed here, so the driver is not left holding
 * a closed window. Remeasure and KeepsMeasuredSize both compare the drawable size with the stored
 * one, but only Remeasure updates the stored size.
 */
#include "platform/window/GLGraphics.h"

#include <SDL.h>

#include "platform/window/GLContext.h"

TGraphicsDriver* TGLGraphics::Driver() {
  return GLGraphicsDriver();
}

void TGLGraphics::GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) {
  TGLContext none;
  // A closed graphics reads from a default record, so every setting reports 0.
  const TGLContext& c = _context ? *_context : none;
  width = c.width;
  height = c.height;
  depth = c.depth;
  hertz = c.hertz;
  flags = c.flags;
}

void TGLGraphics::Close() {
  if (!_context) return;
  TGLGraphicsDriver* driver = GLGraphicsDriver();
  if (driver->current == this) {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    driver->current = nullptr;
  }
  SDL_GL_DeleteContext(_context->glcontext);
  SDL_DestroyWindow(_context->window);
  _context.reset();
}

bool TGLGraphics::Remeasure() {
  if (!_context) return false;
  FollowSurroundings(*_context);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(_context->window, &width, &height);
  if (width == _context->width && height == _context->height) return false;
  _context->width = width;
  _context->height = height;
  return true;
}

bool TGLGraphics::KeepsMeasuredSize() {
  if (!_context) return false;
  // SDL learns of a new size only while it takes in the window system's events; queued, they
  // reach the program's input at its next poll as ever.
  SDL_PumpEvents();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(_context->window, &width, &height);
  return width == _context->width && height == _context->height;
}

TGLGraphics::~TGLGraphics() {
  Close();
}

std::shared_ptr<TGraphics> TGLGraphicsDriver::AttachGraphics(void*, int) {
  return nullptr;
}

void TGLGraphicsDriver::SetGraphics(const std::shared_ptr<TGraphics>& graphics) {
  auto* gl = dynamic_cast<TGLGraphics*>(graphics.get());
  if (!gl || !gl->_context) {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    current = nullptr;
    return;
  }
  SDL_GL_MakeCurrent(gl->_context->window, gl->_context->glcontext);
  // -1 forces the next Flip to set the swap interval again, because the interval belongs to the
  // context that has just been made current.
  gl->_context->swapinterval = -1;
  current = gl;
}

TGLGraphicsDriver* GLGraphicsDriver() {
  static TGLGraphicsDriver driver;
  return &driver;
}
