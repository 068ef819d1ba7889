// TerminalDisplay: the terminal as the program's display, in place of a window. Any program on
// the engine gets it: the engine asks TerminalDisplayWanted when it opens its display and, if
// so, installs the terminal as the graphics driver before it opens graphics.
//
// To the rest of the platform the terminal looks like a window whose client area is columns x
// cellw by rows x cellh pixels: a resize of the terminal is a resize of that window, and the
// pointer stands at the centre of the cell the mouse reports. What a frame shows is the cells
// its grids painted (PaintTerminalCell) over the cleared screen; Flip sends only what changed
// since the last frame the terminal took (see the terminal encoder), and while the terminal has
// not taken the last one, frames fold into the next. Lines, ovals and images are not shown;
// a rectangle fills the cells it covers whole. A terminal smaller than 40 x 24 cells shows a
// one-line request to enlarge it instead of the frame.
//
// The terminal's keys, mouse reports and pasted text reach the polled input (Input.h). Only
// POSIX systems have a terminal port; elsewhere TerminalDisplayWanted is always false.
#pragma once

#include <cstdint>

// --terminal on the command line, or no display to open a window on (DISPLAY and
// WAYLAND_DISPLAY unset, or SDL's video failing to start) while standard input and output are a
// terminal.
bool TerminalDisplayWanted();

// Takes the terminal over and installs it as the graphics driver, for cells of cellw x cellh
// pixels. Fatal, naming what is missing, when the process has no terminal it can use.
void UseTerminalDisplay(int cellw, int cellh);

// Whether the terminal is the display.
bool TerminalDisplayOn();

// The smallest terminal a frame is shown on; a smaller one shows kEnlargeTerminal.
inline constexpr int kSmallestTerminalColumns = 40;
inline constexpr int kSmallestTerminalRows = 24;
inline constexpr char kEnlargeTerminal[] = "Please enlarge the terminal to at least 40 x 24";

// Paints one cell of the frame being drawn, at a position in terminal cells (outside the
// terminal: nothing). A glyph or colour (0xRRGGBB) below 0 keeps what the cell shows.
void PaintTerminalCell(int column, int row, int glyph, int32_t fg, int32_t bg);
