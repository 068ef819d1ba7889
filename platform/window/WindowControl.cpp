/*
 * Handles full-screen switching, the windowed size and the point-to-pixel scale for the window
 * whose context is current; each function does nothing, or returns a default, when no window is
 * current. Going full screen saves the windowed position and size in a file-level record. Leaving
 * full screen and WindowedSize read that record back. The record stays marked known afterwards, so
 * later restores reuse its most recent values.
 */
#include "platform/window/WindowControl.h"

#include <SDL.h>

#include "platform/window/GLContext.h"
#include "platform/window/GLGraphics.h"
#include "platform/window/GraphicsDriver.h"

namespace {

// Where the window stood before it went full screen, to go back to.
struct WindowedPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool known = false;
} before_fullscreen;

}  // namespace

bool IsFullScreen() {
  SDL_Window* window = CurrentSdlWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SetFullScreen(bool on) {
  SDL_Window* window = CurrentSdlWindow();
  // Returning early when the window is already in the asked state keeps the saved place from being
  // overwritten with the full-screen size.
  if (!window || on == IsFullScreen()) return;
  if (on) {
    WindowedPlace& place = before_fullscreen;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    place.known = true;
    // Desktop full screen keeps the screen's current mode instead of switching to another one.
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window, 0);
  // Some window managers keep the full-screen size; the earlier size and place are put back.
  if (before_fullscreen.known) {
    SDL_SetWindowSize(window, before_fullscreen.width, before_fullscreen.height);
    SDL_SetWindowPosition(window, before_fullscreen.x, before_fullscreen.y);
  }
}

void ToggleFullScreen() {
  SetFullScreen(!IsFullScreen());
}

bool WindowedSize(int& width, int& height) {
  SDL_Window* window = CurrentSdlWindow();
  if (!window) return false;
  if (IsFullScreen() && before_fullscreen.known) {
    width = before_fullscreen.width;
    height = before_fullscreen.height;
  } else if (IsFullScreen()) {
    // Opened full screen: the size it was opened with, which it has when windowed.
    const TGLContext& context = *GLGraphicsDriver()->current->_context;
    width = context.openw;
    height = context.openh;
  } else {
    SDL_GetWindowSize(window, &width, &height);
  }
  return width > 0 && height > 0;
}

int FloorScale() {
  SDL_Window* window = CurrentSdlWindow();
  if (!window) return 1;
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &points_w, &points_h);
  SDL_GL_GetDrawableSize(window, &pixels_w, &pixels_h);
  // When there are no more pixels than points, there is no high-DPI scaling, so the scale is 1.
  if (points_w <= 0 || pixels_w <= points_w) return 1;
  // This rounds up. For example, 3000 pixels over 1280 points gives (3000 + 1279) / 1280 = 3.
  return (pixels_w + points_w - 1) / points_w;
}

void ClientToDrawable(int x, int y, int& px, int& py) {
  px = x;
  py = y;
  SDL_Window* window = CurrentSdlWindow();
  if (!window) return;
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &points_w, &points_h);
  SDL_GL_GetDrawableSize(window, &pixels_w, &pixels_h);
  // The 64-bit product keeps x times pixels from overflowing before the division. For example, x =
  // 100 with 2560 pixels over 1280 points gives 200.
  if (points_w > 0 && pixels_w != points_w) px = static_cast<int>(int64_t{x} * pixels_w / points_w);
  if (points_h > 0 && pixels_h != points_h) py = static_cast<int>(int64_t{y} * pixels_h / points_h);
}

void SetWindowTitle(const String& title) {
  WindowTitle = title;
  // Only the current window is retitled; the stored title also captions windows created later.
  if (SDL_Window* window = CurrentSdlWindow()) SDL_SetWindowTitle(window, ToUtf8(title).c_str());
}
