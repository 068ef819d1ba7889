// tilemap::Draw: paints a view of the grid with the tileset and palette, laying the particles
// over the cells as it goes. Cell (x, y) of the screen lands where the display's placement puts
// it (Placement.h): at the scale in effect, offset by the picture's origin in the window.
//
// The cells are painted through a canvas kept per grid (GridCanvas.h) whenever that gives the
// same pixels as drawing each cell layer as its own rectangle or image frame; otherwise, and in
// DrawStraightforward, they are drawn one by one. Either way the drawing colour is left at the
// last colour a cell layer was drawn in.
//
// Odd arguments: a w or h below -1 is taken as 0, so such a call paints nothing and leaves the
// particles alone, but still counts as a draw (drawtime grows). A grid whose fields do not agree
// with the size of tmap is drawn as an empty grid.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Pallet.h"
#include "engine/display/Placement.h"
#include "engine/grid/DrawStraightforward.h"
#include "engine/grid/canvas/CellView.h"
#include "engine/grid/canvas/GridCanvas.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/TerminalDisplay.h"
#include "platform/draw/Vellum.h"
#include "platform/image/TImage.h"

namespace {

// The requested extent with -1 standing for the whole grid, limited to the grid.
int ViewExtent(int requested, int gridsize) {
  if (requested == -1) requested = gridsize;
  if (requested < 0) requested = 0;
  return requested > gridsize ? gridsize : requested;
}

// The scroll position pulled back so the view stays inside the grid.
int ClampScroll(int scroll, int gridsize, int extent) {
  if (scroll < 0) scroll = 0;
  return scroll > gridsize - extent ? gridsize - extent : scroll;
}

bool InsideView(const tparticle& p, int scrollx, int scrolly, int w, int h) {
  return scrollx <= p.x && p.x < scrollx + w && scrolly <= p.y && p.y < scrolly + h;
}

// Shows, moves and ages one particle inside the view. Returns true when its life ran out.
bool DrawParticle(tparticle& p, int32_t drawtime, int scrollx, int scrolly, CellView& view) {
  const bool visible = p.blinkrate == 0 || (drawtime % p.blinkrate) * 2 < p.blinkrate;
  if (visible) {
    const int vx = static_cast<int>(std::trunc(p.x)) - scrollx;
    const int vy = static_cast<int>(std::trunc(p.y)) - scrolly;
    if (p.char_ != 255) view.At(0, vx, vy) = p.char_;
    if (p.color != 255) view.At(1, vx, vy) = p.color;
    if (p.bgcolor != 255) view.At(2, vx, vy) = p.bgcolor;
  }
  if (p.life >= 0) --p.life;
  p.x += p.xv;
  p.y += p.yv;
  return p.life == 0;
}

// The cells shown, with the particles inside the view laid over them (and moved and aged).
// px, py receive the view's pixel origin.
CellView PrepareView(tilemap& grid, int x, int y, int scrollx, int scrolly, int w, int h, int& px,
                     int& py) {
  const int scale = display.scale;  // the view's place is in window cells
  const bool sound =
      grid.tmapw >= 0 && grid.tmaph >= 0 &&
      3 * static_cast<uint64_t>(grid.tmapw) * static_cast<uint64_t>(grid.tmaph) == grid.tmap.size();
  const int gridw = sound ? grid.tmapw : 0, gridh = sound ? grid.tmaph : 0;
  w = ViewExtent(w, gridw);
  h = ViewExtent(h, gridh);
  px = display.originx + x * display.cellw * scale;
  py = display.originy + y * display.cellh * scale;
  scrollx = ClampScroll(scrollx, gridw, w);
  scrolly = ClampScroll(scrolly, gridh, h);

  CellView view{w, h, std::vector<uint8_t>(3 * static_cast<size_t>(w) * h)};
  const size_t plane = static_cast<size_t>(gridw) * gridh;
  for (int k = 0; k < 3 && w > 0; ++k) {  // an empty view has no bytes to address
    for (int j = 0; j < h; ++j) {
      const uint8_t* row =
          grid.tmap.data() + k * plane + static_cast<size_t>(scrolly + j) * gridw + scrollx;
      std::copy(row, row + w, &view.At(k, 0, j));
    }
  }

  for (const std::shared_ptr<tparticle>& p : grid.tplist) {
    if (!InsideView(*p, scrollx, scrolly, w, h)) continue;
    if (DrawParticle(*p, grid.drawtime, scrollx, scrolly, view)) grid.tplist.Remove(p);
  }
  return view;
}

// One rectangle or image frame per cell layer, columns outer, rows inner, at `scale` window
// pixels per tileset pixel.
void DrawCellByCell(const CellView& view, int px, int py, int transparentcolor, int scale) {
  const int cellw = display.cellw, cellh = display.cellh;
  auto drawable = [&](uint8_t colour) { return colour != 255 && colour != transparentcolor; };
  for (int i = 0; i < view.w; ++i) {
    for (int j = 0; j < view.h; ++j) {
      const int g = view.At(0, i, j), f = view.At(1, i, j), b = view.At(2, i, j);
      const float X = static_cast<float>(i * cellw * scale + px);
      const float Y = static_cast<float>(j * cellh * scale + py);
      if (f == b) {
        if (!drawable(f)) continue;
        SetPalletColor(f);
        DrawRect(X, Y, cellw, cellh);
        continue;
      }
      if (drawable(b)) {
        SetPalletColor(b);
        DrawImageFrame(display.tilesbg, X, Y, g);
      }
      if (drawable(f)) {
        SetPalletColor(f);
        DrawImageFrame(display.tilesfg, X, Y, g);
      }
    }
  }
}

// In a terminal each cell of the view is one of the terminal's cells (scale x scale of them when
// zoomed), painted with what the window would show most of it in: a cell whose colours are the
// same is a block of that colour; a colour that is not painted leaves what was there.
void PaintViewOnTerminal(const CellView& view, int px, int py, int transparentcolor, int scale) {
  const int cellw = display.cellw, cellh = display.cellh;
  if (cellw <= 0 || cellh <= 0) return;
  auto drawable = [&](uint8_t colour) { return colour != 255 && colour != transparentcolor; };
  for (int j = 0; j < view.h; ++j) {
    for (int i = 0; i < view.w; ++i) {
      const uint8_t g = view.At(0, i, j), f = view.At(1, i, j), b = view.At(2, i, j);
      int glyph = g;
      int32_t fg = drawable(f) ? PalletRgb(f) : -1, bg = drawable(b) ? PalletRgb(b) : -1;
      if (f == b) glyph = 32, bg = fg, fg = -1;
      if (fg < 0 && bg < 0) continue;
      const int column = (px + i * cellw * scale) / cellw, row = (py + j * cellh * scale) / cellh;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) PaintTerminalCell(column + dx, row + dy, glyph, fg, bg);
      }
    }
  }
}

