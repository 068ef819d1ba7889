/*
 * Keeps the current drawing state in a module-level shared pointer. Each free function stores its
 * setting in that state and forwards it to the state's driver; with no state current, they do
 * nothing. Create seeds the viewport, the virtual resolution and the measured size from the
 * window's settings. MakeCurrent applies the whole state through Validate and, on first use,
 * clears and presents twice. Rectangles, lines and ovals turn the stored handle into local
 * corners, and the position plus the origin into the translation.
 */
#include "platform/draw/Vellum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/pixmap/TPixmap.h"

namespace {

// Holds the state alive while it is current; CurrentVellum hands out only a raw pointer to it.
std::shared_ptr<TVellumGraphics> current_vellum;

}  // namespace

std::shared_ptr<TVellumGraphics> TVellumGraphics::Create(std::shared_ptr<TGraphics> graphics,
                                                         TVellumDriver* driver) {
  auto state = std::make_shared<TVellumGraphics>();
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics->GetSettings(width, height, depth, hertz, flags);
  // Virtual resolution equals the window size, so one unit is one pixel until it is changed.
  state->viewport_w = width;
  state->viewport_h = height;
  state->vres_width = static_cast<float>(width);
  state->vres_height = static_cast<float>(height);
  state->g_width = width;
  state->g_height = height;
  state->_graphics = std::move(graphics);
  state->_driver = driver;
  return state;
}

void TVellumGraphics::GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) {
  _graphics->GetSettings(width, height, depth, hertz, flags);
}

void TVellumGraphics::Close() {
  // The driver lets go of the context first, with whatever it still holds back for it.
  if (current_vellum.get() == this) _driver->SetGraphics(nullptr);
  // Reset so that later free functions do nothing instead of drawing into a closed window.
  if (current_vellum.get() == this) current_vellum.reset();
  _graphics->Close();
}

void TVellumGraphics::MakeCurrent(const std::shared_ptr<TVellumGraphics>& self) {
  current_vellum = self;
  Validate();
  if (_setup) return;
  // Both buffers start in the clear colour, whatever the window system left in them.
  for (int i = 0; i < 2; ++i) {
    // One clear and immediate flip for each of the two buffers; skipped on every later MakeCurrent
    // because of _setup.
    _driver->Cls();
    _driver->Flip(0);
  }
  _setup = 1;
}

void TVellumGraphics::Validate() {
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  _graphics->GetSettings(width, height, depth, hertz, flags);
  // Example: a 640x480 window with viewport 0,0,640,480 resized to 800x600 gets viewport
  // 0,0,800,600, while a viewport of 10,10,100,100 stays as it was. The virtual resolution is
  // reset to the new size either way.
  if (width != g_width || height != g_height) {
    if (viewport_x == 0 && viewport_y == 0 && viewport_w == g_width && viewport_h == g_height) {
      viewport_w = width;
      viewport_h = height;
    }
    g_width = width;
    g_height = height;
    vres_width = static_cast<float>(width);
    vres_height = static_cast<float>(height);
  }
  _driver->SetResolution(vres_width, vres_height);
  // Virtual units per window pixel: vres 320 over a 640-pixel window gives 0.5. A zero size gives
  // 1 rather than dividing by zero.
  vres_mousexscale = g_width ? vres_width / g_width : 1;
  vres_mouseyscale = g_height ? vres_height / g_height : 1;
  // Every field is sent again, so the driver holds this state's values whatever it was given
  // before.
  _driver->SetBlend(blend_mode);
  _driver->SetColor(color_red, color_green, color_blue);
  _driver->SetAlpha(color_alpha);
  _driver->SetClsColor(clscolor_red, clscolor_green, clscolor_blue);
  _driver->SetLineWidth(line_width);
  UpdateTransform();
  _driver->SetViewport(viewport_x, viewport_y, viewport_w, viewport_h);
}

void TVellumGraphics::UpdateTransform() {
  // Example: 90 degrees with scale 2,1 gives c near 0 and s = 1, so ix 0, iy -1, jx 2, jy 0; the
  // local point (1,0) lands at (0,2) relative to the translation.
  double radians = tform_rot * std::numbers::pi / 180.0;
  float c = static_cast<float>(std::cos(radians));
  float s = static_cast<float>(std::sin(radians));
  tform_ix = c * tform_scale_x;
  tform_iy = -s * tform_scale_y;
  tform_jx = s * tform_scale_x;
  tform_jy = c * tform_scale_y;
  _driver->SetTransform(tform_ix, tform_iy, tform_jx, tform_jy);
}

