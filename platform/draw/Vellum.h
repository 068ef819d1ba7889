// Vellum: the 2D drawing layer. A drawing state (`TVellumGraphics`) wraps window graphics and
// keeps colour, alpha, clear colour, line width, rotation and scale, viewport, origin, handle and
// blend mode; the current one is what the free functions below draw with. A 2D driver
// (`TVellumDriver`) turns the state into pixels.
//
// Placement: a local corner (lx, ly) of a rectangle, line or image frame lands on
//   X = lx * tform_ix + ly * tform_iy + tx,   Y = lx * tform_jx + ly * tform_jy + ty
// with tx, ty the drawing position plus the origin; y grows downwards and one unit is one pixel,
// so with scale s a w x h rectangle at (x, y) covers the pixels x ... x + w*s - 1.
#pragma once

#include <memory>
#include <vector>

#include "platform/draw/Graphics.h"

class TImageFrame;
class TPixmap;

// Blend modes.
enum : int {
  BLEND_MASK = 1,   // opaque; fragments with alpha below one half are not drawn
  BLEND_SOLID = 2,  // opaque
  BLEND_ALPHA = 3,  // source over destination by source alpha
  BLEND_LIGHT = 4,  // adds source x source alpha
  BLEND_SHADE = 5,  // multiplies the destination
};

class TVellumDriver : public TGraphicsDriver {
 public:
  virtual std::shared_ptr<TImageFrame> CreateFrameFromPixmap(const std::shared_ptr<TPixmap>& pixmap,
                                                             int flags) = 0;
  virtual void SetBlend(int blend) = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual void SetColor(int red, int green, int blue) = 0;
  virtual void SetClsColor(int red, int green, int blue) = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void SetTransform(float ix, float iy, float jx, float jy) = 0;
  virtual void SetLineWidth(float width) = 0;
  virtual void Cls() = 0;
  virtual void Plot(float x, float y) = 0;
  // Local end points, placed with the transform and (tx, ty).
  virtual void DrawLine(float x0, float y0, float x1, float y1, float tx, float ty,
                        int last_pixel) = 0;
  // Local corners (x0, y0) and (x1, y1), placed with the transform and (tx, ty).
  virtual void DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  virtual void DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  // Points as x, y pairs; local offset (handle_x, handle_y).
  virtual void DrawPoly(const std::vector<float>& xy, float handle_x, float handle_y, float tx,
                        float ty) = 0;
  virtual void DrawPixmap(const TPixmap& pixmap, int x, int y) = 0;
  virtual std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) = 0;
  virtual void SetResolution(float width, float height) = 0;
};

class TVellumGraphics : public TGraphics {
 public:
  int color_red = 255, color_green = 255, color_blue = 255;  // stored as given
  float color_alpha = 1;
  int clscolor_red = 0, clscolor_green = 0, clscolor_blue = 0;
  float line_width = 1;
  float tform_rot = 0;  // degrees
  float tform_scale_x = 1, tform_scale_y = 1;
  float tform_ix = 1, tform_iy = 0, tform_jx = 0, tform_jy = 1;  // from rotation and scale
  int viewport_x = 0, viewport_y = 0, viewport_w = 0, viewport_h = 0;
  float origin_x = 0, origin_y = 0;  // added to every drawing position
  float handle_x = 0, handle_y = 0;  // the negated handle of rectangles and lines
  std::shared_ptr<void> image_font;  // no font is drawn with here
  int blend_mode = BLEND_MASK;
  float vres_width = 0, vres_height = 0;  // virtual resolution
  float vres_mousexscale = 1, vres_mouseyscale = 1;
  int g_width = 0, g_height = 0;
  std::shared_ptr<TGraphics> _graphics;  // the window graphics drawn to
  TVellumDriver* _driver = nullptr;
  int _setup = 0;  // 1 once both buffers were cleared on first use

  // A drawing state for `graphics` with every field at its value right after opening.
  static std::shared_ptr<TVellumGraphics> Create(std::shared_ptr<TGraphics> graphics,
                                                 TVellumDriver* driver);

  TGraphicsDriver* Driver() override { return _driver; }
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override;
  void Close() override;
  bool Remeasure() override { return _graphics->Remeasure(); }

  // Makes this the current drawing state and applies every field to the driver; the first
  // time, both buffers are cleared to the clear colour.
  void MakeCurrent(const std::shared_ptr<TVellumGraphics>& self);
  // Follows a change of window size (a viewport that was the whole window stays the whole
  // window) and hands the whole state to the driver.
  void Validate();
  // Recomputes the matrix from rotation and scale and hands it to the driver.
  void UpdateTransform();
};

// The drawing state drawn with; none when no graphics are current.
TVellumGraphics* CurrentVellum();
TVellumDriver* CurrentVellumDriver();
void ClearCurrentVellum();

// Drawing with the current state. Without current graphics these do nothing.
void Cls();
void SetColor(int red, int green, int blue);  // applied clamped to 0...255
void SetAlpha(float alpha);                   // clamped to 0...1
void SetClsColor(int red, int green, int blue);
void SetBlend(int blend);
void SetDrawScale(float x, float y);
void SetRotation(float degrees);
void SetTransform(float degrees, float scale_x, float scale_y);
void SetViewport(int x, int y, int width, int height);
void SetOrigin(float x, float y);
void SetHandle(float x, float y);
void SetLineWidth(float width);
void DrawRect(float x, float y, float width, float height);
// A one-pixel line; with last_pixel not 0 the end point is drawn too.
void DrawLine(float x1, float y1, float x2, float y2, int last_pixel = 1);
void Plot(float x, float y);
void DrawOval(float x, float y, float width, float height);
// Reads the back buffer into an RGBA pixmap, row 0 at the top; none without current graphics.
std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height);
