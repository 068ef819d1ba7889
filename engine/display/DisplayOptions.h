// DisplayOptions: the display's settings built in code, for programs that open the display
// without a configuration file: OpenDisplay(options) (Engine.h) takes the place of
// OpenDisplay(configpath, title). Paths are taken as given (relative ones from the working
// directory), and "\" or "/" may separate their folders.
#pragma once

#include <cstdint>

#include "platform/core/String.h"

struct DisplayOptions {
  int32_t width = 96;            // grid columns
  int32_t height = 32;           // grid rows
  int32_t scale = 1;             // whole-number pixel factor
  String title = u"Gloamreach";  // the window caption
  // The folder holding image/curses_fg.png, image/curses_bg.png and image/pallet.png: the
  // engine's own tileset and palette (Gloamreach_DATA_DIR of the CMake package, the datadir
  // variable of the pkg-config file, data/ of the source tree).
  String datafolder = u"data";
  String tileset;  // base path of BASE_fg.png and BASE_bg.png; empty: datafolder/image/curses.png
  String pallet;   // palette image; empty: datafolder/image/pallet.png
  // The player may resize and maximise the window, and F11 or Alt+Enter toggle full screen; the
  // grid is drawn at the largest whole scale that fits, centred (Placement.h).
  bool resizable = false;
  bool fullscreen = false;  // opens full screen on the desktop's own mode
  // Where the grid cannot be shown at one tileset pixel per logical pixel (per CSS pixel in a
  // browser), it takes as many cells as fit there instead, at least 40 x 24, and follows the
  // window; the program hears of each new size from GridSizeChanged (Placement.h) and lays its
  // screens out anew. Off: the grid keeps its cells and is scaled down to fit.
  bool followwindow = false;
};
