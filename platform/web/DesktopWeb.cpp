// In a browser the canvas fills the viewport whatever size the program asks for
// (ViewportCanvas.h), and the program places its picture in it: there is no desktop to fit a
// window into beforehand.
#include "platform/Desktop.h"

bool UsableDesktopSize(int&, int&) {
  return false;
}
