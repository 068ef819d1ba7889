// Window control in a browser: the window is the page's canvas, which always fills the viewport
// and follows it (ViewportCanvas.h), so every page window is resizable. Full screen is the
// browser's Fullscreen API on the whole page: the viewport becomes the screen and the canvas
// follows it. Browsers grant it only just after the player pressed a key or clicked, which is
// when F11 and Alt+Enter ask for it; a request at any other time is refused without a word.
#include "platform/window/WindowControl.h"

#include <SDL.h>
#include <emscripten.h>

#include "platform/window/GLContext.h"
#include "platform/window/GLGraphics.h"
#include "platform/window/GraphicsDriver.h"

// clang-format off
EM_JS(int, gloam_is_full_screen, (), {
  return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0;
});

EM_JS(void, gloam_set_full_screen, (int on), {
  const page = document.documentElement;
  const call = on ? (page.requestFullscreen || page.webkitRequestFullscreen)
                  : (document.exitFullscreen || document.webkitExitFullscreen);
  if (!call) return;  // a browser without it (a phone's Safari) keeps its own full screen
  try {
    const asked = call.call(on ? page : document, {navigationUI: 'hide'});
    if (asked && asked.catch) asked.catch(function () {});
  } catch (e) {
    // Refused: no key press or click just before it.
  }
});
// A whole number of device pixels at least devicePixelRatio (a ratio a hair above a whole one
// is that one), plus the page's pinch zoom steps (page.js keeps them in Module.gloamZoom).
EM_JS(int, gloam_floor_scale, (), {
  const ratio = Math.max(1, Math.ceil((window.devicePixelRatio || 1) - 0.01));
  return ratio + Math.max(0, Module['gloamZoom'] | 0);
});
// clang-format on

bool IsFullScreen() {
  return CurrentSdlWindow() && gloam_is_full_screen();
}

void SetFullScreen(bool on) {
  if (!CurrentSdlWindow() || on == IsFullScreen()) return;
  gloam_set_full_screen(on ? 1 : 0);
}

void ToggleFullScreen() {
  SetFullScreen(!IsFullScreen());
}

// The page's window has no size of its own to come back to: the canvas's size now.
bool WindowedSize(int& width, int& height) {
  SDL_Window* window = CurrentSdlWindow();
  if (!window) return false;
  SDL_GetWindowSize(window, &width, &height);
  return width > 0 && height > 0;
}

int FloorScale() {
  return CurrentSdlWindow() ? gloam_floor_scale() : 1;
}

// SDL reports the pointer in the canvas's buffer pixels, which are the drawable's.
void ClientToDrawable(int x, int y, int& px, int& py) {
  px = x;
  py = y;
}

void SetWindowTitle(const String& title) {
  WindowTitle = title;
  if (SDL_Window* window = CurrentSdlWindow()) SDL_SetWindowTitle(window, ToUtf8(title).c_str());
}
