#include "platform/process/Lifetime.h"

#include <SDL.h>

#include <cstdlib>

void InitPlatform() {
  if (SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_TIMER) == (SDL_INIT_EVENTS | SDL_INIT_TIMER)) return;
  // Ctrl+C and SIGTERM end the process as they would any other program, rather than becoming a
  // close request that only the main loop would notice.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A failure here leaves an empty event queue; opening the window reports SDL's trouble.
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void EndProgram() {
  std::exit(0);
}
