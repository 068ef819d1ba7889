// View: the part of the canvas shown in the view area, at a whole zoom, scrolled so that the
// view never leaves the canvas. The pointer's window cell becomes a canvas cell here.
#pragma once

#include <gloamreach/engine.h>

#include <memory>

#include "Geometry.h"

class View {
 public:
  static constexpr int kMaxZoom = 8;

  int Zoom() const { return zoom_; }
  Cell Scroll() const { return scroll_; }
  // Zooms by `steps` whole steps, keeping the canvas cell under `anchor` in place.
  void ZoomBy(int steps, const tilemap& canvas, Cell anchor);
  void ScrollBy(int dx, int dy, const tilemap& canvas);
  // Keeps the scroll inside the canvas (after a resize or a new canvas).
  void Clamp(const tilemap& canvas);

  // Canvas cells shown across and down.
  int Columns(const tilemap& canvas) const;
  int Rows(const tilemap& canvas) const;
  // The canvas cell under window cell (x, y); false when that is outside the shown canvas.
  bool CellAt(int x, int y, const tilemap& canvas, Cell& cell) const;
  // The canvas cell under window cell (x, y), wherever it is (for a drag that leaves the view).
  Cell CellToward(int x, int y) const;

  // Copies the shown cells into `shown` (made the right size) for the overlay to change, then
  // draws them zoomed into the view area.
  void Prepare(const std::shared_ptr<tilemap>& canvas, std::shared_ptr<tilemap>& shown) const;
  void Draw(const std::shared_ptr<tilemap>& shown) const;

 private:
  int zoom_ = 1;
  Cell scroll_;
};
