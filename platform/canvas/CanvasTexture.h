// CanvasTexture: the texture behind a cell canvas, whose pixels are kept as blue, green, red,
// alpha bytes (CellCanvas.h). Desktop OpenGL takes those bytes as they are; where the driver
// only takes red, green, blue, alpha (WebGL), the rows are reordered on their way up.
#pragma once

#include <cstdint>

// Storage for level 0 of the bound texture, width x height texels, contents undefined.
void AllocateCanvasTexture(int width, int height);

// Rows y0 ... y0 + rows - 1 of the bound texture from `bgra`, `width` pixels per row, rows
// width * 4 bytes apart.
void UploadCanvasRows(const uint8_t* bgra, int width, int y0, int rows);
