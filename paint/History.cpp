/*
 * Finds which cells changed between the canvas and the shadow and records them as steps. Commit
 * compares the two with ChangedArea and pushes the changed rectangle as it was and as it is. Undo
 * and Redo put a step's cells back into both the canvas and the shadow, so the next commit
 * compares against what is shown.
 */
#include "History.h"

#include <gloamreach/engine.h>

#include <cstring>

namespace {

// Whether row y of the two grids differs in any plane, between columns x0 and x1 (excluded).
bool RowDiffers(const tilemap& a, const tilemap& b, int y, int x0, int x1) {
  const size_t plane = static_cast<size_t>(a.tmapw) * a.tmaph;
  for (size_t k = 0; k < 3; ++k) {
    // The grid holds three planes of w*h bytes one after another; cell (x, y) of plane k is at
    // k*w*h + y*w + x.
    const size_t at = k * plane + static_cast<size_t>(y) * a.tmapw + x0;
    if (std::memcmp(a.tmap.data() + at, b.tmap.data() + at, static_cast<size_t>(x1 - x0)) != 0)
      return true;
  }
  return false;
}

bool ColumnDiffers(const tilemap& a, const tilemap& b, int x, int y0, int y1) {
  const size_t plane = static_cast<size_t>(a.tmapw) * a.tmaph;
  for (int y = y0; y < y1; ++y)
    for (size_t k = 0; k < 3; ++k) {
      const size_t at = k * plane + static_cast<size_t>(y) * a.tmapw + x;
      if (a.tmap[at] != b.tmap[at]) return true;
    }
  return false;
}

std::shared_ptr<tilemap> CellsOf(const std::shared_ptr<tilemap>& grid, const Rect& r) {
  auto cells = tilemap::Create(r.w, r.h);
  tilemap::CopyRect(grid, r.x, r.y, r.w, r.h, cells, 0, 0, 1);
  return cells;
}

}  // namespace

Rect ChangedArea(const tilemap& a, const tilemap& b) {
  const int w = a.tmapw, h = a.tmaph;
  int top = 0, bottom = h;
  while (top < h && !RowDiffers(a, b, top, 0, w)) ++top;
  // With no changed row the area is empty. Otherwise row top differs, so the three scans below
  // stop within the grid.
  if (top == h) return {};
  while (!RowDiffers(a, b, bottom - 1, 0, w)) --bottom;
  int left = 0, right = w;
  while (!ColumnDiffers(a, b, left, top, bottom)) ++left;
  while (!ColumnDiffers(a, b, right - 1, top, bottom)) --right;
  // One changed cell at (5, 3) gives top 3, bottom 4, left 5, right 6: the rectangle {5, 3, 1, 1}.
  return {left, top, right - left, bottom - top};
}

void History::Reset(const std::shared_ptr<tilemap>& canvas) {
  shadow_ = canvas->Copy();
  steps_.clear();
  done_ = 0;
}

uint64_t History::State() const {
  // The state is the id of the last step in effect, not a count. After undoing and making a new
  // change, the state differs from one saved earlier.
  return done_ == 0 ? 0 : steps_[done_ - 1].id;
}

void History::Push(Step step) {
  steps_.resize(done_);  // a new change drops what was undone
  step.id = next_id_++;
  steps_.push_back(std::move(step));
  done_ = steps_.size();
}

bool History::Commit(const std::shared_ptr<tilemap>& canvas) {
  const Rect area = ChangedArea(*shadow_, *canvas);
  if (area.Empty()) return false;
  Push({0, area, CellsOf(shadow_, area), CellsOf(canvas, area), false});
  tilemap::CopyRect(canvas, area.x, area.y, area.w, area.h, shadow_, area.x, area.y, 1);
  return true;
}

void History::CommitReplacement(const std::shared_ptr<tilemap>& before,
                                const std::shared_ptr<tilemap>& after) {
  Push({0, {}, before->Copy(), after->Copy(), true});
  shadow_ = after->Copy();
}

void History::Apply(const Step& step, const std::shared_ptr<tilemap>& cells,
                    std::shared_ptr<tilemap>& canvas) {
  if (step.whole) {
    // Canvas and shadow each get their own copy, so the tools never change the step's grid in
    // place.
    canvas = cells->Copy();
    shadow_ = cells->Copy();
    return;
  }
  const Rect& r = step.area;
  tilemap::CopyRect(cells, 0, 0, r.w, r.h, canvas, r.x, r.y, 1);
  tilemap::CopyRect(cells, 0, 0, r.w, r.h, shadow_, r.x, r.y, 1);
}

bool History::Undo(std::shared_ptr<tilemap>& canvas) {
  Commit(canvas);  // a change not yet committed is a step of its own
  if (done_ == 0) return false;
  --done_;
  Apply(steps_[done_], steps_[done_].before, canvas);
  return true;
}

bool History::Redo(std::shared_ptr<tilemap>& canvas) {
  if (done_ == steps_.size()) return false;
  Apply(steps_[done_], steps_[done_].after, canvas);
  ++done_;
  return true;
}
