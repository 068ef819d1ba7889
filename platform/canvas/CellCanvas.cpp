/*
 * Keeps each canvas's pixels on the CPU and in one texture, tracks the dirty rows and damaged
 * rectangles, and on Draw uploads the dirty rows before giving the driver a single quad command.
 * Each upload gives the canvas a new version number and passes on what it changed, so a recorded
 * quad can be compared with the one shown before. A canvas works only while its sequence number
 * matches GraphicsSeq and graphics are current; otherwise Draw does nothing and the destructor
 * leaves the texture alone.
 */
#include "platform/canvas/CellCanvas.h"

#include "platform/window/GLHeaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas/CanvasTexture.h"
#include "platform/draw/GLVellumDriver.h"
#include "platform/pixmap/TexturePixmap.h"
#include "platform/present/CanvasBlit.h"
#include "platform/window/GraphicsDriver.h"

namespace {

// Mesa and every desktop driver since OpenGL 2.0 take textures of any size; then the canvas
// needs no padding (a quarter to a half of the memory at typical window sizes).
bool TakesAnyTextureSize() {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // Without the extension each texture side goes through TextureSizeFor, and only the canvas's
  // part of the texture is sampled, through u1 and v1.
  return extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two");
}

// Content versions are unique across canvases, so a texture name made again never matches
// a recorded draw of the old texture.
uint64_t NextVersion() {
  // One counter shared by every canvas; the first upload gets version 1.
  static uint64_t last = 0;
  return ++last;
}

void ClearGLErrors() {
  // At most 16 reads, so the loop ends even if errors keep being reported.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

std::unique_ptr<CellCanvas> CellCanvas::Create(int width, int height) {
  if (width < 1 || height < 1 || !CurrentVellum()) return nullptr;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (width > largest || height > largest) return nullptr;

  std::unique_ptr<CellCanvas> canvas(new CellCanvas);
  canvas->width_ = width;
  canvas->height_ = height;
  const bool any_size = TakesAnyTextureSize();
  canvas->texture_w_ = any_size ? width : TextureSizeFor(width);
  canvas->texture_h_ = any_size ? height : TextureSizeFor(height);
  canvas->pixels_.assign(static_cast<size_t>(width) * height * 4, 0);

  // Cleared first so that the check after allocation sees only errors raised by this texture's
  // setup.
  ClearGLErrors();
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return nullptr;
  canvas->name_ = name;
  canvas->seq_ = GraphicsSeq;
  TGLVellumDriver& driver = *GLVellumDriver();
  driver.BindTex(name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  AllocateCanvasTexture(canvas->texture_w_, canvas->texture_h_);
  if (glGetError() != GL_NO_ERROR) return nullptr;  // the destructor deletes the name
  if (CanBlitTextures()) canvas->blit_source_ = MakeBlitSource(name);
  ClearGLErrors();
  // The allocated texels are undefined, so every row is marked for the first Draw, which fills the
  // texture with the zeroed, transparent pixels.
  canvas->MarkDirty(0, height);
  return canvas;
}

CellCanvas::~CellCanvas() {
  // Textures of an older context went with it.
  if (name_ == 0 || !Current()) return;
  GLVellumDriver()->BeginImmediate();  // recorded draws of this texture go first
  DeleteBlitSource(blit_source_);
  glDeleteTextures(1, &name_);
  // The deleted name may be made again, so the driver must not take it as still bound.
  GLVellumDriver()->ForgetBoundTexture();
}

void CellCanvas::MarkDirty(int y0, int y1) {
  MarkDirtyRect(0, y0, width_, y1);
}

void CellCanvas::MarkDirtyRect(int x0, int y0, int x1, int y1) {
  const PixelRect rect = PixelRect{x0, y0, x1, y1}.Intersect({0, 0, width_, height_});
  if (rect.Empty()) return;
  // An empty row range (y0 >= y1) starts afresh at this rectangle; otherwise the range grows to
  // cover both.
  if (dirty_y0_ >= dirty_y1_) {
    dirty_y0_ = rect.y0;
    dirty_y1_ = rect.y1;
  } else {
    dirty_y0_ = std::min(dirty_y0_, rect.y0);
    dirty_y1_ = std::max(dirty_y1_, rect.y1);
  }
  // Neighbours along a row become one rectangle; a change of everything replaces the list.
  if (!damage_.empty() && damage_.back().y0 == rect.y0 && damage_.back().y1 == rect.y1 &&
      damage_.back().x1 == rect.x0) {
    // For example (0, 2, 5, 3) then (5, 2, 9, 3) become one rectangle (0, 2, 9, 3).
    damage_.back().x1 = rect.x1;
  } else if (rect == PixelRect{0, 0, width_, height_}) {
    damage_.assign(1, rect);
  } else {
    damage_.push_back(rect);
  }
}

bool CellCanvas::Current() const {
  return seq_ == GraphicsSeq && CurrentVellum();
}

void CellCanvas::Upload() {
  if (dirty_y0_ >= dirty_y1_) return;
  // Whole rows are sent, from the first dirty row to the last, even where the damage covers only
  // part of them.
  UploadCanvasRows(Pixel(0, dirty_y0_), width_, dirty_y0_, dirty_y1_ - dirty_y0_);
  dirty_y0_ = dirty_y1_ = 0;
  previous_version_ = version_;
  version_ = NextVersion();
  uploaded_damage_ = std::make_shared<const std::vector<PixelRect>>(std::move(damage_));
  // The moved-from vector is cleared so the next changes start from an empty list.
  damage_.clear();
}

void CellCanvas::Draw(float x, float y, bool opaque, std::array<uint8_t, 3> backdrop) {
  TVellumGraphics* state = CurrentVellum();
  if (!state || !Current()) return;
  TGLVellumDriver& driver = *GLVellumDriver();
  if (dirty_y0_ < dirty_y1_) {
    // The driver is told before the texels are replaced, since recorded draws may still use this
    // texture.
    driver.PrepareTextureChange(name_);
    Upload();
  }
  FrameCommand quad;
  quad.texture = name_;
  quad.blit_source = blit_source_;
  quad.version = version_;
  // Only the canvas's part of a padded texture is sampled: a 300-pixel-wide canvas in a 512
  // texture gives u1 = 0.5859375.
  quad.u1 = static_cast<float>(width_) / texture_w_;
  quad.v1 = static_cast<float>(height_) / texture_h_;
  quad.canvas_w = width_;
  quad.canvas_h = height_;
  quad.previous_version = previous_version_;
  quad.damage = uploaded_damage_;
  driver.DrawCanvasQuad(std::move(quad), x + state->origin_x, y + state->origin_y,
                        static_cast<float>(width_), static_cast<float>(height_), opaque, backdrop);
}

bool CellCanvasMatchesDrawingState(int scale) {
  TVellumGraphics* state = CurrentVellum();
  if (!state || scale < 1 || state->_driver != GLVellumDriver().get()) return false;
  const float s = static_cast<float>(scale);
  // A fractional origin would place the quad between pixels, so it would not match a canvas draw
  // pixel for pixel.
  const bool whole_origin = std::floor(state->origin_x) == state->origin_x &&
                            std::floor(state->origin_y) == state->origin_y;
  return state->blend_mode == BLEND_MASK && state->color_alpha == 1 && state->tform_ix == s &&
         state->tform_jy == s && state->tform_iy == 0 && state->tform_jx == 0 && whole_origin &&
         state->handle_x == 0 && state->handle_y == 0;
}
