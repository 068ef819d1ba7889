/*
 * Builds TImage frames from a whole pixmap or from cells of a sheet, turns colour-keyed pictures
 * into RGBA with transparent mask pixels, and makes each frame's texture only when it is drawn.
 * SetPixmap and Lock for writing drop a frame's texture and bump edits. Frame rebuilds a texture
 * whenever its recorded sequence number differs from GraphicsSeq, reading pixels through Lock
 * without marking them written. The load helpers read the file-wide mask colour at load time, so
 * SetImageMaskColor affects only later loads. Drawing needs a current drawing state and a driver;
 * without either, nothing is drawn.
 */
#include "platform/image/TImage.h"

#include <utility>

#include "platform/draw/ImageFrame.h"
#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/window/GraphicsDriver.h"

namespace {

// The mask colour that later loads capture; SetImageMaskColor writes it and the Load helpers copy
// it into each image.
int mask_red = 0, mask_green = 0, mask_blue = 0;

int ResolveFlags(int flags) {
  return flags == -1 ? kDefaultImageFlags : flags;
}

// Compares only the first three bytes, so alpha plays no part; callers pass RGBA8888 pixels.
bool IsMask(const uint8_t* p, int r, int g, int b) {
  return p[0] == r && p[1] == g && p[2] == b;
}

// The truncated mean colour of the non-mask pixels around (x, y); black without any.
void NeighbourMean(const TPixmap& rgba, int x, int y, int r, int g, int b, uint8_t* out) {
  // Example: two non-mask neighbours with red 10 and 15 give red 25 / 2 = 12. Neighbours outside
  // the picture are skipped, so a corner pixel looks at no more than 3 others.
  int sum[3] = {0, 0, 0}, count = 0;
  for (int ny = y - 1; ny <= y + 1; ++ny) {
    for (int nx = x - 1; nx <= x + 1; ++nx) {
      if (nx < 0 || ny < 0 || nx >= rgba.width || ny >= rgba.height) continue;
      const uint8_t* p = rgba.PixelPtr(nx, ny);
      if (IsMask(p, r, g, b)) continue;
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++count;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(count ? sum[c] / count : 0);
}

bool InRange(const TImage& image, int index) {
  return index >= 0 && index < image.FrameCount();
}

}  // namespace

// pixmaps, frames and seqs are sized together, and FrameCount and InRange rely on them staying the
// same length.
std::shared_ptr<TImage> TImage::Create(int width, int height, int frame_count, int flags,
                                       int mask_r, int mask_g, int mask_b) {
  auto image = std::make_shared<TImage>();
  image->width = width;
  image->height = height;
  image->flags = flags;
  image->mask_r = mask_r;
  image->mask_g = mask_g;
  image->mask_b = mask_b;
  image->pixmaps.resize(frame_count);
  image->frames.resize(frame_count);
  image->seqs.resize(frame_count);
  return image;
}

std::shared_ptr<TImage> TImage::Load(std::shared_ptr<TPixmap> source, int flags, int mask_r,
                                     int mask_g, int mask_b) {
  if (!source) return nullptr;
  // The source pixmap is handed on whole; with IMAGE_MASKED and no alpha, SetPixmap replaces it
  // with a masked copy.
  auto image = Create(source->width, source->height, 1, flags, mask_r, mask_g, mask_b);
  image->SetPixmap(0, std::move(source));
  return image;
}

std::shared_ptr<TImage> TImage::LoadAnim(std::shared_ptr<TPixmap> source, int cell_width,
                                         int cell_height, int first, int count, int flags,
                                         int mask_r, int mask_g, int mask_b) {
  if (!source || cell_width < 1 || cell_height < 1 || first < 0 || count < 0) return nullptr;
  int per_row = source->width / cell_width;
  int rows = source->height / cell_height;
  // The count is widened to 64 bits so first + count cannot overflow. Example: a 64x32 sheet with
  // 16x16 cells holds 4 x 2 = 8 cells, so first 6 with count 3 needs 9 cells and fails.
  if (static_cast<int64_t>(per_row) * rows < static_cast<int64_t>(first) + count) return nullptr;
  auto image = Create(cell_width, cell_height, count, flags, mask_r, mask_g, mask_b);
  for (int i = first; i < first + count; ++i) {
    // Cells run left to right, then top to bottom. Example: with 16-wide cells and 4 per row, cell
    // 5 starts at x 16, y one cell height.
    int x = cell_width * (i % per_row), y = cell_height * (i / per_row);
    image->SetPixmap(i - first, source->Window(x, y, cell_width, cell_height)->Copy());
  }
  return image;
}

void TImage::SetPixmap(int index, std::shared_ptr<TPixmap> pixmap) {
  if (!InRange(*this, index)) return;
  // Only a pixmap without its own alpha is masked; one with an alpha channel keeps its
  // transparency as it is.
  if ((flags & IMAGE_MASKED) && pixmap && !FormatHasAlpha(pixmap->format)) {
    pixmap = ApplyMaskColor(*pixmap, mask_r, mask_g, mask_b);
  }
  pixmaps[index] = std::move(pixmap);
  frames[index].reset();
  seqs[index] = 0;
  ++edits;
}

// The read argument is ignored: only write decides whether the texture is dropped.
std::shared_ptr<TPixmap> TImage::Lock(int index, int /*read*/, int write) {
  if (!InRange(*this, index)) return nullptr;
  if (write) {
    frames[index].reset();
    seqs[index] = 0;
    ++edits;
  }
  // A missing pixmap is made here and counts as an edit, even on a read-only lock.
  if (!pixmaps[index]) {
    ++edits;
    pixmaps[index] = TPixmap::Create(width, height, FORMAT_RGBA8888, 4);
    // Clearing is skipped when creation fails or the frame has no pixels.
    if (pixmaps[index] && width > 0 && height > 0) pixmaps[index]->ClearPixels(0);
  }
  return pixmaps[index];
}

std::shared_ptr<TImageFrame> TImage::Frame(int index) {
  if (!InRange(*this, index)) return nullptr;
  // seqs holds 0 when there is no texture, so a zero GraphicsSeq would also count as current.
  if (seqs[index] != GraphicsSeq) {
    TVellumDriver* driver = CurrentVellumDriver();
    // The lock is read-only, so building a texture bumps edits only when it first has to make the
    // pixmap.
    frames[index] = driver ? driver->CreateFrameFromPixmap(Lock(index, 1, 0), flags) : nullptr;
    // A failed build keeps seqs at 0, so the next call tries again.
    seqs[index] = frames[index] ? GraphicsSeq : 0;
  }
  return frames[index];
}

void SetImageMaskColor(int red, int green, int blue) {
  mask_red = red;
  mask_green = green;
  mask_blue = blue;
}

std::shared_ptr<TImage> LoadImageFile(const String& path, int flags) {
  return TImage::Load(LoadPixmap(path), ResolveFlags(flags), mask_red, mask_green, mask_blue);
}

std::shared_ptr<TImage> LoadImageCells(const String& path, int cell_width, int cell_height,
                                       int first, int count, int flags) {
  return TImage::LoadAnim(LoadPixmap(path), cell_width, cell_height, first, count,
                          ResolveFlags(flags), mask_red, mask_green, mask_blue);
}

std::shared_ptr<TPixmap> ApplyMaskColor(const TPixmap& source, int mask_r, int mask_g, int mask_b) {
  // Converting first lets sources in any format be compared by their RGB bytes.
  std::shared_ptr<TPixmap> rgba = source.Convert(FORMAT_RGBA8888);
  std::shared_ptr<TPixmap> result =
      TPixmap::Create(source.width, source.height, FORMAT_RGBA8888, 4);
  // Returns nothing if either the conversion or the new pixmap fails.
  if (!rgba || !result) return nullptr;
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const uint8_t* in = rgba->PixelPtr(x, y);
      uint8_t* out = result->PixelPtr(x, y);
      if (IsMask(in, mask_r, mask_g, mask_b)) {
        NeighbourMean(*rgba, x, y, mask_r, mask_g, mask_b, out);
        // The mean colour is kept under alpha 0 so that filtering near an edge blends towards the
        // neighbours rather than towards the mask colour.
        out[3] = 0;
      } else {
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
      }
    }
  }
  return result;
}

void DrawImageFrame(const std::shared_ptr<TImage>& image, float x, float y, int frame) {
  TVellumGraphics* state = CurrentVellum();
  if (!image || !state) return;
  std::shared_ptr<TImageFrame> texture = image->Frame(frame);
  if (!texture) return;
  // The handle is subtracted, so with handle (8, 8) the frame's top-left corner lands 8 pixels up
  // and left of (x, y); the drawing state's origin is then added to (x, y).
  float x0 = -image->handle_x, y0 = -image->handle_y;
  float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  texture->Draw(x0, y0, x0 + w, y0 + h, x + state->origin_x, y + state->origin_y, 0, 0, w, h);
}
