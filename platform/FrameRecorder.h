// FrameRecorder: keeps a frame's drawing as data instead of drawing it at once, so that a frame
// which would draw exactly what the window already shows need not be drawn or presented at all.
//
// Only drawing that overwrites pixels with values of its own is kept (clearing, and opaque or
// masked textured quads of a known texture content): a frame made of such commands gives the
// same picture whatever the buffer held before, and drawing it twice gives what drawing it once
// gives. A frame counts as unchanged only when all of it was kept, it equals the frame presented
// before, and that frame was presented at least twice running, so both buffers hold its picture
// whether presenting copies or exchanges them.
//
// Whoever draws anything the recorder cannot keep calls Interrupt and draws the commands it
// returns first; the rest of that frame is drawn as it comes and the frame is presented.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
  bool operator==(const FrameCommand&) const = default;
};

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
  // The pending frame was drawn and presented; recording starts again.
  void Presented();
  // The unchanged frame was left out; recording starts again.
  void Skipped();
  // The buffers hold an unknown picture (a new context or window size).
  void Forget();

 private:
  bool enabled_ = true;
  bool intact_ = true;  // every command of this frame is in pending_
  std::vector<FrameCommand> pending_;
  std::vector<FrameCommand> shown_;
  int shown_count_ = 0;  // presentations of shown_ in a row (up to 2); 0 when unknown
};
