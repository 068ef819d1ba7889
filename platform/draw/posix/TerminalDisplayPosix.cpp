// The terminal display: a 2D driver whose window is the terminal and whose pixels are cells.
#include "platform/draw/TerminalDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/draw/posix/TerminalDisplayInput.h"
#include "platform/process/CommandLine.h"
#include "platform/terminal/TerminalEncoder.h"
#include "platform/terminal/TerminalSession.h"
#include "platform/window/SdlVideo.h"

namespace {

// Packs three channels into 0xRRGGBB, clamping each to 0..255 first: Rgb(300, -5, 128) gives
// 0xFF0080.
uint32_t Rgb(int red, int green, int blue) {
  auto channel = [](int c) { return static_cast<uint32_t>(std::clamp(c, 0, 255)); };
  return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

class TTerminalDriver;

// The terminal as a window: columns x cellw by rows x cellh pixels.
class TTerminalWindow : public TGraphics {
 public:
  explicit TTerminalWindow(TTerminalDriver* driver) : driver_(driver) {}
  TGraphicsDriver* Driver() override;
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override;
  // Closing only marks the window: GetSettings then reports a 0 by 0 size and Remeasure stops
  // taking resizes, while the driver keeps drawing.
  void Close() override { closed_ = true; }
  bool Remeasure() override;

 private:
  TTerminalDriver* driver_;
  bool closed_ = false;
};

// Keeps one cell per terminal column and row; drawing calls paint those cells, and Flip has the
// encoder turn the grid into bytes for the terminal.
class TTerminalDriver : public TVellumDriver {
 public:
  TTerminalDriver(int cellw, int cellh)
      : cellw_(cellw),
        cellh_(cellh),
        encoder_(ColourDepthFor(std::getenv("TERM"), std::getenv("COLORTERM"))) {
    // Measure runs here so cells_ holds a grid from the start: an empty cells_ counts as a change
    // even when the size stays at the 80 x 24 default.
    Measure();
  }

  int cellw_, cellh_;
  int columns_ = 80, rows_ = 24;

  // Takes the terminal's size again; true when it changed.
  bool Measure() {
    // The current size is passed in, so whatever MeasureTerminal leaves untouched keeps its value.
    int columns = columns_, rows = rows_;
    MeasureTerminal(columns, rows);
    const bool changed = columns != columns_ || rows != rows_ || cells_.empty();
    columns_ = columns;
    rows_ = rows;
    if (changed) {
      // A change clears every cell to a space, white on the Cls colour, and resizes the encoder
      // with it, so drawing from before the resize is lost.
      cells_.assign(static_cast<size_t>(columns_) * rows_, TerminalCell{32, 0xFFFFFF, cls_});
      encoder_.Resize(columns_, rows_);
    }
    return changed;
  }

  // Cells outside the grid are ignored. A negative glyph, fg or bg leaves that part of the cell as
  // it was, which is how DrawRect changes only the background. Glyphs keep their low 8 bits.
  void Paint(int column, int row, int glyph, int32_t fg, int32_t bg) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    TerminalCell& cell = cells_[static_cast<size_t>(row) * columns_ + column];
    if (glyph >= 0) cell.glyph = static_cast<uint8_t>(glyph);
    if (fg >= 0) cell.fg = static_cast<uint32_t>(fg);
    if (bg >= 0) cell.bg = static_cast<uint32_t>(bg);
  }

  // No modes and no attaching: the only graphics comes from CreateGraphics, which ignores its size
  // arguments because the window is the terminal.
  std::vector<TGraphicsMode> GraphicsModes() override { return {}; }
  std::shared_ptr<TGraphics> AttachGraphics(void*, int) override { return nullptr; }
  std::shared_ptr<TGraphics> CreateGraphics(int, int, int, int, int) override {
    return TVellumGraphics::Create(std::make_shared<TTerminalWindow>(this), this);
  }
  void SetGraphics(const std::shared_ptr<TGraphics>& graphics) override {
    auto state = std::dynamic_pointer_cast<TVellumGraphics>(graphics);
    // Anything that is not a TVellumGraphics, null included, leaves no Vellum current.
    if (!state) {
      ClearCurrentVellum();
      return;
    }
    state->MakeCurrent(state);
  }

  void Flip(int) override {
    // After an ending signal or a closed session nothing is written and no frame is counted.
    if (TerminalEndSignal() != 0 || !TerminalSessionOpen()) return;
    // The last frame not taken yet: this one folds into the next, which is encoded against
    // what the encoder sent last.
    if (!WriteTerminal(pending_)) return;
    // Below the smallest size the program's cells are kept as they are and only the request to
    // enlarge is encoded.
    if (columns_ < kSmallestTerminalColumns || rows_ < kSmallestTerminalRows) {
      EncodeEnlargeRequest();
    } else {
      encoder_.EncodeFrame(cells_.data(), pending_, TerminalSynchronizes());
    }
    // The result is not checked: bytes the terminal leaves wait in pending_, and the next Flip
    // offers them first.
    WriteTerminal(pending_);
    // Counted as shown even while part of the frame is still pending, so the next pump releases
    // keys pressed before now.
    TerminalFrameShown();
  }

  void DiscardPendingDrawing() override {}

  std::shared_ptr<TImageFrame> CreateFrameFromPixmap(const std::shared_ptr<TPixmap>&,
                                                     int) override {
    return nullptr;  // images are not shown in a terminal
  }
  void SetBlend(int) override {}
  void SetAlpha(float) override {}
  void SetColor(int red, int green, int blue) override { colour_ = Rgb(red, green, blue); }
  void SetClsColor(int red, int green, int blue) override { cls_ = Rgb(red, green, blue); }
  void SetViewport(int, int, int, int) override {}
  // Only the two scale terms are kept; the skew terms are dropped, so a rotated rectangle is drawn
  // as if unrotated.
  void SetTransform(float ix, float, float, float jy) override {
    scalex_ = ix;
    scaley_ = jy;
  }
  void SetLineWidth(float) override {}
  // Cls resets glyphs and foregrounds too, not only the background.
  void Cls() override { std::fill(cells_.begin(), cells_.end(), TerminalCell{32, 0xFFFFFF, cls_}); }
  void Plot(float, float) override {}
  void DrawLine(float, float, float, float, float, float, int) override {}
  // Fills the cells the rectangle covers whole.
  void DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) override {
    const float left = std::min(x0, x1) * scalex_ + tx, right = std::max(x0, x1) * scalex_ + tx;
    const float top = std::min(y0, y1) * scaley_ + ty, bottom = std::max(y0, y1) * scaley_ + ty;
    // Edges round inward, so only whole cells fill. With cellw 8 and x from 4 to 20, c0 =
    // ceil(0.5) = 1 and c1 = floor(2.5) = 2, so only column 1 (pixels 8 to 16) is filled.
    const int c0 = static_cast<int>(std::ceil(left / cellw_));
    const int c1 = static_cast<int>(std::floor(right / cellw_));
    const int r0 = static_cast<int>(std::ceil(top / cellh_));
    const int r1 = static_cast<int>(std::floor(bottom / cellh_));
    // The loops stop before r1 and c1: cell n spans n*cell to (n+1)*cell, so cell c1 reaches past
    // the right edge. Both ranges are clamped to the grid.
    for (int row = std::max(r0, 0); row < std::min(r1, rows_); ++row) {
      for (int column = std::max(c0, 0); column < std::min(c1, columns_); ++column) {
        Paint(column, row, 32, -1, static_cast<int32_t>(colour_));
      }
    }
  }
  void DrawOval(float, float, float, float, float, float) override {}
  void DrawPoly(const std::vector<float>&, float, float, float, float) override {}
  void DrawPixmap(const TPixmap&, int, int) override {}
  std::shared_ptr<TPixmap> GrabPixmap(int, int, int, int) override { return nullptr; }
  void SetResolution(float, float) override {}

