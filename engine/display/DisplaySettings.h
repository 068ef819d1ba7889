// The engine-wide display settings: grid size, tileset, palette, title and scale from the
// display configuration file, and the values derived from them when the display opens.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"

class TImage;

struct DisplaySettings {
  int32_t width = 96;                           // grid columns
  int32_t height = 32;                          // grid rows
  String tileset = u"data\\image\\curses.png";  // base path: "_fg.png" and "_bg.png" are derived
  String pallet = u"data\\image\\pallet.png";
  String title = u"Gloamreach";
  int32_t scale = 1;  // whole-number pixel factor; once open, the one in effect (Placement.h)
  bool configloaded = false;  // true once a configuration file was read to its end
  // The grid follows its window (GridFollow.h): width and height become the size in effect and
  // change with the window; configwidth and configheight keep the size asked for. Set before
  // OpenDisplay (DisplayOptions::followwindow does it for a display built in code).
  bool followwindow = false;
  int32_t configwidth = 0;
  int32_t configheight = 0;

  // Derived by OpenDisplay.
  uint8_t cellw = 0;  // glyph cell size in pixels, before scaling
  uint8_t cellh = 0;
  int32_t screenw = 0;  // the grid's picture in pixels: width x cellw x scale
  int32_t screenh = 0;
  int32_t originx = 0;  // its top-left pixel in the window (a window larger than the picture
  int32_t originy = 0;  // shows it centred)
  std::shared_ptr<TImage> tilesfg;  // 256 frames: glyph shapes
  std::shared_ptr<TImage> tilesbg;  // 256 frames: cell backgrounds
};

// The one record, alive for the whole run.
extern DisplaySettings display;

// The palette: red of colour n at byte n, green at 256 + n, blue at 512 + n.
extern uint8_t palletdata[768];
