// Windows offers no copy of part of the back buffer to the window (GLX_MESA_copy_sub_buffer is
// an X11 extension), so every frame is drawn whole and presented by a buffer swap.
#include "platform/present/RegionPresent.h"

bool CanPresentRegion() {
  return false;
}

bool WindowHasSize(int, int) {
  return true;
}

bool PresentRegion(int, int, int, int, int) {
  return false;
}
