// GLContext: the native record of one OpenGL window, shared by the window graphics and the
// system's own way of opening and presenting windows (GLWindow.cpp, or its web counterpart).
#pragma once

#include <SDL.h>

#include <memory>

struct TGLContext {
  SDL_Window* window = nullptr;
  SDL_GLContext glcontext = nullptr;
  int width = 0;  // client size in pixels, as measured
  int height = 0;
  int depth = 0;  // 0 windowed, else bits per pixel of the full-screen mode
  int hertz = 0;
  int flags = 0;
  int swapinterval = -1;  // last interval set on this context; -1 unknown (desktop only)
  int openw = 0;          // client size asked for at opening, in the system's units
  int openh = 0;
};

// Opens an SDL window (`flags` with SDL_WINDOW_OPENGL) and its OpenGL context, of the pixel
// format asked for beforehand, titled with the window title. The context is left not current:
// a window's context becomes current only through SetGraphics. Ends the program with SDL's
// reason when either cannot be made.
std::unique_ptr<TGLContext> OpenContextWindow(int x, int y, int width, int height, Uint32 flags);

// Brings the window's size up to date with what surrounds it, before its drawable is measured
// after every frame: a page's canvas follows the browser's viewport (GLWindowWeb.cpp), while a
// desktop window has its size from the window system already.
void FollowSurroundings(TGLContext& context);

class TGraphics;

// Window graphics around an open window and its context: the context's drawable size measured,
// and the mode it was asked for (`depth` 0 for a window) kept.
std::shared_ptr<TGraphics> GraphicsForContext(std::unique_ptr<TGLContext> context, int depth,
                                              int hertz, int flags);

// The SDL window of the graphics whose context is current; null when none is.
SDL_Window* CurrentSdlWindow();

// Ends the program with `what` followed by SDL's reason for the last failure.
[[noreturn]] void FailWithSdlReason(const char16_t* what);
