// GLVellumDriver: the 2D driver on OpenGL 1.1 immediate mode, drawing into GLGraphics windows.
// Redundant state changes are skipped: the blend mode, the bound texture and the 2D-texture
// enable flag are cached for the current context and forgotten whenever a context is made
// current (ResetGLContext).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Vellum.h"

class TGLVellumDriver : public TVellumDriver {
 public:
  static std::shared_ptr<TGLVellumDriver> Create();

  // Graphics driver: windows come from the OpenGL window driver, wrapped in a drawing state.
  std::vector<TGraphicsMode> GraphicsModes() override;
  std::shared_ptr<TGraphics> AttachGraphics(void* widget, int flags) override;
  std::shared_ptr<TGraphics> CreateGraphics(int width, int height, int depth, int hertz,
                                            int flags) override;
  void SetGraphics(const std::shared_ptr<TGraphics>& graphics) override;
  void Flip(int sync) override;

  std::shared_ptr<TImageFrame> CreateFrameFromPixmap(const std::shared_ptr<TPixmap>& pixmap,
                                                     int flags) override;
  void SetBlend(int blend) override;
  void SetAlpha(float alpha) override;
  void SetColor(int red, int green, int blue) override;
  void SetClsColor(int red, int green, int blue) override;
  void SetViewport(int x, int y, int width, int height) override;
  void SetTransform(float ix, float iy, float jx, float jy) override;
  void SetLineWidth(float width) override;
  void Cls() override;
  void Plot(float x, float y) override;
  void DrawLine(float x0, float y0, float x1, float y1, float tx, float ty,
                int last_pixel) override;
  void DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) override;
  void DrawPoly(const std::vector<float>& xy, float handle_x, float handle_y, float tx,
                float ty) override;
  void DrawPixmap(const TPixmap& pixmap, int x, int y) override;
  std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) override;
  void SetResolution(float width, float height) override;

  // Forgets the cached state and sets projection, model-view and viewport for a window of
  // `graphics`' measured size: y grows downwards, one unit is one pixel.
  void ResetGLContext(TGraphics& graphics);

  // Texture binding through the cache (used by image frames). After texture names are deleted
  // the cache must forget the binding, as GL may hand out the same names again.
  void BindTex(unsigned name);
  void EnableTex(unsigned name);
  void DisableTex();
  void ForgetBoundTexture() { bound_texture_ = kUnknownTexture; }
  // A local point placed with the drawing matrix and translation (tx, ty).
  void Vertex(float x, float y, float tx, float ty) const;

 private:
  static constexpr unsigned kUnknownTexture = ~0u;
  int blend_cache_ = -1;  // -1: unknown
  unsigned bound_texture_ = kUnknownTexture;
  int texture_enabled_ = -1;  // -1: unknown
  uint8_t color4ub_[4] = {255, 255, 255, 255};
  float ix_ = 1, iy_ = 0, jx_ = 0, jy_ = 1;
  int screen_width_ = 0;
  int screen_height_ = 0;
};

// The one OpenGL 2D driver.
std::shared_ptr<TGLVellumDriver> GLVellumDriver();
