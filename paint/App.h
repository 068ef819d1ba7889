// App: the painter's whole state, one record that every part of the program is handed.
#pragma once

#include <gloamreach/engine.h>

#include <cstdint>
#include <memory>

#include "Document.h"
#include "Geometry.h"
#include "Ink.h"
#include "Recovery.h"
#include "Tools.h"
#include "View.h"

struct App {
  explicit App(const String& recoveryfolder) : recovery(recoveryfolder) {}

  Document document;
  View view;
  Ink ink;
  Recovery recovery;

  Tool tool = Tool::kBrush;
  bool filledrect = false, filledoval = false;
  int boxstroke = 1;  // 1 single, 2 double
  int fillmatch = 7;  // what a filled cell must share with the seed: 1 glyph, 2 fg, 4 bg

  // The pointer over the canvas.
  bool hovering = false;
  Cell hover;
  // A drag of the left button that began on the canvas.
  bool dragging = false;
  Cell dragstart, dragnow;
  // Panning with the middle button, or the left one while Space is held.
  bool panning = false;
  Cell panfrom;

  Rect selection;  // empty: none
  std::shared_ptr<tilemap> clipboard;
  bool pasting = false;

  bool typing = false;
  Cell textstart, textcursor;

  // The fill preview, kept while the seed and the canvas stay the same.
  std::shared_ptr<tilemap> fillmask;
  Cell fillseed;
  uint64_t fillrevision = 0;
  int fillmaskmatch = -1;

  String message;  // the last command's outcome, shown in the status row
  bool quit = false;
};
