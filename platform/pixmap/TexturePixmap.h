// TexturePixmap: preparing a pixmap's pixels for a texture of power-of-two size. All results are
// new RGBA pixmaps (FORMAT_RGBA8888); the source is left alone.
#pragma once

#include <memory>

class TPixmap;

// The smallest power of two >= n (1 for n <= 1).
int TextureSizeFor(int n);

// `source` scaled to width x height by averaging the source pixels each result pixel covers
// (meant for shrinking; when growing, the nearest pixel).
std::shared_ptr<TPixmap> ResamplePixmap(const TPixmap& source, int width, int height);

// Half the size (each dimension above 1 halved, integer division), as the next mipmap level.
std::shared_ptr<TPixmap> HalvePixmap(const TPixmap& source);

// A texture_w x texture_h pixmap holding `source` at (0, 0). When the source is narrower its
// last column is repeated once at x = width, when lower its last row once at y = height (and
// the corner pixel at (width, height)), so filtering at the frame's edge reads the edge again;
// the rest is transparent black. None when the source does not fit.
std::shared_ptr<TPixmap> PadPixmap(const TPixmap& source, int texture_w, int texture_h);
