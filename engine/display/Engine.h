// Engine: one-time start-up of the engine's shared state and opening of the game screen.
//
// InitEngine starts the platform services and creates the engine-wide stores (token store,
// palette, pop-up option lists); OpenDisplay then reads the display configuration, loads the
// tileset and the palette, works out the window size and opens the window. A program may give
// the settings in code instead of a file (DisplayOptions).
#pragma once

#include <optional>

#include "engine/display/DisplayOptions.h"
#include "platform/core/List.h"
#include "platform/core/String.h"

// The pop-up dialog's option lists. An entry that is not a string is std::nullopt.
using OptionList = List<std::optional<String>>;
extern OptionList oklist;     // "Ok"
extern OptionList yesnolist;  // "Yes", "No"

// Starts the platform services, clears the token store, zeroes the palette and fills the option
// lists. Only the first call does anything.
void InitEngine();

// Reads the configuration at `configpath` (a missing file is fatal unless a configuration was
// read before), loads tileset and palette from the configured paths and opens a window of
// width x cellw x scale by height x cellh x scale pixels. When that window would not fit the
// usable desktop, the scale (display.scale) comes down to the largest whole scale that fits,
// at least 1. The title "?USE_DEFAULT" stands for the configured title. Fatal when the window
// size does not fit 32 bits. The window behaves as the platform's window style (WindowControl.h)
// asks: resizable or full screen windows are never smaller than the grid at scale 1, open at
// the size the style asks for brought within the usable desktop, and get the full-screen keys
// (F11, Alt+Enter). The grid's placement follows the window (Placement.h). With
// display.followwindow set beforehand the grid's size follows it too (GridFollow.h): such a
// window goes down to 40 x 24 cells at scale 1, and one that would not fit the desktop opens at
// the desktop's size.
void OpenDisplay(const String& configpath, const String& title);

// Opens the display from settings built in code, with no configuration file: the grid size,
// scale, title, tileset, palette and followwindow of `options` become the display settings, its
// resizable and fullscreen flags the window style, then tileset and
// palette are loaded and the window opens as above. Fatal, naming the setting, when the width,
// height or scale is below 1; tileset and palette failures are those of a configured display.
void OpenDisplay(const DisplayOptions& options);
