// In a browser the canvas has the size the program asks for and the page scrolls when it is
// larger than the browser's window: there is no desktop to fit into.
#include "platform/window/Desktop.h"

bool UsableDesktopSize(int&, int&) {
  return false;
}
