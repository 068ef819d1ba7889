/*
 * Keeps the opened window and the current graphics as module state and sends presentation to the
 * current graphics' driver. OpenGraphics closes what is open, creates a window through the
 * installed driver (installing the OpenGL 2D driver on first need), makes it current, starts
 * pacing and polled input, and registers CloseGraphics at exit once. Flip picks a sync value,
 * presents, then measures the window again so ScreenWidth and ScreenHeight follow a resize.
 */
#include "platform/draw/Graphics.h"

#include <cstdlib>
#include <utility>

#include "platform/draw/GLVellumDriver.h"
#include "platform/input/Input.h"
#include "platform/time/FramePacer.h"

namespace {

std::shared_ptr<TGraphicsDriver> installed_driver;
// ORed into the flags of every CreateGraphics call that OpenGraphics makes.
int default_flags = GFX_BACK_BUFFER;

std::shared_ptr<TGraphics> current_graphics;
std::shared_ptr<TGraphics> opened_graphics;  // the one OpenGraphics opened
int graphics_width = 0;
int graphics_height = 0;

FramePacer& Pacer() {
  static FramePacer pacer;
  return pacer;
}
// Whether an unpaced Flip(-1) of the opened graphics waits for the retrace; set only by a
// full-screen opening with a non-zero hertz.
bool hardware_sync = false;
bool close_registered = false;

void CloseAtExit() {
  CloseGraphics();
}

// Windowed with a refresh rate: paced by the clock. Full screen: the retrace paces.
void StartPacing(int depth, int hertz) {
  // Any non-zero depth is full screen: clock pacing stops and the retrace paces instead. For
  // example, depth 32 with hertz 60 sets hardware_sync, while depth 0 with hertz 60 starts the
  // pacer at 60.
  if (depth != 0) {
    Pacer().Stop();
    hardware_sync = hertz != 0;
    return;
  }
  hardware_sync = false;
  Pacer().Start(hertz);
}

}  // namespace

void SetGraphicsDriver(std::shared_ptr<TGraphicsDriver> driver, int defaultflags) {
  installed_driver = std::move(driver);
  default_flags = defaultflags;
}

TGraphicsDriver* GetGraphicsDriver() {
  if (!installed_driver) SetGraphicsDriver(GLVellumDriver(), GFX_BACK_BUFFER);
  return installed_driver.get();
}

std::shared_ptr<TGraphics> OpenGraphics(int width, int height, int depth, int hertz, int flags) {
  CloseGraphics();
  // Event services first, so the window's own start of video finds them set up.
  InitPlatform();
  TGraphicsDriver* driver = GetGraphicsDriver();
  std::shared_ptr<TGraphics> graphics =
      driver->CreateGraphics(width, height, depth, hertz, flags | default_flags);
  if (!graphics) return nullptr;
  AdvanceGraphicsSeq();
  SetGraphics(graphics);
  StartPacing(depth, hertz);
  StartPolledInput();
  opened_graphics = graphics;
  // The handler is registered only once, so repeated openings do not stack handlers; at exit with
  // nothing open, CloseGraphics returns at once.
  if (!close_registered) {
    close_registered = true;
    std::atexit(CloseAtExit);
  }
  return graphics;
}

void CloseGraphics() {
  if (!opened_graphics) return;
  // Taken out first, so any CloseGraphics reached during the steps below finds nothing open.
  std::shared_ptr<TGraphics> graphics = std::move(opened_graphics);
  opened_graphics.reset();
  AdvanceGraphicsSeq();
  StopPolledInput();
  // Recorded drawing for the closing window is dropped before its driver is told to let go of it.
  if (current_graphics == graphics) {
    graphics->Driver()->DiscardPendingDrawing();
    SetGraphics(nullptr);
  }
  graphics->Close();
  Pacer().Stop();
  hardware_sync = false;
}

void SetGraphics(const std::shared_ptr<TGraphics>& graphics) {
  // Null tells the previous current graphics' driver to let go, and zeroes the measured size.
  if (!graphics) {
    if (current_graphics) current_graphics->Driver()->SetGraphics(nullptr);
    current_graphics.reset();
    graphics_width = graphics_height = 0;
    return;
  }
  int depth = 0, hertz = 0, flags = 0;
  graphics->GetSettings(graphics_width, graphics_height, depth, hertz, flags);
  current_graphics = graphics;
  graphics->Driver()->SetGraphics(graphics);
}

std::shared_ptr<TGraphics> CurrentGraphics() {
  return current_graphics;
}

void Flip(int sync) {
  if (!current_graphics) return;
  TGraphicsDriver* driver = current_graphics->Driver();
  // Explicit values go through unchanged. With -1, graphics other than the opened window wait for
  // the retrace, a running pacer waits and then flips at once, and otherwise hardware_sync
  // decides.
  if (sync != -1) {
    driver->Flip(sync);
  } else if (current_graphics != opened_graphics) {
    driver->Flip(1);
  } else if (Pacer().IsOn()) {
    Pacer().Wait();
    driver->Flip(0);
  } else {
    driver->Flip(hardware_sync ? 1 : 0);
  }
  // When Remeasure reports a change, SetGraphics re-reads the size and hands the graphics to the
  // driver again.
  if (current_graphics && current_graphics->Remeasure()) SetGraphics(current_graphics);
}

int ScreenWidth() {
  return graphics_width;
}
int ScreenHeight() {
  return graphics_height;
}
