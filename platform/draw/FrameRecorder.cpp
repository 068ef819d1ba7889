/*
 * Records the draw commands of each frame and compares them with the last frame presented, to tell
 * whether a frame can be left out or which window rectangles need drawing again. Record collects
 * commands only while the frame is intact; Interrupt hands them back and spoils the frame.
 * Presented keeps an intact frame as shown, counts the buffers that hold it and then clears the
 * pending list as Skipped does. ChangedRegion turns canvas damage into window rectangles, which
 * RegionPieces splits among the commands to redraw.
 */
#include "platform/draw/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/draw/Vellum.h"

PixelRect PixelRect::Intersect(const PixelRect& r) const {
  return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
}

namespace {

// A canvas quad is drawn under BLEND_SOLID when none of its pixels is transparent and under
// BLEND_MASK otherwise: the same picture wherever its pixels are opaque, so the two differ only
// where the content changed.
GLDrawState WithoutCanvasOpacity(const FrameCommand& command) {
  GLDrawState state = command.state;
  if (command.kind == FrameCommand::kQuad &&
      (state.blend == BLEND_MASK || state.blend == BLEND_SOLID)) {
    // Both modes become BLEND_MASK, so a canvas turning opaque or back still compares as the same
    // quad.
    state.blend = BLEND_MASK;
  }
  return state;
}

}  // namespace

bool FrameCommand::SameButContent(const FrameCommand& other) const {
  // Versions and damage are not compared: the two commands may differ only in what the texture
  // holds.
  return kind == other.kind && WithoutCanvasOpacity(*this) == WithoutCanvasOpacity(other) &&
         texture == other.texture && u1 == other.u1 && v1 == other.v1 && corners == other.corners &&
         canvas_w == other.canvas_w && canvas_h == other.canvas_h;
}

std::optional<PixelRect> FrameCommand::UprightRect() const {
  auto whole = [](float v) { return std::floor(v) == v && std::abs(v) < (1 << 24); };
  for (float v : corners)
    if (!whole(v)) return std::nullopt;
  const PixelRect rect{static_cast<int>(corners[0]), static_cast<int>(corners[1]),
                       static_cast<int>(corners[4]), static_cast<int>(corners[5])};
  // Corners run as x, y pairs from top-left through top-right and bottom-right to bottom-left; an
  // upright rectangle shares x or y between neighbours.
  const bool upright = corners[2] == corners[4] && corners[3] == corners[1] &&
                       corners[6] == corners[0] && corners[7] == corners[5];
  if (!upright || rect.Empty()) return std::nullopt;
  return rect;
}

namespace {

// The window rectangle of a command's scissor box (kept in GL's coordinates, y up), or the
// whole window.
PixelRect ScissorRect(const GLDrawState& state, int screen_w, int screen_h) {
  const PixelRect window{0, 0, screen_w, screen_h};
  if (!state.scissored) return window;
  const auto& s = state.scissor;
  // GL counts y from the bottom: on a 600-pixel-high window a box at y 100, height 50 covers
  // window rows 450 to 500.
  return window.Intersect({s[0], screen_h - s[1] - s[3], s[0] + s[2], screen_h - s[1]});
}

// The window pixels of a changed canvas quad that its last upload changed; false when the
// canvas is not shown at a whole-number scale.
bool AddCanvasDamage(const FrameCommand& quad, const PixelRect& placed, const PixelRect& clip,
                     std::vector<PixelRect>& out) {
  const int w = placed.x1 - placed.x0, h = placed.y1 - placed.y0;
  // A canvas 320 wide placed 640 wide gives sx = 2, and damage at x 10 to 20 covers window x from
  // placed.x0 + 20 to placed.x0 + 40.
  if (quad.canvas_w <= 0 || quad.canvas_h <= 0 || w % quad.canvas_w || h % quad.canvas_h)
    return false;
  const int sx = w / quad.canvas_w, sy = h / quad.canvas_h;
  for (const PixelRect& r : *quad.damage) {
    const PixelRect damaged = PixelRect{placed.x0 + r.x0 * sx, placed.y0 + r.y0 * sy,
                                        placed.x0 + r.x1 * sx, placed.y0 + r.y1 * sy}
                                  .Intersect(placed)
                                  .Intersect(clip);
    if (!damaged.Empty()) out.push_back(damaged);
  }
  return true;
}

}  // namespace

