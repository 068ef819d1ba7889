/*
 * Decides whether a frame's recorded commands match what both window buffers already show. Record
 * fills pending_ until Interrupt, and each frame must end in Presented or Skipped, which keep or
 * drop the pending commands and start recording again.
 */
#include "platform/FrameRecorder.h"

#include <utility>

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
  return std::exchange(pending_, {});
}

bool FrameRecorder::Unchanged() const {
  return intact_ && shown_count_ >= 2 && pending_ == shown_;
}

void FrameRecorder::Presented() {
  if (!intact_) {
    shown_count_ = 0;
  } else if (shown_count_ > 0 && pending_ == shown_) {
    if (shown_count_ < 2) ++shown_count_;
  } else {
    shown_.swap(pending_);
    shown_count_ = 1;
  }
  Skipped();
}

void FrameRecorder::Skipped() {
  pending_.clear();
  intact_ = enabled_;
}

void FrameRecorder::Forget() {
  shown_.clear();
  shown_count_ = 0;
}
