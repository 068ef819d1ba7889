#include "platform/draw/GLVellumDriver.h"

#include "platform/window/GLHeaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "platform/draw/GLImageFrame.h"
#include "platform/draw/PixmapDraw.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/present/CanvasBlit.h"
#include "platform/present/RegionPresent.h"
#include "platform/present/WindowDamage.h"
#include "platform/window/GLGraphics.h"

namespace {

// A blit (or a presentation, which copies too) is a copy of rows, several times cheaper per pixel
// than shading it; clearing is cheaper still and not counted.
constexpr int kBlitShare = 8;

uint8_t ClampByte(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Segments of an oval outline: enough that neighbouring vertices are a few pixels apart.
int OvalSegments(float width, float height) {
  float radius = std::max(std::abs(width), std::abs(height)) / 2;
  return std::clamp(static_cast<int>(radius * 2), 8, 360);
}

// Blend modes whose pixels do not depend on what was there before.
bool Overwrites(int blend) {
  return blend != BLEND_ALPHA && blend != BLEND_LIGHT && blend != BLEND_SHADE;
}

}  // namespace

std::shared_ptr<TGLVellumDriver> TGLVellumDriver::Create() {
  return std::make_shared<TGLVellumDriver>();
}

std::vector<TGraphicsMode> TGLVellumDriver::GraphicsModes() {
  return GLGraphicsDriver()->GraphicsModes();
}

std::shared_ptr<TGraphics> TGLVellumDriver::AttachGraphics(void* widget, int flags) {
  std::shared_ptr<TGraphics> graphics = GLGraphicsDriver()->AttachGraphics(widget, flags);
  return graphics ? TVellumGraphics::Create(graphics, this) : nullptr;
}

std::shared_ptr<TGraphics> TGLVellumDriver::CreateGraphics(int width, int height, int depth,
                                                           int hertz, int flags) {
  std::shared_ptr<TGraphics> graphics =
      GLGraphicsDriver()->CreateGraphics(width, height, depth, hertz, flags);
  return graphics ? TVellumGraphics::Create(graphics, this) : nullptr;
}

void TGLVellumDriver::SetGraphics(const std::shared_ptr<TGraphics>& graphics) {
  // What was recorded belongs to the context that is current until now.
  DrawPending(recorder_.Interrupt());
  recorder_.Forget();
  auto state = std::dynamic_pointer_cast<TVellumGraphics>(graphics);
  if (!state) {
    GLGraphicsDriver()->SetGraphics(nullptr);
    ClearCurrentVellum();
    return;
  }
  GLGraphicsDriver()->SetGraphics(state->_graphics);
  WatchWindowDamage();
  ResetGLContext(*state->_graphics);
  state->MakeCurrent(state);
}

void TGLVellumDriver::DiscardPendingDrawing() {
  // The window is going away: drawing the kept frame would only cost time (under a software
  // renderer it may even compile shaders) for a picture nobody sees.
  recorder_.Interrupt();
  recorder_.Forget();
}

void TGLVellumDriver::Flip(int sync) {
  // Window events (exposure, focus, size ...) may have damaged the window: such a frame is
  // drawn and presented whole.
  const bool damaged = TakeWindowDamage();
  // An unchanged frame is already on screen in both buffers. With a retrace wait the swap paces
  // the caller, so such frames are presented as before.
  if (sync == 0 && !damaged && recorder_.Unchanged()) {
    recorder_.Skipped();
    ++skipped_frames_;
    return;
  }
  // Presenting by a copy needs the driver's buffer to have the window's size. Drivers that keep
  // their own idea of it (Mesa's software rasteriser under X11) read it again only after a
  // buffer swap; a copy meanwhile takes the wrong rows or reaches outside their buffer, which
  // the X server refuses with an error that ends the program. So a window that changed size,
  // is changing it now, or whose real size is not the one measured, is presented by a swap.
  const bool copy = sync == 0 && !resized_ && CanPresentRegion() && WindowKeepsItsSize() &&
                    WindowHasSize(screen_width_, screen_height_);
  resized_ = false;
  std::optional<std::vector<PixelRect>> region;
  if (copy && !damaged && draw_regions_)
    region = recorder_.ChangedRegion(screen_width_, screen_height_);
  std::optional<PixelRect> drawn;
  if (region) drawn = DrawRegion(recorder_.Pending(), *region);
  if (drawn) {
    ++region_frames_;
  } else {
    DrawWhole(recorder_.Pending());
  }
  Present(sync, drawn.value_or(PixelRect{0, 0, screen_width_, screen_height_}), copy);
}

bool TGLVellumDriver::WindowKeepsItsSize() const {
  TGLGraphics* window = GLGraphicsDriver()->current;
  return window && window->KeepsMeasuredSize();
}

void TGLVellumDriver::Present(int sync, const PixelRect& rect, bool copy) {
  // Copying leaves the back buffer holding this frame, so the next frame can be drawn only
  // where it differs. A rectangle of nothing presents nothing.
  if (copy) {
    copy = rect.Empty() ||
           PresentRegion(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0, screen_height_);
  }
  if (!copy) GLGraphicsDriver()->Flip(sync);
  ++presented_frames_;
  recorder_.Presented(copy);
}

void TGLVellumDriver::SetSkipUnchangedFrames(bool on) {
  DrawPending(recorder_.Interrupt());
  recorder_.SetEnabled(on);
}

std::shared_ptr<TImageFrame> TGLVellumDriver::CreateFrameFromPixmap(
    const std::shared_ptr<TPixmap>& pixmap, int flags) {
  return TGLImageFrame::CreateFromPixmap(pixmap, flags);
}

void TGLVellumDriver::SetBlend(int blend) {
  state_.blend = blend;
}

void TGLVellumDriver::SetAlpha(float alpha) {
  state_.color[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255);
}

void TGLVellumDriver::SetColor(int red, int green, int blue) {
  state_.color[0] = ClampByte(red);
  state_.color[1] = ClampByte(green);
  state_.color[2] = ClampByte(blue);
}

void TGLVellumDriver::SetClsColor(int red, int green, int blue) {
  state_.clear = {ClampByte(red), ClampByte(green), ClampByte(blue)};
}

void TGLVellumDriver::SetViewport(int x, int y, int width, int height) {
  if (x == 0 && y == 0 && width == screen_width_ && height == screen_height_) {
    state_.scissored = false;
    state_.scissor = {0, 0, 0, 0};
    return;
  }
  state_.scissored = true;
  state_.scissor = {x, screen_height_ - y - height, width, height};
}

void TGLVellumDriver::SetTransform(float ix, float iy, float jx, float jy) {
  ix_ = ix;
  iy_ = iy;
  jx_ = jx;
  jy_ = jy;
}

void TGLVellumDriver::SetLineWidth(float width) {
  state_.line_width = width;
}

void TGLVellumDriver::Cls() {
  FrameCommand command;
  command.kind = FrameCommand::kClear;
  // Only the clear colour, the scissor box and the projection matter to clearing: the rest is
  // left as a quad would have it, so frames compare equal whatever the drawing colour was.
  command.state = state_;
  command.state.blend = BLEND_SOLID;
  command.state.color = {255, 255, 255, 255};
  command.state.line_width = 1;
  Issue(command);
}

void TGLVellumDriver::Plot(float x, float y) {
  DisableTex();
  glBegin(GL_POINTS);
  glVertex2f(x + 0.5f, y + 0.5f);
  glEnd();
}

void TGLVellumDriver::DrawLine(float x0, float y0, float x1, float y1, float tx, float ty,
                               int last_pixel) {
  // Through pixel centres, so a horizontal or vertical line fills whole pixels.
  DisableTex();
  glBegin(GL_LINES);
  Vertex(x0, y0, tx + 0.5f, ty + 0.5f);
  Vertex(x1, y1, tx + 0.5f, ty + 0.5f);
  glEnd();
  if (!last_pixel) return;
  // Lines leave out their end pixel; plot it.
  glBegin(GL_POINTS);
  Vertex(x1, y1, tx + 0.5f, ty + 0.5f);
  glEnd();
}

void TGLVellumDriver::DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) {
  DisableTex();
  glBegin(GL_QUADS);
  Vertex(x0, y0, tx, ty);
  Vertex(x1, y0, tx, ty);
  Vertex(x1, y1, tx, ty);
  Vertex(x0, y1, tx, ty);
  glEnd();
}

