// GLContext: the native record of one OpenGL window, shared by the window graphics and the
// system's own way of opening and presenting windows (GLWindow.cpp, or its web counterpart).
#pragma once

#include <SDL.h>

struct TGLContext {
  SDL_Window* window = nullptr;
  SDL_GLContext glcontext = nullptr;
  int width = 0;  // client size in pixels, as measured
  int height = 0;
  int depth = 0;  // 0 windowed, else bits per pixel of the full-screen mode
  int hertz = 0;
  int flags = 0;
  int swapinterval = -1;  // last interval set on this context; -1 unknown (desktop only)
};
