#include "platform/draw/GLImageFrame.h"

#include "platform/window/GLHeaders.h"

#include <algorithm>
#include <vector>

#include "platform/draw/GLVellumDriver.h"
#include "platform/draw/TextureLimit.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/pixmap/TexturePixmap.h"
#include "platform/window/GraphicsDriver.h"

namespace {

// Texture names of dropped frames, waiting for their context's next texture creation.
struct DeadTextures {
  std::vector<GLuint> names;
  int seq = 0;  // the graphics sequence number of the latest texture creation
};

// Never destroyed: frames held by long-lived images may be dropped during exit.
DeadTextures& Dead() {
  static DeadTextures* dead = new DeadTextures;
  return *dead;
}

void DeleteDeadTextures() {
  DeadTextures& dead = Dead();
  if (dead.seq == GraphicsSeq && !dead.names.empty()) {
    glDeleteTextures(static_cast<GLsizei>(dead.names.size()), dead.names.data());
    GLVellumDriver()->ForgetBoundTexture();
  }
  dead.names.clear();
  dead.seq = GraphicsSeq;
}

// Forgets earlier errors so a failure below is this texture's (bounded: GL keeps a few flags).
void ClearGLErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// The pixmap as it goes into level 0: shrunk to fit, padded to the texture size, RGBA.
std::shared_ptr<TPixmap> PrepareLevel0(std::shared_ptr<TPixmap> pixmap, int tw, int th) {
  int w = std::min(pixmap->width, tw), h = std::min(pixmap->height, th);
  if (w != pixmap->width || h != pixmap->height) pixmap = ResamplePixmap(*pixmap, w, h);
  if (!pixmap) return nullptr;
  if (w < tw || h < th) return PadPixmap(*pixmap, tw, th);
  return pixmap->format == FORMAT_RGBA8888 ? pixmap : pixmap->Convert(FORMAT_RGBA8888);
}

void SetFilters(int flags) {
  bool filtered = flags & IMAGE_FILTERED, mipmapped = flags & IMAGE_MIPMAPPED;
  GLint mag = filtered ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (mipmapped) min = filtered ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

// Storage for level 0 and, when mipmapped, every smaller level down to 1 x 1.
void AllocateLevels(int tw, int th, bool mipmapped) {
  for (int level = 0;; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (!mipmapped || (tw == 1 && th == 1)) return;
    tw = std::max(1, tw / 2);
    th = std::max(1, th / 2);
  }
}

bool Upload(std::shared_ptr<TPixmap> pixmap, bool mipmapped) {
  for (int level = 0;; ++level) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixmap->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, pixmap->width, pixmap->height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixmap->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (!mipmapped || (pixmap->width == 1 && pixmap->height == 1)) return true;
    pixmap = HalvePixmap(*pixmap);
    if (!pixmap) return false;
  }
}

}  // namespace

std::shared_ptr<TGLImageFrame> TGLImageFrame::CreateFromPixmap(
    const std::shared_ptr<TPixmap>& pixmap, int flags) {
  if (!pixmap || pixmap->width < 1 || pixmap->height < 1) return nullptr;
  int tw = TextureSizeFor(pixmap->width), th = TextureSizeFor(pixmap->height);
  FitTextureSize(tw, th);
  int w = std::min(pixmap->width, tw), h = std::min(pixmap->height, th);
  std::shared_ptr<TPixmap> level0 = PrepareLevel0(pixmap, tw, th);
  if (!level0) return nullptr;

  DeleteDeadTextures();
  ClearGLErrors();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture == 0) return nullptr;
  GLVellumDriver()->BindTex(texture);
  bool mipmapped = flags & IMAGE_MIPMAPPED;
  SetFilters(flags);
  AllocateLevels(tw, th, mipmapped);
  bool uploaded = Upload(level0, mipmapped);
  // Out of texture memory and the like: no frame now, the next draw tries again.
  if (!uploaded || glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    GLVellumDriver()->ForgetBoundTexture();
    return nullptr;
  }

  auto frame = std::make_shared<TGLImageFrame>();
  frame->name = static_cast<int>(texture);
  frame->uscale = 1.0f / tw;
  frame->vscale = 1.0f / th;
  frame->u1 = w * frame->uscale;
  frame->v1 = h * frame->vscale;
  frame->seq = GraphicsSeq;
  return frame;
}

TGLImageFrame::~TGLImageFrame() {
  // Textures of an older context went with it; only the latest context's names are queued.
  if (name != 0 && seq == Dead().seq) Dead().names.push_back(static_cast<GLuint>(name));
}

void TGLImageFrame::Draw(float x0, float y0, float x1, float y1, float tx, float ty, float sx,
                         float sy, float sw, float sh) {
  TGLVellumDriver& driver = *GLVellumDriver();
  driver.EnableTex(static_cast<unsigned>(name));
  float left = sx * uscale, top = sy * vscale;
  float right = (sx + sw) * uscale, bottom = (sy + sh) * vscale;
  glBegin(GL_QUADS);
  glTexCoord2f(left, top);
  driver.Vertex(x0, y0, tx, ty);
  glTexCoord2f(right, top);
  driver.Vertex(x1, y0, tx, ty);
  glTexCoord2f(right, bottom);
  driver.Vertex(x1, y1, tx, ty);
  glTexCoord2f(left, bottom);
  driver.Vertex(x0, y1, tx, ty);
  glEnd();
}