void TGLVellumDriver::DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  int segments = OvalSegments(rx * 2, ry * 2);
  DisableTex();
  // A fan from the first vertex fills what a polygon would (GL draws polygons as such fans), and
  // fans are drawn everywhere, WebGL included.
  glBegin(GL_TRIANGLE_FAN);
  for (int i = 0; i < segments; ++i) {
    double angle = 2 * std::numbers::pi * i / segments;
    Vertex(cx + rx * static_cast<float>(std::cos(angle)),
           cy + ry * static_cast<float>(std::sin(angle)), tx, ty);
  }
  glEnd();
}

void TGLVellumDriver::DrawPoly(const std::vector<float>& xy, float handle_x, float handle_y,
                               float tx, float ty) {
  if (xy.size() < 6) return;
  DisableTex();
  glBegin(GL_TRIANGLE_FAN);  // as in DrawOval
  for (size_t i = 0; i + 1 < xy.size(); i += 2)
    Vertex(xy[i] + handle_x, xy[i + 1] + handle_y, tx, ty);
  glEnd();
}

void TGLVellumDriver::DrawPixmap(const TPixmap& pixmap, int x, int y) {
  std::shared_ptr<TPixmap> rgba = pixmap.Convert(FORMAT_RGBA8888);
  if (!rgba) return;
  DisableTex();
  DrawPixmapPixels(*rgba, x, y, screen_height_);
  // Drawing the pixels may have bound and enabled a texture of its own.
  bound_texture_ = kUnknownTexture;
  texture_enabled_ = -1;
  tex_env_replace_ = -1;
}

