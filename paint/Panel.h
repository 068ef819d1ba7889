// Panel: the painter's screen grid around the canvas view: the title row, the status row and
// the panel with the glyph picker, the tools, the palette, the ink and its switches. It is
// written anew every frame; cells left at colour 255 let the canvas view show through.
#pragma once

#include <gloamreach/engine.h>

#include <memory>

struct App;

// Writes the screen grid. Drawing the check boxes also toggles one clicked in this frame.
void BuildScreen(App& app, tilemap& screen);
// Answers clicks in the panel: a glyph, a tool, a colour (left: foreground, right: background).
void PanelClicks(App& app);
// The number of palette rows shown: up to the last row holding a colour that is not black.
int PaletteRows();