int DrawGrid(tilemap& grid, int x, int y, int scrollx, int scrolly, int w, int h, bool canvas,
             int zoom = 1) {
  PlaceDisplay();  // the window may have changed size since the last frame
  const int scale = display.scale * (zoom > 1 ? zoom : 1);
  SetDrawScale(static_cast<float>(scale), static_cast<float>(scale));
  int px = 0, py = 0;
  const CellView view = PrepareView(grid, x, y, scrollx, scrolly, w, h, px, py);
  if (TerminalDisplayOn()) {
    PaintViewOnTerminal(view, px, py, grid.transparentcolor, scale);
  } else if (canvas && DrawViewOnCanvas(&grid, view, px, py, grid.transparentcolor, scale)) {
    const int last = LastColourSet(view, grid.transparentcolor);
    if (last >= 0) SetPalletColor(last);
  } else {
    DrawCellByCell(view, px, py, grid.transparentcolor, scale);
  }
  ++grid.drawtime;
  SetDrawScale(1, 1);
  return 0;
}

}  // namespace

int tilemap::Draw(int x, int y, int scrollx, int scrolly, int w, int h) {
  const int result = DrawGrid(*this, x, y, scrollx, scrolly, w, h, true);
  if (!names.empty()) ShowNames(*this, x - scrollx, y - scrolly);
  return result;
}

int tilemap::DrawZoomed(int x, int y, int scrollx, int scrolly, int w, int h, int zoom) {
  return DrawGrid(*this, x, y, scrollx, scrolly, w, h, true, zoom);
}

int DrawStraightforward(tilemap& grid, int x, int y, int scrollx, int scrolly, int w, int h) {
  return DrawGrid(grid, x, y, scrollx, scrolly, w, h, false);
}
