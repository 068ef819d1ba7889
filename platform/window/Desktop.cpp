#include "platform/window/Desktop.h"

#include <SDL.h>

#include "platform/window/SdlVideo.h"

bool UsableDesktopSize(int& width, int& height) {
  // The first start of video in a program (the fit of its first window): it declares the DPI
  // awareness, so the size is in the pixels its windows will have.
  if (InitSdlVideo() != 0) return false;
  SDL_Rect usable;
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  if (known) width = usable.w, height = usable.h;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return known;
}
