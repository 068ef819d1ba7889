/*
 * Keeps the zoom and the scroll, meaning the top-left canvas cell shown, and converts between
 * window cells and canvas cells. Columns and Rows give how many canvas cells fit in the view area
 * at the zoom, never more than the canvas has. Clamp keeps the scroll between 0 and the canvas
 * size minus those. Prepare copies the shown cells into a view grid; the tools draw previews on
 * it, and Draw then draws it zoomed.
 */
#include "View.h"

#include <algorithm>

#include "Layout.h"

namespace {

// Division rounding toward minus infinity, so cells left of the view count as left of it.
int FloorDiv(int a, int b) {
  // For example, -1 / 2 gives -1 here, where plain division gives 0.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int View::Columns(const tilemap& canvas) const {
  return std::min(canvas.tmapw, kViewArea.w / zoom_);
}

int View::Rows(const tilemap& canvas) const {
  return std::min(canvas.tmaph, kViewArea.h / zoom_);
}

void View::Clamp(const tilemap& canvas) {
  // The upper bound is never below 0, because Columns is at most tmapw.
  scroll_.x = std::clamp(scroll_.x, 0, canvas.tmapw - Columns(canvas));
  scroll_.y = std::clamp(scroll_.y, 0, canvas.tmaph - Rows(canvas));
}

void View::ScrollBy(int dx, int dy, const tilemap& canvas) {
  scroll_.x += dx;
  scroll_.y += dy;
  Clamp(canvas);
}

void View::ZoomBy(int steps, const tilemap& canvas, Cell anchor) {
  const int zoom = std::clamp(zoom_ + steps, 1, kMaxZoom);
  if (zoom == zoom_) return;
  // The anchor's offset in window cells from the view's corner, kept across the zoom.
  const int offx = (anchor.x - scroll_.x) * zoom_, offy = (anchor.y - scroll_.y) * zoom_;
  zoom_ = zoom;
  scroll_ = {anchor.x - offx / zoom_, anchor.y - offy / zoom_};
  Clamp(canvas);
}

Cell View::CellToward(int x, int y) const {
  return {scroll_.x + FloorDiv(x - kViewArea.x, zoom_),
          scroll_.y + FloorDiv(y - kViewArea.y, zoom_)};
}

bool View::CellAt(int x, int y, const tilemap& canvas, Cell& cell) const {
  if (!kViewArea.Contains({x, y})) return false;
  const Cell c = CellToward(x, y);
  const Rect shown{scroll_.x, scroll_.y, Columns(canvas), Rows(canvas)};
  if (!shown.Contains(c)) return false;
  cell = c;
  return true;
}

void View::Prepare(const std::shared_ptr<tilemap>& canvas, std::shared_ptr<tilemap>& shown) const {
  const int w = Columns(*canvas), h = Rows(*canvas);
  // The view grid is made again only when its size changes.
  if (!shown || shown->tmapw != w || shown->tmaph != h) shown = tilemap::Create(w, h);
  shown->transparentcolor = canvas->transparentcolor;
  tilemap::CopyRect(canvas, scroll_.x, scroll_.y, w, h, shown, 0, 0, 1);
}

void View::Draw(const std::shared_ptr<tilemap>& shown) const {
  shown->DrawZoomed(kViewArea.x, kViewArea.y, 0, 0, -1, -1, zoom_);
}