std::shared_ptr<TPixmap> TGLVellumDriver::GrabPixmap(int x, int y, int width, int height) {
  std::shared_ptr<TPixmap> pixmap = TPixmap::Create(width, height, FORMAT_RGBA8888, 4);
  if (!pixmap || width <= 0 || height <= 0) return pixmap;
  // Reading needs what was recorded in the buffer; with nothing recorded the frame goes on
  // being recorded, as reading changes no pixel.
  if (!recorder_.Pending().empty()) BeginImmediate();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, pixmap->pitch / 4);
  glReadBuffer(GL_BACK);
  // GL's rows run bottom to top: read the lowest screen row of the rectangle first and turn
  // the rows over, so row 0 of the pixmap is the top row on screen.
  glReadPixels(x, screen_height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
               pixmap->pixels);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), pixmap->PixelPtr(0, top), row.size());
    std::memcpy(pixmap->PixelPtr(0, top), pixmap->PixelPtr(0, bottom), row.size());
    std::memcpy(pixmap->PixelPtr(0, bottom), row.data(), row.size());
  }
  return pixmap;
}

void TGLVellumDriver::SetResolution(float width, float height) {
  state_.resolution = {width, height};
}

void TGLVellumDriver::ResetGLContext(TGraphics& graphics) {
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics.GetSettings(width, height, depth, hertz, flags);
  resized_ = resized_ || width != screen_width_ || height != screen_height_;
  screen_width_ = width;
  screen_height_ = height;
  recorder_.Forget();
  applied_known_ = false;
  bound_texture_ = kUnknownTexture;
  texture_enabled_ = -1;
  DisableTexNow();
  tex_env_replace_ = -1;
  UseTexEnvReplace(false);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, screen_width_, screen_height_);
  GLint alpha_bits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alpha_bits);
  window_has_alpha_ = alpha_bits > 0;
  state_.resolution = {static_cast<float>(screen_width_), static_cast<float>(screen_height_)};
  ApplyState(state_);
}

