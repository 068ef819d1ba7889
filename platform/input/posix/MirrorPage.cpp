#include "platform/input/MirrorPage.h"

// A desktop window has no page: the controls are kept by AssistiveMirror alone.
void ShowControlsInPage(int, const std::vector<MirroredControl>&) {}

void ShowFocusInPage(int) {}

bool TakePageRequest(MirrorRequest&) {
  return false;
}
