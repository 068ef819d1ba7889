// WindowSettings: the game remembers whether its window was full screen and the window's size
// between runs, in "settings.txt" beside the progress file (never in the progress file itself).
// The file is a few lines of text:
//   fullscreen 0
//   window 1152 960
// A missing or damaged file, or a line that makes no sense, means the defaults, silently: the
// window opens as the display configuration says.
#pragma once

#include <string>

#include "platform/core/String.h"

struct WindowSettings {
  bool fullscreen = false;
  int width = 0;  // the window's client size when not full screen; 0: not known
  int height = 0;
  bool operator==(const WindowSettings&) const = default;
};

WindowSettings ParseWindowSettings(const std::string& text);
std::string FormatWindowSettings(const WindowSettings& settings);

// "settings.txt" in the progress file's folder.
String WindowSettingsPath();

// Before the display opens: a resizable window, full screen and of the size the settings file
// remembers.
void UseRememberedWindow();
// Once the display is open: the window's state is written back when the program ends (the
// window is still open then, as exit handlers run in the reverse order of their registration).
void RememberWindowAtExit();
// Writes the window's state now, when it differs from what the file holds; false on failure
// (nothing the player needs to hear about: the next run opens with the defaults).
bool RememberWindow();
