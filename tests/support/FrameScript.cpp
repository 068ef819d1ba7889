/*
 * The constructor takes the current graphics and installs in their place a wrapper that still
 * reports the real settings, screen modes and driver pointer through its own driver. Presenting a
 * frame through that driver first numbers the frame and calls the test's callback, then asks the
 * real driver to flip. The destructor makes the saved graphics current again. Because `real_`
 * holds the saved graphics, they stay alive for as long as the wrapper is current.
 */
#include "tests/support/FrameScript.h"

#include <vector>

#include "platform/draw/Graphics.h"

namespace {

// Presents frames through the real driver, running the script first.
class ScriptedDriver : public TGraphicsDriver {
 public:
  ScriptedDriver(TGraphicsDriver* real, FrameScript* script) : real_(real), script_(script) {}
  std::vector<TGraphicsMode> GraphicsModes() override { return real_->GraphicsModes(); }
  std::shared_ptr<TGraphics> AttachGraphics(void*, int) override { return nullptr; }
  std::shared_ptr<TGraphics> CreateGraphics(int, int, int, int, int) override { return nullptr; }
  void SetGraphics(const std::shared_ptr<TGraphics>&) override {}  // the real ones stay current
  // The flip argument is not passed on; the real driver always receives 0, after the callback has
  // run.
  void Flip(int) override {
    script_->EndOfFrame();
    real_->Flip(0);
  }

 private:
  TGraphicsDriver* real_;
  FrameScript* script_;
};

class ScriptedGraphics : public TGraphics {
 public:
  ScriptedGraphics(std::shared_ptr<TGraphics> real, FrameScript* script)
      : real_(std::move(real)), driver_(real_->Driver(), script) {}
  TGraphicsDriver* Driver() override { return &driver_; }
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override {
    real_->GetSettings(width, height, depth, hertz, flags);
  }
  void Close() override {}

 private:
  std::shared_ptr<TGraphics> real_;
  ScriptedDriver driver_;
};

}  // namespace

FrameScript::FrameScript(std::function<void(int frame)> endofframe)
    : endofframe_(std::move(endofframe)), real_(CurrentGraphics()) {
  SetGraphics(std::make_shared<ScriptedGraphics>(real_, this));
}

FrameScript::~FrameScript() {
  SetGraphics(real_);
}

void FrameScript::EndOfFrame() {
  // The counter is raised before the call, so the first frame is numbered 1 and `frames()` inside
  // the callback equals `frame`.
  endofframe_(++frames_);
}
