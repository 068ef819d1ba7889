// The Gloamreach engine in one include: cell grids with coloured text, drawing and particles,
// cell-map files and PNG export, the line-input prompt, the display (configuration file or
// settings built in code, tileset and palette), gadgets, the pop-up dialog, the pointer, named
// controls and keyboard focus, input and key codes, timing, files (with atomic replacement and
// the program's folders) and streams (files and memory), and the window's size, caption and full
// screen.
//
//   #include <gloamreach/engine.h>
//
// with the installed include/ folder on the include path (the engine's own headers, which
// include each other as "platform/..." and "engine/...", sit in include/gloamreach/ beside
// this one). See docs/engine.md for a first program.
#pragma once

#include "engine/display/Config.h"
#include "engine/display/DisplayOptions.h"
#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/display/Pallet.h"
#include "engine/display/Tileset.h"
#include "engine/grid/InputLine.h"
#include "engine/grid/Scanlines.h"
#include "engine/grid/tilemap.h"
#include "engine/grid/tparticle.h"
#include "engine/grid/vector.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Popup.h"
#include "engine/ui/gadget.h"
#include "platform/core/List.h"
#include "platform/core/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/AtomicReplace.h"
#include "platform/files/FilePicker.h"
#include "platform/files/Path.h"
#include "platform/files/PersistentFiles.h"
#include "platform/image/TImage.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCodes.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/process/CommandLine.h"
#include "platform/process/Fatal.h"
#include "platform/process/Lifetime.h"
#include "platform/streams/TBankStream.h"
#include "platform/streams/TCStream.h"
#include "platform/streams/TStream.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/window/WindowControl.h"