void TGLVellumDriver::BeginImmediate() {
  DrawPending(recorder_.Interrupt());
  ApplyState(state_);
}

void TGLVellumDriver::BindTex(unsigned name) {
  BeginImmediate();
  BindTexNow(name);
}

void TGLVellumDriver::EnableTex(unsigned name) {
  BeginImmediate();
  EnableTexNow(name);
  UseTexEnvReplace(false);  // image frames are tinted by the drawing colour
}

void TGLVellumDriver::DisableTex() {
  BeginImmediate();
  DisableTexNow();
}

void TGLVellumDriver::Vertex(float x, float y, float tx, float ty) const {
  float px = 0, py = 0;
  Place(x, y, tx, ty, px, py);
  glVertex2f(px, py);
}

void TGLVellumDriver::Place(float x, float y, float tx, float ty, float& out_x,
                            float& out_y) const {
  out_x = x * ix_ + y * iy_ + tx;
  out_y = x * jx_ + y * jy_ + ty;
}

void TGLVellumDriver::DrawCanvasQuad(FrameCommand quad, float tx, float ty, float w, float h,
                                     bool opaque, std::array<uint8_t, 3> backdrop) {
  quad.kind = FrameCommand::kQuad;
  quad.state = state_;
  // The texture holds final colours, drawn unchanged; clear colour and line width play no part.
  quad.state.color = {255, 255, 255, 255};
  quad.state.clear = {0, 0, 0};
  quad.state.line_width = 1;
  if (opaque) quad.state.blend = BLEND_SOLID;
  const float local[8] = {0, 0, w, 0, w, h, 0, h};
  for (int i = 0; i < 8; i += 2) {
    Place(local[i], local[i + 1], tx, ty, quad.corners[i], quad.corners[i + 1]);
  }
  if (!opaque && quad.state.blend == BLEND_MASK && OverClearOf(quad, backdrop))
    quad.state.blend = BLEND_SOLID;
  if (Overwrites(quad.state.blend)) {
    Issue(quad);
  } else {
    BeginImmediate();
    Execute(quad);
  }
}

bool TGLVellumDriver::OverClearOf(const FrameCommand& quad,
                                  const std::array<uint8_t, 3>& backdrop) const {
  // A window with alpha would keep the transparent pixels' alpha 0 where the quad drew them.
  if (window_has_alpha_ || recorder_.Pending().empty()) return false;
  const FrameCommand& before = recorder_.Pending().back();
  if (before.kind != FrameCommand::kClear || before.state.clear != backdrop ||
      before.state.resolution != quad.state.resolution || !quad.UprightRect())
    return false;
  const PixelRect area = CommandArea(quad, screen_width_, screen_height_);
  return CommandArea(before, screen_width_, screen_height_).Contains(area);
}

bool TGLVellumDriver::Blittable(const FrameCommand& command) const {
  if (command.kind != FrameCommand::kQuad || command.blit_source == 0 ||
      command.state.blend != BLEND_SOLID || command.state.scissored ||
      command.state.resolution != std::array<float, 2>{static_cast<float>(screen_width_),
                                                       static_cast<float>(screen_height_)})
    return false;
  const std::optional<PixelRect> placed = command.UprightRect();
  return placed && placed->x1 - placed->x0 == command.canvas_w &&
         placed->y1 - placed->y0 == command.canvas_h;
}