 private:
  // One line, centred, on a cleared screen: the terminal is too small for the program.
  void EncodeEnlargeRequest() {
    // A separate grid, so cells_ keeps the program's drawing for when the terminal grows again;
    // this screen is always black, whatever the Cls colour.
    std::vector<TerminalCell> request(cells_.size(), TerminalCell{32, 0xFFFFFF, 0});
    const std::string text = kEnlargeTerminal;
    // Text wider than the terminal is cut at the right: with 20 columns and a 30-character
    // message, shown is 20 and start 0.
    const int shown = std::min(static_cast<int>(text.size()), columns_);
    const int start = (columns_ - shown) / 2;
    for (int i = 0; i < shown; ++i) {
      request[static_cast<size_t>(rows_ / 2) * columns_ + start + i].glyph =
          static_cast<uint8_t>(text[static_cast<size_t>(i)]);
    }
    encoder_.EncodeFrame(request.data(), pending_, TerminalSynchronizes());
  }

  TerminalEncoder encoder_;
  std::vector<TerminalCell> cells_;
  std::string pending_;  // bytes the terminal has not taken yet
  // The colour DrawRect fills with; Cls uses cls_.
  uint32_t colour_ = 0xFFFFFF;
  uint32_t cls_ = 0;
  float scalex_ = 1, scaley_ = 1;
};

TGraphicsDriver* TTerminalWindow::Driver() {
  return driver_;
}

void TTerminalWindow::GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) {
  depth = hertz = flags = 0;
  // Pixels are cells times the cell size: 80 columns of 8 pixels give a width of 640.
  width = closed_ ? 0 : driver_->columns_ * driver_->cellw_;
  height = closed_ ? 0 : driver_->rows_ * driver_->cellh_;
}

bool TTerminalWindow::Remeasure() {
  // In this order a closed window never takes a reported resize, and the terminal is measured only
  // after one was taken. True only when the size really changed.
  return !closed_ && TakeTerminalResize() && driver_->Measure();
}

TTerminalDriver* terminal_driver = nullptr;

// No display when neither DISPLAY nor WAYLAND_DISPLAY is set to something, or when SDL video fails
// to start. A successful check shuts video down again.
bool NoDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return true;
  // A display is named: whether a window can be had there is SDL's to say.
  if (InitSdlVideo() != 0) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

}  // namespace

bool TerminalDisplayWanted() {
  if (TerminalFlagGiven()) return true;
  // The flag forces the terminal; otherwise it is chosen only when TerminalMissing reports nothing
  // and no display can be had.
  return TerminalMissing().empty() && NoDisplay();
}

void UseTerminalDisplay(int cellw, int cellh) {
  // A second call does nothing. The session opens before the driver, which measures the terminal
  // as it is built, and input starts last.
  if (terminal_driver) return;
  OpenTerminalSession();
  auto driver = std::make_shared<TTerminalDriver>(cellw, cellh);
  terminal_driver = driver.get();
  SetGraphicsDriver(driver, 0);
  StartTerminalInput(cellw, cellh);
}

bool TerminalDisplayOn() {
  return terminal_driver != nullptr;
}

void PaintTerminalCell(int column, int row, int glyph, int32_t fg, int32_t bg) {
  // Does nothing until UseTerminalDisplay has run.
  if (terminal_driver) terminal_driver->Paint(column, row, glyph, fg, bg);
}
