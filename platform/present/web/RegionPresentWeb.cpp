// A browser shows the whole canvas each time the program gives it a turn: there is no presenting
// of a region, and frames are drawn whole.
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
