// Graphics: the one game window and its presentation. `OpenGraphics` closes whatever is open,
// asks the installed graphics driver (GraphicsDriver.h) for a new window, makes it current and
// starts polled input for it; `Flip` presents frames, paced by the clock when the window was
// opened windowed with a refresh rate. Without a driver of the program's own, the OpenGL 2D driver
// (GLVellumDriver.h) is installed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/GraphicsDriver.h"

// Installs the driver that OpenGraphics uses, with the flag word ORed into every opening.
// Without one, OpenGraphics installs the OpenGL 2D driver with the default flag word 2.
void SetGraphicsDriver(std::shared_ptr<TGraphicsDriver> driver, int defaultflags = GFX_BACK_BUFFER);
TGraphicsDriver* GetGraphicsDriver();

// Closes any open graphics and opens a window of width x height client pixels: depth 0 is a
// window, any other depth full screen. Ends the process (Fatal) when no window can be had.
std::shared_ptr<TGraphics> OpenGraphics(int width, int height, int depth, int hertz, int flags);
// Closes the graphics OpenGraphics opened; registered at exit by the first OpenGraphics.
void CloseGraphics();
// Makes graphics current and reads their measured size (ScreenWidth/ScreenHeight).
void SetGraphics(const std::shared_ptr<TGraphics>& graphics);
std::shared_ptr<TGraphics> CurrentGraphics();

// Presents the back buffer: -1 paced (see FramePacer), 0 at once, else on the vertical retrace.
// Afterwards the window's size is measured again: a window that was resized is made current
// anew at its new size, so the next frame is drawn for it.
void Flip(int sync = -1);

// Client size in pixels of the current graphics, as measured when made current or after the
// last Flip; 0 when none.
int ScreenWidth();
int ScreenHeight();