PixelRect CommandArea(const FrameCommand& command, int screen_w, int screen_h) {
  const PixelRect clip = ScissorRect(command.state, screen_w, screen_h);
  if (command.kind == FrameCommand::kClear) return clip;
  const std::optional<PixelRect> placed = command.UprightRect();
  return placed ? placed->Intersect(clip) : PixelRect{};
}

std::vector<std::vector<PixelRect>> RegionPieces(const std::vector<FrameCommand>& frame,
                                                 const std::vector<PixelRect>& region, int screen_w,
                                                 int screen_h) {
  std::vector<PixelRect> areas;
  std::vector<bool> opaque;
  for (const FrameCommand& command : frame) {
    areas.push_back(CommandArea(command, screen_w, screen_h));
    opaque.push_back(command.kind == FrameCommand::kClear || command.state.blend != BLEND_MASK);
  }
  std::vector<std::vector<PixelRect>> pieces(frame.size());
  for (const PixelRect& rect : region) {
    // Drawing starts at the last opaque command covering the whole rectangle; commands before it
    // get no piece of this rectangle.
    size_t first = 0;
    for (size_t i = 0; i < frame.size(); ++i)
      if (opaque[i] && areas[i].Contains(rect)) first = i;
    for (size_t i = first; i < frame.size(); ++i) {
      const PixelRect piece = rect.Intersect(areas[i]);
      if (!piece.Empty()) pieces[i].push_back(piece);
    }
  }
  return pieces;
}

void FrameRecorder::SetEnabled(bool on) {
  enabled_ = on;
  intact_ = false;  // the frame under way may already be partly drawn
  Forget();
}

bool FrameRecorder::Record(const FrameCommand& command) {
  if (!intact_) return false;
  pending_.push_back(command);
  return true;
}

std::vector<FrameCommand> FrameRecorder::Interrupt() {
  intact_ = false;
  // The recorded commands go back to the caller and the list is left empty.
  return std::exchange(pending_, {});
}

bool FrameRecorder::Unchanged() const {
  // Without a kept back buffer the frame must be in both buffers before a present can be left out.
  const bool both_buffers = shown_count_ >= 2 || (back_kept_ && shown_count_ >= 1);
  return intact_ && both_buffers && pending_ == shown_;
}

std::optional<std::vector<PixelRect>> FrameRecorder::ChangedRegion(int screen_w,
                                                                   int screen_h) const {
  if (!intact_ || !back_kept_ || shown_count_ == 0 || pending_.size() != shown_.size())
    return std::nullopt;
  const std::array<float, 2> pixels = {static_cast<float>(screen_w), static_cast<float>(screen_h)};
  std::vector<PixelRect> region;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const FrameCommand& now = pending_[i];
    // Drawing parts of the frame needs every command in window pixels.
    if (now.state.resolution != pixels) return std::nullopt;
    const std::optional<PixelRect> placed = now.UprightRect();
    if (now.kind == FrameCommand::kQuad && !placed) return std::nullopt;
    if (now == shown_[i]) continue;
    const FrameCommand& was = shown_[i];
    if (!now.SameButContent(was) || now.kind != FrameCommand::kQuad || !now.damage ||
        now.previous_version != was.version) {
      return std::nullopt;
    }
    if (!AddCanvasDamage(now, *placed, ScissorRect(now.state, screen_w, screen_h), region))
      return std::nullopt;
  }
  return region;
}

void FrameRecorder::Presented(bool back_kept) {
  // A broken frame leaves nothing known as shown.
  if (!intact_) {
    shown_count_ = 0;
  } else if (shown_count_ > 0 && pending_ == shown_) {
    // The same frame again now fills the second buffer; the count stops at 2.
    if (shown_count_ < 2) ++shown_count_;
  } else {
    shown_.swap(pending_);
    // A new frame is shown in one buffer only.
    shown_count_ = 1;
  }
  back_kept_ = back_kept && shown_count_ > 0;
  Skipped();
}

void FrameRecorder::Skipped() {
  pending_.clear();
  // A new frame is intact from its start only while recording is enabled.
  intact_ = enabled_;
}

void FrameRecorder::Forget() {
  shown_.clear();
  shown_count_ = 0;
  back_kept_ = false;
}
