// GLVellumDriver: the 2D driver on OpenGL 1.1 immediate mode, drawing into GLGraphics windows.
//
// The drawing state (blend mode, colour, clear colour, scissor, line width, projection) is kept
// here and given to GL only when something is drawn, and only where it differs from what GL
// has; that and the bound texture and the 2D-texture enable flag are forgotten whenever a
// context is made current (ResetGLContext).
//
// Clearing and canvas quads are recorded (FrameRecorder) rather than drawn at once: a frame that
// consists only of them and equals what the window shows is neither drawn nor presented by Flip,
// unless a window event may have damaged the window. Where the window system can present by
// copying (which keeps the back buffer), a frame that differs from the shown one only in what
// canvases show is drawn and presented only where they changed, when that is cheaper. Any other
// drawing, a read-back, a texture change or a change of graphics first draws what was recorded, so
// GL's buffers are always as if everything had been drawn at once when anyone else looks at them or
// draws into them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/draw/FrameRecorder.h"
#include "platform/draw/Vellum.h"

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
  void DiscardPendingDrawing() override;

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

  // Draws what was recorded and gives GL the drawing state: call before drawing with GL or
  // changing what a texture holds outside this driver. The rest of the frame is not recorded.
  void BeginImmediate();

  // Texture binding through the cache (used by image frames); each begins immediate drawing.
  // After texture names are deleted the cache must forget the binding, as GL may hand out the
  // same names again.
  void BindTex(unsigned name);
  void EnableTex(unsigned name);
  void DisableTex();
  void ForgetBoundTexture() { bound_texture_ = kUnknownTexture; }
  // A local point placed with the drawing matrix and translation (tx, ty).
  void Vertex(float x, float y, float tx, float ty) const;
  void Place(float x, float y, float tx, float ty, float& out_x, float& out_y) const;

  // A w x h quad placed like an image frame at (tx, ty), showing `quad`'s texture (its content
  // version, corner (u1, v1) and canvas fields filled in) unchanged, with the drawing state's
  // blend mode (BLEND_SOLID when `opaque`). Recorded when the blend mode overwrites pixels.
  // The texture's transparent texels hold `backdrop`: a BLEND_MASK quad drawn right after a
  // clear of that colour that covers it is drawn as opaque too, in a window without alpha (the
  // same pixels: where the mask test would keep the cleared pixel, the texel is that colour).
  // An opaque canvas quad shown texel for texel is put in the window by a blit (CanvasBlit.h)
  // where the driver offers blits.
  void DrawCanvasQuad(FrameCommand quad, float tx, float ty, float w, float h, bool opaque,
                      std::array<uint8_t, 3> backdrop = {0, 0, 0});
  // The content of texture `name` is about to change: recorded draws of it are drawn first. The
  // texture is left bound.
  void PrepareTextureChange(unsigned name);

  // Leaving out unchanged frames (on by default); off, every frame is drawn and presented.
  void SetSkipUnchangedFrames(bool on);
  // Frames presented with a buffer swap and frames left out as unchanged, since the start.
  long PresentedFrames() const { return presented_frames_; }
  long SkippedFrames() const { return skipped_frames_; }
  // Drawing and presenting only where canvases changed (on by default, where the window system
  // allows); off, changed frames are drawn whole.
  void SetDrawChangedRegions(bool on) { draw_regions_ = on; }
  // Of the presented frames, those drawn and presented only where canvases changed.
  long RegionFrames() const { return region_frames_; }

 private:
  static constexpr unsigned kUnknownTexture = ~0u;
  void Issue(const FrameCommand& command);
  void Execute(const FrameCommand& command);
  void DrawPending(std::vector<FrameCommand> commands);
  // Draws a whole recorded frame, leaving out what later opaque commands cover.
  void DrawWhole(const std::vector<FrameCommand>& frame);
  // Drawing the frame whole in pixels shaded (a blit counting a fraction of its pixels).
  long long WholeFrameCost(const std::vector<FrameCommand>& frame) const;
  // The quad is drawn right over a clear of `backdrop` that covers it.
  bool OverClearOf(const FrameCommand& quad, const std::array<uint8_t, 3>& backdrop) const;
  // The command is an opaque canvas quad shown texel for texel, which a blit can draw.
  bool Blittable(const FrameCommand& command) const;
  void ApplyState(const GLDrawState& want);
  void ApplyBlend(int blend);
  void BindTexNow(unsigned name);
  void EnableTexNow(unsigned name);
  void DisableTexNow();
  void UseTexEnvReplace(bool replace);
  // Draws the parts of the frame inside `region` and gives the rectangle around them; none,
  // with nothing drawn, when drawing the frame whole is cheaper.
  std::optional<PixelRect> DrawRegion(const std::vector<FrameCommand>& frame,
                                      const std::vector<PixelRect>& region);
  void DrawRects(const std::vector<PixelRect>& rects, const FrameCommand* textured);
  void Present(int sync, const PixelRect& rect, bool copy);
  // The current window has the size the frame was drawn for, as far as the window system says.
  bool WindowKeepsItsSize() const;

  FrameRecorder recorder_;
  GLDrawState state_;    // what the drawing state asks for
  GLDrawState applied_;  // what GL has, when applied_known_
  bool applied_known_ = false;
  unsigned bound_texture_ = kUnknownTexture;
  int texture_enabled_ = -1;     // -1: unknown
  int tex_env_replace_ = -1;     // GL_REPLACE (1) or GL_MODULATE (0) texture function; -1 unknown
  std::vector<float> vertices_;  // scratch for drawing rectangles
  float ix_ = 1, iy_ = 0, jx_ = 0, jy_ = 1;
  int screen_width_ = 0;
  int screen_height_ = 0;
  bool resized_ = false;  // the window changed size since the last presented frame
  long presented_frames_ = 0;
  long skipped_frames_ = 0;
  long region_frames_ = 0;
  bool draw_regions_ = true;
  bool window_has_alpha_ = false;
};

// The one OpenGL 2D driver.
std::shared_ptr<TGLVellumDriver> GLVellumDriver();
