// FrameScript: drives a modal loop of the engine one frame at a time. While it lives it stands
// in for the open window graphics: drawing still goes to the real window, but presenting a frame
// first calls `endofframe` with the frame's number (from 1), just before the frame is shown, so
// a test can push the input for the next frame or read the back buffer at a known frame.
#pragma once

#include <functional>
#include <memory>

class TGraphics;

class FrameScript {
 public:
  explicit FrameScript(std::function<void(int frame)> endofframe);
  ~FrameScript();  // the real graphics become current again
  FrameScript(const FrameScript&) = delete;
  FrameScript& operator=(const FrameScript&) = delete;

  int frames() const { return frames_; }  // frames presented so far
  void EndOfFrame();

 private:
  std::function<void(int)> endofframe_;
  std::shared_ptr<TGraphics> real_;
  int frames_ = 0;
};
