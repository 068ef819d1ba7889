// Opening and presenting OpenGL windows on a desktop: an SDL window with a compatibility-profile
// context, resizable or full screen on request, buffer swaps with the asked swap interval.
#include <SDL.h>

#include <algorithm>

#include "platform/process/Fatal.h"
#include "platform/window/GLContext.h"
#include "platform/window/GLGraphics.h"
#include "platform/window/SdlVideo.h"
#include "platform/window/WindowControl.h"

namespace {

// Pixel format: RGBA, colour depth left to the system; extra buffers only when asked for.
void RequestPixelFormat(int flags) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (flags & GFX_BACK_BUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & GFX_ALPHA_BUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & GFX_DEPTH_BUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & GFX_STENCIL_BUFFER) ? 1 : 0);
  int accum = (flags & GFX_ACCUM_BUFFER) ? 1 : 0;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
}

// Full screen: the asked mode, once more without the refresh rate if that fails.
void SetDisplayMode(SDL_Window* window, int width, int height, int hertz) {
  SDL_DisplayMode mode{};
  mode.w = width;
  mode.h = height;
  mode.refresh_rate = hertz;
  if (SDL_SetWindowDisplayMode(window, &mode) == 0) return;
  mode.refresh_rate = 0;
  if (hertz != 0 && SDL_SetWindowDisplayMode(window, &mode) == 0) return;
  Fatal(u"GLGraphicsDriver failed to set display mode");
}

// Without a window system SDL falls back to drivers that draw nowhere; a game window there
// would be invisible, so that counts as a failure unless SDL_VIDEODRIVER asked for one of them.
void StartVideo() {
  if (InitSdlVideo() != 0) FailWithSdlReason(u"Failed to open window: ");
  const char* chosen = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool headless =
      chosen && (SDL_strcmp(chosen, "offscreen") == 0 || SDL_strcmp(chosen, "dummy") == 0);
  if (headless && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Fatal(u"Failed to open window: no window system available (DISPLAY=" +
          FromUtf8(SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "") + u")");
  }
}

}  // namespace

std::vector<TGraphicsMode> TGLGraphicsDriver::GraphicsModes() {
  std::vector<TGraphicsMode> modes;
  if (InitSdlVideo() != 0) return modes;  // modes in pixels, as the windows will have them
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    modes.push_back(
        {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return modes;
}

std::shared_ptr<TGraphics> TGLGraphicsDriver::CreateGraphics(int width, int height, int depth,
                                                             int hertz, int flags) {
  StartVideo();
  RequestPixelFormat(flags);
  // The drawable may have more pixels than the window has points (HiDPI); drawing uses them.
  Uint32 windowflags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  int position = SDL_WINDOWPOS_CENTERED;
  const WindowStyle& style = CurrentWindowStyle();
  const bool resizable = depth == 0 && style.resizable;
  if (depth != 0) {
    windowflags |= SDL_WINDOW_FULLSCREEN;
    position = 0;
  } else if (style.fullscreen) {
    windowflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  if (resizable) {
    windowflags |= SDL_WINDOW_RESIZABLE;
    if (style.width > 0 && style.height > 0) width = style.width, height = style.height;
    width = std::max(width, style.minwidth);
    height = std::max(height, style.minheight);
  }
  std::unique_ptr<TGLContext> context =
      OpenContextWindow(position, position, width, height, windowflags);
  current = nullptr;
  if (resizable) SDL_SetWindowMinimumSize(context->window, style.minwidth, style.minheight);
  if (depth != 0) SetDisplayMode(context->window, width, height, hertz);
  SDL_ShowWindow(context->window);
  if (depth != 0) SDL_WarpMouseInWindow(context->window, width / 2, height / 2);
  return GraphicsForContext(std::move(context), depth, hertz, flags);
}

void FollowSurroundings(TGLContext&) {}

void TGLGraphicsDriver::Flip(int sync) {
  if (!current || !current->_context) return;
  TGLContext& c = *current->_context;
  int interval = sync != 0 ? 1 : 0;
  // Drivers without swap control refuse; presentation goes on regardless.
  if (c.swapinterval != interval && SDL_GL_SetSwapInterval(interval) == 0) {
    c.swapinterval = interval;
  }
  SDL_GL_SwapWindow(c.window);
}
