// Window graphics in a browser: the window is the page's canvas and its OpenGL context a WebGL 2
// context, on which Emscripten emulates the fixed-function OpenGL the drawing driver uses. The
// context keeps its drawing buffer between frames (linked with GL_TESTING, Emscripten's switch
// for preserveDrawingBuffer), so a frame left out as unchanged still shows the last one.
// Presenting is handing the browser its turn: the page shows the canvas then.
//
// The canvas fills the viewport whatever size a program asks for (ViewportCanvas.h): its drawing
// buffer follows the viewport from frame to frame, and the engine places its picture in it.
#include <SDL.h>

#include "platform/time/web/BrowserTurns.h"
#include "platform/window/GLContext.h"
#include "platform/window/GLGraphics.h"
#include "platform/window/WindowControl.h"
#include "platform/window/web/ViewportCanvas.h"

namespace {

uint64_t turns_at_last_flip = 0;

// WebGL 2 is OpenGL ES 3: no compatibility profile to ask for. Depth, stencil and alpha only
// when asked for, as on the desktop (without alpha the page does not show through).
void RequestPixelFormat(int flags) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & GFX_ALPHA_BUFFER) ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & GFX_DEPTH_BUFFER) ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & GFX_STENCIL_BUFFER) ? 8 : 0);
}

// The drawing buffer the canvas should have now, never below the smallest window the program
// allows.
void WantedSize(int& width, int& height) {
  const WindowStyle& style = CurrentWindowStyle();
  WantedCanvasSize(style.minwidth, style.minheight, width, height);
}

}  // namespace

std::vector<TGraphicsMode> TGLGraphicsDriver::GraphicsModes() {
  return {};  // a page cannot change the screen's mode
}

std::shared_ptr<TGraphics> TGLGraphicsDriver::CreateGraphics(int, int, int depth, int hertz,
                                                             int flags) {
  // Frames are paced here, by sleeping; SDL would otherwise sleep once more in every swap.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  // Keys go to the program while its canvas has the focus, not from anywhere in the document:
  // Tab and the page's own keys then reach the controls the page mirrors (web/mirror.js).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailWithSdlReason(u"Failed to open window: ");
  RequestPixelFormat(flags);
  // A page may not take the screen without the player's say: full screen opens as a canvas too.
  // Neither resizable nor HiDPI for SDL: it would size the canvas by its own rules. The window
  // is the drawing buffer, one SDL pixel to one buffer pixel.
  int width = 0, height = 0;
  WantedSize(width, height);
  std::unique_ptr<TGLContext> context =
      OpenContextWindow(0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  current = nullptr;
  return GraphicsForContext(std::move(context), depth, hertz, flags);
}

void TGLGraphicsDriver::Flip(int) {
  if (!current || !current->_context) return;
  SDL_GL_SwapWindow(current->_context->window);
  // The browser shows the canvas when it has its turn; a loop that gave none since the last
  // frame gives one now. The browser's own frame rate is the retrace a sync would wait for.
  if (BrowserTurnsGiven() == turns_at_last_flip) GiveBrowserTurn(0);
  turns_at_last_flip = BrowserTurnsGiven();
}

// A viewport that changed size gives the canvas a new drawing buffer: SDL's window takes its
// size, so the drawable measured next and the pointer positions follow, and the size change
// damages the window, so the next frame is drawn whole on the cleared buffer.
void FollowSurroundings(TGLContext& context) {
  int width = 0, height = 0, now_width = 0, now_height = 0;
  WantedSize(width, height);
  SDL_GetWindowSize(context.window, &now_width, &now_height);
  if (width != now_width || height != now_height) SDL_SetWindowSize(context.window, width, height);
}
