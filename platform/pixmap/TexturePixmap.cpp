/*
 * Prepares pictures for textures: power-of-two sizes, box-filter resampling into RGBA8888,
 * halving, and padding into a larger texture with the edge repeated once. Each pixmap returned is
 * a new RGBA8888 one.
 */
#include "platform/pixmap/TexturePixmap.h"

#include <algorithm>
#include <cstring>

#include "platform/pixmap/TPixmap.h"

namespace {

std::shared_ptr<TPixmap> AsRgba(const TPixmap& source) {
  return source.Convert(FORMAT_RGBA8888);
}

// The mean of each channel over source rows y0..y1-1 and columns x0..x1-1.
void AverageInto(const TPixmap& rgba, int x0, int y0, int x1, int y1, uint8_t* out) {
  unsigned sum[4] = {0, 0, 0, 0};
  for (int y = y0; y < y1; ++y) {
    const uint8_t* p = rgba.PixelPtr(x0, y);
    for (int x = x0; x < x1; ++x, p += 4) {
      for (int c = 0; c < 4; ++c) sum[c] += p[c];
    }
  }
  unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
  // count is never 0, since each box is at least one pixel wide and high.
  for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(sum[c] / count);
}

}  // namespace

int TextureSizeFor(int n) {
  // E.g. 100 gives 128, 128 stays 128, and 1 or less gives 1.
  int size = 1;
  while (size < n) size *= 2;
  return size;
}

std::shared_ptr<TPixmap> ResamplePixmap(const TPixmap& source, int width, int height) {
  std::shared_ptr<TPixmap> rgba = AsRgba(source);
  std::shared_ptr<TPixmap> result = TPixmap::Create(width, height, FORMAT_RGBA8888, 4);
  if (!rgba || !result || source.width < 1 || source.height < 1) return result;
  for (int y = 0; y < height; ++y) {
    // Each output pixel averages the source box [x0, x1) by [y0, y1). 5 columns into 2 give
    // columns 0-1 and 2-4. When enlarging, the max keeps each box one column wide, so 2 into 5
    // start at columns 0, 0, 0, 1, 1.
    int y0 = static_cast<int>(static_cast<int64_t>(y) * source.height / height);
    int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * source.height / height));
    for (int x = 0; x < width; ++x) {
      int x0 = static_cast<int>(static_cast<int64_t>(x) * source.width / width);
      int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * source.width / width));
      AverageInto(*rgba, x0, y0, x1, y1, result->PixelPtr(x, y));
    }
  }
  return result;
}

std::shared_ptr<TPixmap> HalvePixmap(const TPixmap& source) {
  return ResamplePixmap(source, std::max(1, source.width / 2), std::max(1, source.height / 2));
}

std::shared_ptr<TPixmap> PadPixmap(const TPixmap& source, int texture_w, int texture_h) {
  std::shared_ptr<TPixmap> result = TPixmap::Create(texture_w, texture_h, FORMAT_RGBA8888, 4);
  if (!result) return nullptr;
  // Cleared so that texels beyond the copied edge stay transparent black.
  result->ClearPixels(0);
  int w = source.width, h = source.height;
  if (w > texture_w || h > texture_h) return nullptr;
  if (w < 1 || h < 1) return result;
  result->Paste(source, 0, 0);
  if (w < texture_w) {
    // Only the column right of the picture, the row below it and their corner copy edge pixels.
    for (int y = 0; y < h; ++y) std::memcpy(result->PixelPtr(w, y), result->PixelPtr(w - 1, y), 4);
  }
  if (h < texture_h) std::memcpy(result->PixelPtr(0, h), result->PixelPtr(0, h - 1), w * 4);
  if (w < texture_w && h < texture_h) {
    std::memcpy(result->PixelPtr(w, h), result->PixelPtr(w - 1, h - 1), 4);
  }
  return result;
}
