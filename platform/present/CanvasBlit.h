// CanvasBlit: copying a texture's pixels to the window's back buffer with a framebuffer blit
// (EXT_framebuffer_object and EXT_framebuffer_blit) instead of drawing a textured quad. A
// software rasteriser does a blit without scaling, of a texture in the window's pixel layout, as
// a copy of rows rather than by shading every pixel: for a full-window canvas that is the
// difference between a memcpy and several. The pixels are the same as drawing the quad with
// point sampling and no alpha test: each texel lands on one pixel.
#pragma once

// The current context offers framebuffer objects and blits.
bool CanBlitTextures();

// A read framebuffer whose colour is level 0 of `texture`; 0 when that cannot be had. The
// window's framebuffer is bound again afterwards.
unsigned MakeBlitSource(unsigned texture);
void DeleteBlitSource(unsigned framebuffer);

// Copies texture pixels [sx, sx + width) x [sy, sy + height) (row 0 is the texture's first row)
// of `framebuffer` to window pixels from (x, y) on (y down, in a window `window_height` pixels
// high), the first row at the top. The drawing state's scissor box applies; blending and the
// alpha test do not.
void BlitToWindow(unsigned framebuffer, int sx, int sy, int width, int height, int x, int y,
                  int window_height);
