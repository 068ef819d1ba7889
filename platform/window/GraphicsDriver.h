// GraphicsDriver: what a window system offers the drawing layer. A graphics driver makes window
// graphics (a window with an OpenGL context, or a drawing state wrapped around one) and presents
// them; OpenGraphics (draw/Graphics.h) opens the one game window through the installed driver.
//
// The graphics sequence number changes whenever graphics are opened or closed (never to 0);
// anything made for one OpenGL context (image textures) records it and is remade when it differs.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/String.h"

// Graphics flags (bit set).
enum : int {
  GFX_BACK_BUFFER = 2,
  GFX_ALPHA_BUFFER = 4,
  GFX_DEPTH_BUFFER = 8,
  GFX_STENCIL_BUFFER = 16,
  GFX_ACCUM_BUFFER = 32,
};

class TGraphicsDriver;

// Window graphics: what a driver made and can make current.
class TGraphics {
 public:
  virtual ~TGraphics() = default;
  virtual TGraphicsDriver* Driver() = 0;
  // The measured client size, depth (0 windowed), refresh rate and flags; all 0 once closed.
  virtual void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) = 0;
  virtual void Close() = 0;
  // Measures the client size again (the window may have been resized); true when it changed.
  virtual bool Remeasure() { return false; }
};

struct TGraphicsMode {
  int width = 0;
  int height = 0;
  int depth = 0;
  int hertz = 0;
};

class TGraphicsDriver {
 public:
  virtual ~TGraphicsDriver() = default;
  virtual std::vector<TGraphicsMode> GraphicsModes() = 0;
  // Graphics on a window made elsewhere; none of our drivers supports that (they return none).
  virtual std::shared_ptr<TGraphics> AttachGraphics(void* widget, int flags) = 0;
  // A new window; none when it cannot be made.
  virtual std::shared_ptr<TGraphics> CreateGraphics(int width, int height, int depth, int hertz,
                                                    int flags) = 0;
  // Makes `graphics` current (none: no graphics current).
  virtual void SetGraphics(const std::shared_ptr<TGraphics>& graphics) = 0;
  // Presents the back buffer: on the next vertical retrace when sync is not 0, else at once.
  virtual void Flip(int sync) = 0;
  // Drops drawing that was kept back and not yet done, when its window is about to close.
  virtual void DiscardPendingDrawing() {}
};

// The caption given to a window when it is created; later changes do not reach an open window.
extern String WindowTitle;

// The graphics sequence number, and its step (after -1 it goes on at 1).
extern int GraphicsSeq;
void AdvanceGraphicsSeq();
