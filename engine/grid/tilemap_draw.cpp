// tilemap::Draw: paints a view of the grid with the tileset and palette, laying the particles
// over the cells as it goes.
//
// Odd arguments: a w or h below -1 is taken as 0, so such a call paints nothing and leaves the
// particles alone, but still counts as a draw (drawtime grows). A grid whose fields do not agree
// with the size of tmap is drawn as an empty grid.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Pallet.h"
#include "engine/grid/tilemap.h"
#include "platform/TImage.h"
#include "platform/Vellum.h"

namespace {

// The cells shown, copied out of the grid: three planes of w x h cells, w columns wide.
struct ViewBuffer {
  int w = 0, h = 0;
  std::vector<uint8_t> cells;
  uint8_t& At(int plane, int i, int j) {
    return cells[static_cast<size_t>(plane) * w * h + static_cast<size_t>(j) * w + i];
  }
};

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
bool DrawParticle(tparticle& p, int32_t drawtime, int scrollx, int scrolly, ViewBuffer& view) {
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

}  // namespace

int tilemap::Draw(int x, int y, int scrollx, int scrolly, int w, int h) {
  const int scale = display.scale;
  const int cellw = display.cellw, cellh = display.cellh;
  SetDrawScale(static_cast<float>(scale), static_cast<float>(scale));

  const bool sound = tmapw >= 0 && tmaph >= 0 &&
                     3 * static_cast<uint64_t>(tmapw) * static_cast<uint64_t>(tmaph) == tmap.size();
  const int gridw = sound ? tmapw : 0, gridh = sound ? tmaph : 0;
  w = ViewExtent(w, gridw);
  h = ViewExtent(h, gridh);
  const int px = x * cellw * scale, py = y * cellh * scale;
  scrollx = ClampScroll(scrollx, gridw, w);
  scrolly = ClampScroll(scrolly, gridh, h);

  ViewBuffer view{w, h, std::vector<uint8_t>(3 * static_cast<size_t>(w) * h)};
  const size_t plane = static_cast<size_t>(gridw) * gridh;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const size_t cell = static_cast<size_t>(scrolly + j) * gridw + (scrollx + i);
      for (int k = 0; k < 3; ++k) view.At(k, i, j) = tmap[k * plane + cell];
    }
  }

  for (const std::shared_ptr<tparticle>& p : tplist) {
    if (!InsideView(*p, scrollx, scrolly, w, h)) continue;
    if (DrawParticle(*p, drawtime, scrollx, scrolly, view)) tplist.Remove(p);
  }

  auto drawable = [this](uint8_t colour) { return colour != 255 && colour != transparentcolor; };
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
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

  ++drawtime;
  SetDrawScale(1, 1);
  return 0;
}
