#include "platform/input/MirrorPage.h"

// No bridge to the system's assistive technology: the controls are kept by AssistiveMirror
// alone, and no key is taken from the program.
void ShowControlsInPage(int, const std::vector<MirroredControl>&) {}

void ShowFocusInPage(int) {}

bool TakePageRequest(MirrorRequest&) {
  return false;
}

bool PageTakesKey(const SDL_KeyboardEvent&) {
  return false;
}

void ServePage() {}