TVellumGraphics* CurrentVellum() {
  return current_vellum.get();
}

TVellumDriver* CurrentVellumDriver() {
  return current_vellum ? current_vellum->_driver : nullptr;
}

void ClearCurrentVellum() {
  current_vellum.reset();
}

void Cls() {
  if (current_vellum) current_vellum->_driver->Cls();
}

void SetColor(int red, int green, int blue) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->color_red = red;
  g->color_green = green;
  g->color_blue = blue;
  g->_driver->SetColor(red, green, blue);
}

void SetAlpha(float alpha) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  // Alpha is stored clamped, while colour components are stored as given.
  g->color_alpha = std::clamp(alpha, 0.0f, 1.0f);
  g->_driver->SetAlpha(g->color_alpha);
}

void SetClsColor(int red, int green, int blue) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->clscolor_red = red;
  g->clscolor_green = green;
  g->clscolor_blue = blue;
  g->_driver->SetClsColor(red, green, blue);
}

void SetBlend(int blend) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->blend_mode = blend;
  g->_driver->SetBlend(blend);
}

void SetDrawScale(float x, float y) {
  // Keeps the current rotation. Without a state the 0 is never used, because SetTransform returns.
  SetTransform(CurrentVellum() ? CurrentVellum()->tform_rot : 0, x, y);
}

void SetRotation(float degrees) {
  TVellumGraphics* g = CurrentVellum();
  if (g) SetTransform(degrees, g->tform_scale_x, g->tform_scale_y);
}

void SetTransform(float degrees, float scale_x, float scale_y) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->tform_rot = degrees;
  g->tform_scale_x = scale_x;
  g->tform_scale_y = scale_y;
  g->UpdateTransform();
}

void SetViewport(int x, int y, int width, int height) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->viewport_x = x;
  g->viewport_y = y;
  g->viewport_w = width;
  g->viewport_h = height;
  g->_driver->SetViewport(x, y, width, height);
}

void SetOrigin(float x, float y) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->origin_x = x;
  g->origin_y = y;
}

void SetHandle(float x, float y) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  // Stored negated so it serves directly as the local top-left corner: SetHandle(8,8) then
  // DrawRect(100,100,16,16) spans local -8...8, centred on (100,100) plus the origin.
  g->handle_x = -x;
  g->handle_y = -y;
}

void SetLineWidth(float width) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->line_width = width;
  g->_driver->SetLineWidth(width);
}

void DrawRect(float x, float y, float width, float height) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->_driver->DrawRect(g->handle_x, g->handle_y, g->handle_x + width, g->handle_y + height,
                       x + g->origin_x, y + g->origin_y);
}

void DrawLine(float x1, float y1, float x2, float y2, int last_pixel) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  // The start point becomes the translation and the end point is taken relative to it, so
  // (10,20)-(30,25) with no handle is local (0,0)-(20,5) placed at (10,20); scale and rotation act
  // about the start.
  g->_driver->DrawLine(g->handle_x, g->handle_y, g->handle_x + x2 - x1, g->handle_y + y2 - y1,
                       x1 + g->origin_x, y1 + g->origin_y, last_pixel);
}

void Plot(float x, float y) {
  TVellumGraphics* g = CurrentVellum();
  // Only the origin is added; the handle and matrix are not used.
  if (g) g->_driver->Plot(x + g->origin_x, y + g->origin_y);
}

void DrawOval(float x, float y, float width, float height) {
  TVellumGraphics* g = CurrentVellum();
  if (!g) return;
  g->_driver->DrawOval(g->handle_x, g->handle_y, g->handle_x + width, g->handle_y + height,
                       x + g->origin_x, y + g->origin_y);
}

std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) {
  TVellumGraphics* g = CurrentVellum();
  // Coordinates go to the driver unchanged, without the origin.
  return g ? g->_driver->GrabPixmap(x, y, width, height) : nullptr;
}
