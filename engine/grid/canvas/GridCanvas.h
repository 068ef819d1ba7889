// GridCanvas: tilemap::Draw's fast way. The cells of a view are painted on the CPU into a canvas
// kept per grid (CellCanvas, one texture), repainting only the cells that differ from what the
// canvas already shows, and the canvas is drawn as one quad. The picture is exactly that of
// drawing each cell's rectangle or image frames one by one: the same glyph texels tinted by the
// same palette colours, and alpha 0 (window untouched) wherever nothing would be drawn.
//
// A canvas is repainted whole when the palette, the transparent colour or the glyph images'
// pixels changed, and made again for another view size or a new OpenGL context. A few canvases
// are kept, for the grids drawn most recently.
#pragma once

#include "engine/grid/canvas/CellView.h"

// Draws the view with its top-left cell at window pixel (px, py) (plus the drawing origin) at
// `scale` window pixels per tileset pixel, through the canvas kept for `owner`. False, with nothing
// drawn, when the drawing state, the glyph images or the size are such that the canvas could not
// reproduce the cell-by-cell picture exactly; the caller then draws cell by cell. Only the cells
// that fall in the window are painted.
bool DrawViewOnCanvas(const void* owner, const CellView& view, int px, int py, int transparentcolor,
                      int scale);

// The colour number that drawing the view cell by cell leaves as the drawing colour: that of the
// last layer drawn; -1 when no layer is drawn.
int LastColourSet(const CellView& view, int transparentcolor);
