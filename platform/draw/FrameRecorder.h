// FrameRecorder: keeps a frame's drawing as data instead of drawing it at once, so that a frame
// which would draw exactly what the window already shows need not be drawn or presented at all.
//
// Only drawing that overwrites pixels with values of its own is kept (clearing, and opaque or
// masked textured quads of a known texture content): a frame made of such commands gives the
// same picture whatever the buffer held before, and drawing it twice gives what drawing it once
// gives. A frame counts as unchanged only when all of it was kept, it equals the frame presented
// before, and both buffers hold that frame's picture: it was presented twice running (whether
// presenting copies or exchanges the buffers), or once by a copy that kept the back buffer.
//
// Whoever draws anything the recorder cannot keep calls Interrupt and draws the commands it
// returns first; the rest of that frame is drawn as it comes and the frame is presented.
//
// When presenting keeps the back buffer's picture (a copy to the window rather than a buffer
// exchange), a frame whose commands equal the shown frame's except in what some canvas quads'
// textures hold differs from the back buffer only inside those canvases' damage: ChangedRegion
// names that region, so that only it need be drawn and presented.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A rectangle of pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  bool Contains(const PixelRect& r) const {
    return x0 <= r.x0 && y0 <= r.y0 && r.x1 <= x1 && r.y1 <= y1;
  }
  PixelRect Intersect(const PixelRect& r) const;
  long long Area() const { return Empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
  bool operator==(const PixelRect&) const = default;
};

// The GL state a command draws with.
struct GLDrawState {
  int blend = 0;                                        // a BLEND_ mode
  std::array<uint8_t, 4> color = {255, 255, 255, 255};  // modulating colour and alpha
  std::array<uint8_t, 3> clear = {0, 0, 0};
  bool scissored = false;
  std::array<int, 4> scissor = {0, 0, 0, 0};  // GL window coordinates: x, y from below, w, h
  float line_width = 1;
  std::array<float, 2> resolution = {0, 0};  // the projection's width and height
  bool operator==(const GLDrawState&) const = default;
};

struct FrameCommand {
  enum Kind : uint8_t { kClear, kQuad };
  Kind kind = kClear;
  GLDrawState state;
  // Quads: the texture, the version of its content, texture corner (u1, v1) opposite (0, 0),
  // and the placed corners in the order (0, 0), (u1, 0), (u1, v1), (0, v1).
  unsigned texture = 0;
  uint64_t version = 0;
  float u1 = 0, v1 = 0;
  std::array<float, 8> corners = {};
  // Canvas quads: the canvas's size in pixels (the part of the texture shown), the version the
  // texture held before its last upload and the pixels that upload changed; no damage when
  // unknown.
  int canvas_w = 0, canvas_h = 0;
  unsigned blit_source = 0;  // a framebuffer reading the texture (CanvasBlit.h); 0: none
  uint64_t previous_version = 0;
  std::shared_ptr<const std::vector<PixelRect>> damage;
  bool operator==(const FrameCommand&) const = default;
  // Equal but for what the texture holds.
  bool SameButContent(const FrameCommand& other) const;
  // A quad placed without rotation or mirroring: its window rectangle; else none.
  std::optional<PixelRect> UprightRect() const;
};

// The window pixels a command draws on: a clear its scissor box, a quad its upright rectangle
// within the scissor box.
PixelRect CommandArea(const FrameCommand& command, int screen_w, int screen_h);

// For each command of `frame`, the parts of `region` it draws when only the region is redrawn,
// so that inside the region the buffer ends up as drawing the whole frame leaves it: inside each
// rectangle, drawing starts with the last command that covers all of it with opaque pixels (a
// clear, or a quad without the mask's alpha test), as that overwrites what came before. For a
// frame that ChangedRegion accepted.
std::vector<std::vector<PixelRect>> RegionPieces(const std::vector<FrameCommand>& frame,
                                                 const std::vector<PixelRect>& region, int screen_w,
                                                 int screen_h);

class FrameRecorder {
 public:
  // Off: nothing is kept and every frame is presented. Call with nothing pending.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  // Keeps the command while the frame is still being recorded; false when the caller must draw
  // it now.
  bool Record(const FrameCommand& command);
  // The frame can no longer be recorded: returns the commands kept so far, to be drawn now.
  std::vector<FrameCommand> Interrupt();
  const std::vector<FrameCommand>& Pending() const { return pending_; }

  // The whole frame was kept and the window's buffers already show it.
  bool Unchanged() const;
  // The window rectangles (pixels, y down) outside which the pending frame, drawn whole, would
  // leave the back buffer as it is; none when the frame must be drawn whole: it was not kept
  // whole, the back buffer's picture is unknown, the commands differ from the shown frame's in
  // more than canvas contents, a changed canvas was uploaded more than once since or its quad
  // is not an upright whole-pixel rectangle in a window of screen_w x screen_h.
  std::optional<std::vector<PixelRect>> ChangedRegion(int screen_w, int screen_h) const;
  // The pending frame was drawn and presented; recording starts again. `back_kept`: presenting
  // left the frame's picture in the back buffer.
  void Presented(bool back_kept = false);
  // The unchanged frame was left out; recording starts again.
  void Skipped();
  // The buffers hold an unknown picture (a new context or window size).
  void Forget();

 private:
  bool enabled_ = true;
  bool intact_ = true;  // every command of this frame is in pending_
  std::vector<FrameCommand> pending_;
  std::vector<FrameCommand> shown_;
  int shown_count_ = 0;     // presentations of shown_ in a row (up to 2); 0 when unknown
  bool back_kept_ = false;  // the back buffer holds shown_'s picture
};
