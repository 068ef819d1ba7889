#include "platform/window/SdlVideo.h"

#include <SDL.h>

int InitSdlVideo() {
  // Read by SDL only while video starts: a start without it leaves the process unaware.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  return SDL_InitSubSystem(SDL_INIT_VIDEO);
}