void TGLVellumDriver::PrepareTextureChange(unsigned name) {
  // Uploading changes no pixel of the frame, so the frame goes on being recorded unless a
  // recorded quad shows this texture: that must be drawn with what it holds now.
  for (const FrameCommand& command : recorder_.Pending()) {
    if (command.kind == FrameCommand::kQuad && command.texture == name) {
      BeginImmediate();
      break;
    }
  }
  BindTexNow(name);
}

void TGLVellumDriver::Issue(const FrameCommand& command) {
  if (!recorder_.Record(command)) Execute(command);
}

void TGLVellumDriver::Execute(const FrameCommand& command) {
  ApplyState(command.state);
  if (command.kind == FrameCommand::kClear) {
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  if (Blittable(command)) {
    const PixelRect placed = *command.UprightRect();
    BlitToWindow(command.blit_source, 0, 0, command.canvas_w, command.canvas_h, placed.x0,
                 placed.y0, screen_height_);
    return;
  }
  EnableTexNow(command.texture);
  // Texels unchanged: the same pixels as modulating with white, with less work per fragment.
  UseTexEnvReplace(true);
  const float u[4] = {0, command.u1, command.u1, 0};
  const float v[4] = {0, 0, command.v1, command.v1};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(u[i], v[i]);
    glVertex2f(command.corners[2 * i], command.corners[2 * i + 1]);
  }
  glEnd();
}

std::optional<PixelRect> TGLVellumDriver::DrawRegion(const std::vector<FrameCommand>& frame,
                                                     const std::vector<PixelRect>& region) {
  // Under a software rasteriser a small rectangle costs about as much as a couple of hundred
  // pixels of a large one: past that, drawing the whole window is cheaper.
  constexpr int kRectCost = 200;
  const std::vector<std::vector<PixelRect>> pieces =
      RegionPieces(frame, region, screen_width_, screen_height_);
  long long cost = 0;
  for (const auto& rects : pieces)
    for (const PixelRect& rect : rects) cost += kRectCost + rect.Area();
  PixelRect bounds{screen_width_, screen_height_, 0, 0};
  for (const PixelRect& rect : region) {
    bounds = {std::min(bounds.x0, rect.x0), std::min(bounds.y0, rect.y0),
              std::max(bounds.x1, rect.x1), std::max(bounds.y1, rect.y1)};
  }
  // Presenting copies the bounds rather than the window, at about a blit's cost per pixel.
  cost += bounds.Area() / kBlitShare;
  if (cost > WholeFrameCost(frame) + 1LL * screen_width_ * screen_height_ / kBlitShare)
    return std::nullopt;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (pieces[i].empty()) continue;
    const FrameCommand& command = frame[i];
    if (command.kind == FrameCommand::kClear) {
      // Clearing part of the window is filling rectangles with the clear colour.
      GLDrawState fill = command.state;
      fill.blend = BLEND_SOLID;
      fill.color = {command.state.clear[0], command.state.clear[1], command.state.clear[2], 255};
      ApplyState(fill);
      DisableTexNow();
      DrawRects(pieces[i], nullptr);
    } else {
      ApplyState(command.state);
      EnableTexNow(command.texture);
      UseTexEnvReplace(true);
      DrawRects(pieces[i], &command);
    }
  }
  return bounds;
}

