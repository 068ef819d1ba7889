// GLGraphics: window graphics with an OpenGL context, on SDL. The window is centred on the
// desktop, captioned with WindowTitle, resizable or full screen as the window style asks
// (WindowControl.h), and its client area is measured (drawable pixels) right after it is shown
// and again by Remeasure. A close request does not close it: the input services report
// it and the program decides.
#pragma once

#include <memory>
#include <vector>

#include "platform/window/GraphicsDriver.h"

// The native record of one window: SDL window, OpenGL context and what it was opened with.
struct TGLContext;

class TGLGraphics : public TGraphics {
 public:
  TGraphicsDriver* Driver() override;
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override;
  void Close() override;
  bool Remeasure() override;
  // The window system's latest word on the drawable's size (its pending events taken in) is
  // still the size last measured.
  bool KeepsMeasuredSize();
  ~TGLGraphics() override;

  std::unique_ptr<TGLContext> _context;  // none once closed
};

class TGLGraphicsDriver : public TGraphicsDriver {
 public:
  std::vector<TGraphicsMode> GraphicsModes() override;
  std::shared_ptr<TGraphics> AttachGraphics(void* widget, int flags) override;
  // Fatal when the window system, the window, its pixel format or its context cannot be had.
  std::shared_ptr<TGraphics> CreateGraphics(int width, int height, int depth, int hertz,
                                            int flags) override;
  void SetGraphics(const std::shared_ptr<TGraphics>& graphics) override;
  void Flip(int sync) override;

  TGLGraphics* current = nullptr;  // the window whose context is current
};

// The one OpenGL window driver.
TGLGraphicsDriver* GLGraphicsDriver();
