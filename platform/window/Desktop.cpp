#include "platform/window/Desktop.h"

#include <SDL.h>

bool UsableDesktopSize(int& width, int& height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_Rect usable;
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  if (known) width = usable.w, height = usable.h;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return known;
}