void TGLVellumDriver::DrawRects(const std::vector<PixelRect>& rects, const FrameCommand* textured) {
  // x, y, then u, v per corner, in the order the whole quad is drawn.
  vertices_.clear();
  PixelRect placed;
  if (textured) placed = *textured->UprightRect();
  auto u = [&](int x) { return textured->u1 * (x - placed.x0) / (placed.x1 - placed.x0); };
  auto v = [&](int y) { return textured->v1 * (y - placed.y0) / (placed.y1 - placed.y0); };
  for (const PixelRect& r : rects) {
    const int xs[4] = {r.x0, r.x1, r.x1, r.x0}, ys[4] = {r.y0, r.y0, r.y1, r.y1};
    for (int k = 0; k < 4; ++k) {
      vertices_.insert(vertices_.end(), {static_cast<float>(xs[k]), static_cast<float>(ys[k]),
                                         textured ? u(xs[k]) : 0, textured ? v(ys[k]) : 0});
    }
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), vertices_.data());
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), vertices_.data() + 2);
  }
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(rects.size() * 4));
  if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void TGLVellumDriver::DrawWhole(const std::vector<FrameCommand>& frame) {
  // What a later opaque command covers entirely (a clear under a full-window canvas) is left out.
  const std::vector<std::vector<PixelRect>> pieces = RegionPieces(
      frame, {PixelRect{0, 0, screen_width_, screen_height_}}, screen_width_, screen_height_);
  for (size_t i = 0; i < frame.size(); ++i)
    if (!pieces[i].empty()) Execute(frame[i]);
}

long long TGLVellumDriver::WholeFrameCost(const std::vector<FrameCommand>& frame) const {
  const std::vector<std::vector<PixelRect>> pieces = RegionPieces(
      frame, {PixelRect{0, 0, screen_width_, screen_height_}}, screen_width_, screen_height_);
  long long cost = 0;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].kind == FrameCommand::kClear) continue;
    for (const PixelRect& piece : pieces[i])
      cost += Blittable(frame[i]) ? piece.Area() / kBlitShare : piece.Area();
  }
  return cost;
}

void TGLVellumDriver::DrawPending(std::vector<FrameCommand> commands) {
  for (const FrameCommand& command : commands) Execute(command);
}

void TGLVellumDriver::ApplyState(const GLDrawState& want) {
  const bool known = applied_known_;
  if (!known || want.blend != applied_.blend) ApplyBlend(want.blend);
  if (!known || want.color != applied_.color) glColor4ubv(want.color.data());
  if (!known || want.clear != applied_.clear) {
    glClearColor(want.clear[0] / 255.0f, want.clear[1] / 255.0f, want.clear[2] / 255.0f, 1);
  }
  if (!known || want.scissored != applied_.scissored || want.scissor != applied_.scissor) {
    if (want.scissored) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(want.scissor[0], want.scissor[1], want.scissor[2], want.scissor[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  if (!known || want.line_width != applied_.line_width) glLineWidth(want.line_width);
  if (!known || want.resolution != applied_.resolution) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, want.resolution[0], want.resolution[1], 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
  }
  applied_ = want;
  applied_known_ = true;
}

void TGLVellumDriver::ApplyBlend(int blend) {
  switch (blend) {
    case BLEND_MASK:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GEQUAL, 0.5f);
      break;
    case BLEND_ALPHA:
    case BLEND_LIGHT:
    case BLEND_SHADE:
      glEnable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      if (blend == BLEND_ALPHA) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      if (blend == BLEND_LIGHT) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      if (blend == BLEND_SHADE) glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
    default:  // BLEND_SOLID and anything unknown
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
  }
}

void TGLVellumDriver::BindTexNow(unsigned name) {
  if (bound_texture_ == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  bound_texture_ = name;
}

void TGLVellumDriver::EnableTexNow(unsigned name) {
  BindTexNow(name);
  if (texture_enabled_ != 1) {
    glEnable(GL_TEXTURE_2D);
    texture_enabled_ = 1;
  }
}

void TGLVellumDriver::UseTexEnvReplace(bool replace) {
  if (tex_env_replace_ == static_cast<int>(replace)) return;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
  tex_env_replace_ = replace;
}

void TGLVellumDriver::DisableTexNow() {
  if (texture_enabled_ == 0) return;
  glDisable(GL_TEXTURE_2D);
  texture_enabled_ = 0;
}

std::shared_ptr<TGLVellumDriver> GLVellumDriver() {
  static std::shared_ptr<TGLVellumDriver> driver = TGLVellumDriver::Create();
  return driver;
}
