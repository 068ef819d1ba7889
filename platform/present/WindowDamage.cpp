#include "platform/present/WindowDamage.h"

#include <SDL.h>

#include <atomic>

namespace {

std::atomic<bool> damaged{true};

int NoteDamage(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_WINDOWEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      damaged = true;
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

void WatchWindowDamage() {
  // Stopping the event services drops every watch; adding it twice would call it twice.
  SDL_DelEventWatch(NoteDamage, nullptr);
  SDL_AddEventWatch(NoteDamage, nullptr);
  damaged = true;
}

bool TakeWindowDamage() {
  // Events are seen as the program polls its input (every pass of a frame loop). Pumping here
  // as well would mix with SDL's polling, which can then hold an event back until another one
  // comes.
  return damaged.exchange(false);
}
