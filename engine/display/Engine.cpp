#include "engine/display/Engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/display/Config.h"
#include "engine/display/DisplaySettings.h"
#include "engine/display/GridFollow.h"
#include "engine/display/Pallet.h"
#include "engine/display/Placement.h"
#include "engine/display/Tileset.h"
#include "engine/display/WindowFit.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/TerminalDisplay.h"
#include "platform/files/Path.h"
#include "platform/process/Fatal.h"
#include "platform/process/Lifetime.h"
#include "platform/window/Desktop.h"
#include "platform/window/WindowControl.h"

OptionList oklist;
OptionList yesnolist;

namespace {

bool engine_started = false;

// One side of the window: cells x cell size x scale, refused when it does not fit 32 bits (a
// wrapped product would open a window of some unrelated size).
int32_t WindowSide(int32_t cells, int cellsize, int32_t scale, const char16_t* name) {
  const int64_t pixels = static_cast<int64_t>(cells) * cellsize * scale;
  if (pixels > std::numeric_limits<int32_t>::max()) {
    Fatal(String(u"Window ") + name + u" of " + IntToString(cells) + u" cells of " +
          IntToString(cellsize) + u" pixels at scale " + IntToString(scale) + u" is too large");
  }
  return static_cast<int32_t>(pixels);
}

// A window larger than the desktop would put the grid's last rows (the footer) off the screen,
// so the scale comes down to the largest whole one that fits; everything that uses the scale
// (drawing, pointer cells) reads it from the display settings afterwards.
void FitScaleToDesktop() {
  int desktopw = 0, desktoph = 0;
  if (!UsableDesktopSize(desktopw, desktoph)) return;
  display.scale =
      FittingScale(int64_t{display.width} * display.cellw, int64_t{display.height} * display.cellh,
                   display.scale, desktopw, desktoph);
}

// A window the player may resize is never smaller than the grid at scale 1, or than the
// smallest grid a following grid shrinks to.
void SetSmallestWindow(WindowStyle& style) {
  int64_t columns = display.width, rows = display.height;
  if (display.followwindow) {
    columns = std::min(columns, int64_t{kSmallestGridWidth});
    rows = std::min(rows, int64_t{kSmallestGridHeight});
  }
  style.minwidth = static_cast<int>(std::min<int64_t>(columns * display.cellw, INT32_MAX));
  style.minheight = static_cast<int>(std::min<int64_t>(rows * display.cellh, INT32_MAX));
}

// The terminal as the window: one cell of the grid to one of the terminal's, at scale 1, the
// grid following the terminal's size where it follows its window.
void OpenTerminalDisplay(const String& caption) {
  UseTerminalDisplay(display.cellw, display.cellh);
  display.scale = 1;
  display.screenw = WindowSide(display.width, display.cellw, 1, u"width");
  display.screenh = WindowSide(display.height, display.cellh, 1, u"height");
  WindowTitle = caption;
  OpenGraphics(display.screenw, display.screenh, 0, 60, 0);
  PlaceDisplay(true);
}

// Tileset, palette and window, once the display settings are known.
void OpenConfiguredDisplay(const String& caption) {
  display.configwidth = display.width;
  display.configheight = display.height;
  LoadTileset(u"?USE_DEAFULT");
  LoadPallet(u"?USE_DEAFULT");
  if (TerminalDisplayOn() || TerminalDisplayWanted()) {
    OpenTerminalDisplay(caption);
    return;
  }
  // A size that does not fit 32 bits at the configured scale is refused before any fitting.
  WindowSide(display.width, display.cellw, display.scale, u"width");
  WindowSide(display.height, display.cellh, display.scale, u"height");
  FitScaleToDesktop();
  display.screenw = WindowSide(display.width, display.cellw, display.scale, u"width");
  display.screenh = WindowSide(display.height, display.cellh, display.scale, u"height");
  WindowTitle = caption;
  WindowStyle style = CurrentWindowStyle();
  SetSmallestWindow(style);
  int desktopw = 0, desktoph = 0;
  // A following grid on a desktop too small for it opens in a window that fits the desktop.
  if (display.followwindow && style.width == 0 && UsableDesktopSize(desktopw, desktoph) &&
      (display.screenw > desktopw || display.screenh > desktoph)) {
    style.width = std::min(display.screenw, desktopw);
    style.height = std::min(display.screenh, desktoph);
  }
  // A size asked for (one remembered from a larger screen) is brought within this desktop.
  if (style.width > 0 && style.height > 0 && UsableDesktopSize(desktopw, desktoph)) {
    style.width = std::min(style.width, desktopw);
    style.height = std::min(style.height, desktoph);
  }
  SetWindowStyle(style);
  OpenGraphics(display.screenw, display.screenh, 0, 60, 0);
  if (style.resizable || style.fullscreen) SetFullScreenKeys(true);
  PlaceDisplay(true);
}

int32_t AtLeastOne(int32_t value, const char16_t* name) {
  if (value < 1) {
    Fatal(String(u"Invalid ") + name + u" '" + IntToString(value) +
          u"' in the display options: it must be at least 1");
  }
  return value;
}

String OrInFolder(const String& path, const String& folder, const char16_t* file) {
  return path.empty() ? folder + u"/" + file : path;
}

}  // namespace

void InitEngine() {
  if (engine_started) return;
  engine_started = true;
  InitPlatform();
  GetGraphicsDriver();  // installs the OpenGL 2D driver unless another one was set
  ClearTokens();
  std::memset(palletdata, 0, sizeof palletdata);
  oklist.AddLast(String(u"Ok"));
  yesnolist.AddLast(String(u"Yes"));
  yesnolist.AddLast(String(u"No"));
}

void OpenDisplay(const String& configpath, const String& title) {
  if (PathKind(configpath) == 1) {
    ReadConfig(configpath);
  } else if (!display.configloaded) {
    FatalAboutFile(u"Failed to read " + configpath, configpath);
  }
  OpenConfiguredDisplay(title == u"?USE_DEFAULT" ? display.title : title);
}

void OpenDisplay(const DisplayOptions& options) {
  display.width = AtLeastOne(options.width, u"width");
  display.height = AtLeastOne(options.height, u"height");
  display.scale = AtLeastOne(options.scale, u"scale");
  display.title = options.title;
  display.tileset = OrInFolder(options.tileset, options.datafolder, u"image/curses.png");
  display.pallet = OrInFolder(options.pallet, options.datafolder, u"image/pallet.png");
  display.configloaded = true;
  display.followwindow = options.followwindow;
  WindowStyle style = CurrentWindowStyle();
  style.resizable = options.resizable;
  style.fullscreen = options.fullscreen;
  SetWindowStyle(style);
  OpenConfiguredDisplay(display.title);
}
