/*
 * Stores pixmaps and converts pixels: a change of format decodes each pixel to 32-bit ARGB and
 * encodes it in the target format, while equal formats move byte for byte. Create allocates
 * aligned owned storage, and Window makes a view that shares another pixmap's memory. Paste, Copy
 * and Convert go row by row through ConvertRow because the two pitches can differ.
 */
#include "platform/pixmap/TPixmap.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// Indexed by format, 0 to 12; BytesPerPixel checks the range before reading.
constexpr int kBytesPerPixel[13] = {0, 1, 1, 3, 3, 4, 4, 1, 1, 1, 1, 1, 1};

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t DecodePixel(const uint8_t* p, int format) {
  switch (format) {
    case FORMAT_I8:
      // Grey expands to equal channels, fully opaque; A8 below becomes white with that alpha.
      return Argb(255, p[0], p[0], p[0]);
    case FORMAT_A8:
      return Argb(p[0], 255, 255, 255);
    case FORMAT_BGR888:
      return Argb(255, p[2], p[1], p[0]);
    case FORMAT_RGB888:
      return Argb(255, p[0], p[1], p[2]);
    case FORMAT_BGRA8888:
      return Argb(p[3], p[2], p[1], p[0]);
    case FORMAT_RGBA8888:
      return Argb(p[3], p[0], p[1], p[2]);
    default:
      return 0;
  }
}

void EncodePixel(uint8_t* p, int format, uint32_t argb) {
  uint8_t a = argb >> 24, r = argb >> 16, g = argb >> 8, b = argb;
  switch (format) {
    case FORMAT_I8:
      // The plain mean of red, green and blue, with alpha dropped: pure red gives 255 / 3 = 85.
      p[0] = static_cast<uint8_t>((r + g + b) / 3);
      break;
    case FORMAT_A8:
      p[0] = a;
      break;
    case FORMAT_BGR888:
      p[0] = b, p[1] = g, p[2] = r;
      break;
    case FORMAT_RGB888:
      p[0] = r, p[1] = g, p[2] = b;
      break;
    case FORMAT_BGRA8888:
      p[0] = b, p[1] = g, p[2] = r, p[3] = a;
      break;
    case FORMAT_RGBA8888:
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      break;
    default:
      break;
  }
}

// Converts `count` pixels through one ARGB row buffer; equal formats copy bytes.
void ConvertRow(const uint8_t* src, int src_format, uint8_t* dst, int dst_format, int count,
                std::vector<uint32_t>& argb_row) {
  if (src_format == dst_format) {
    // memmove is used because a view may share memory with the destination.
    std::memmove(dst, src, static_cast<size_t>(count) * BytesPerPixel(src_format));
    return;
  }
  argb_row.resize(static_cast<size_t>(count));
  int src_bpp = BytesPerPixel(src_format), dst_bpp = BytesPerPixel(dst_format);
  // The row is fully decoded before encoding starts, so an overlapping destination cannot change
  // pixels not yet read.
  for (int i = 0; i < count; ++i) argb_row[i] = DecodePixel(src + i * src_bpp, src_format);
  for (int i = 0; i < count; ++i) EncodePixel(dst + i * dst_bpp, dst_format, argb_row[i]);
}

}  // namespace

int BytesPerPixel(int format) {
  return format >= 0 && format < 13 ? kBytesPerPixel[format] : 0;
}

bool FormatHasAlpha(int format) {
  return format == FORMAT_A8 || format == FORMAT_BGRA8888 || format == FORMAT_RGBA8888;
}

std::shared_ptr<TPixmap> TPixmap::Create(int width, int height, int format, int align) {
  if (width < 0 || height < 0) return nullptr;
  if (align < 1) align = 1;
  int64_t row = static_cast<int64_t>(width) * BytesPerPixel(format);
  // E.g. width 3 in RGB888 is 9 bytes a row, rounded to a pitch of 12 with align 4.
  int64_t pitch = (row + align - 1) / align * align;
  int64_t bytes = pitch * height;
  // Sizes beyond int are refused because pitch and capacity are stored as int.
  if (pitch > std::numeric_limits<int>::max() || bytes > std::numeric_limits<int>::max()) {
    return nullptr;
  }
  auto pixmap = std::make_shared<TPixmap>();
  try {
    pixmap->_storage.resize(static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  pixmap->pixels = pixmap->_storage.data();
  pixmap->width = width;
  pixmap->height = height;
  pixmap->pitch = static_cast<int>(pitch);
  pixmap->format = format;
  pixmap->capacity = static_cast<int>(bytes);
  return pixmap;
}

uint8_t* TPixmap::PixelPtr(int x, int y) const {
  return pixels + static_cast<ptrdiff_t>(y) * pitch +
         static_cast<ptrdiff_t>(x) * BytesPerPixel(format);
}

std::shared_ptr<TPixmap> TPixmap::Window(int x, int y, int w, int h) {
  auto view = std::make_shared<TPixmap>();
  view->pixels = PixelPtr(x, y);
  view->width = w;
  view->height = h;
  view->pitch = pitch;
  view->format = format;
  view->capacity = -1;
  // This is null when this pixmap is not held by a shared_ptr; the view then keeps nothing alive.
  view->_source = weak_from_this().lock();
  return view;
}

std::shared_ptr<TPixmap> TPixmap::Copy() const {
  // Same-format conversion copies rows byte for byte into new storage with its own pitch.
  return Convert(format);
}

void TPixmap::Paste(const TPixmap& source, int x, int y) {
  std::vector<uint32_t> argb_row;
  for (int i = 0; i < source.height; ++i) {
    ConvertRow(source.PixelPtr(0, i), source.format, PixelPtr(x, y + i), format, source.width,
               argb_row);
  }
}

std::shared_ptr<TPixmap> TPixmap::Convert(int to_format) const {
  auto result = Create(width, height, to_format, 4);
  if (result) result->Paste(*this, 0, 0);
  return result;
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
  return DecodePixel(PixelPtr(x, y), format);
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
  EncodePixel(PixelPtr(x, y), format, argb);
}

void TPixmap::ClearPixels(uint32_t argb) {
  int bpp = BytesPerPixel(format);
  size_t row_bytes = static_cast<size_t>(width) * bpp;
  if (width <= 0 || height <= 0 || !pixels) return;  // nothing to clear
  // E.g. width 3 RGB888 with pitch 12 has 3 padding bytes a row, so it takes the per-row path and
  // leaves the padding as it was.
  if (argb == 0 && pitch == static_cast<int>(row_bytes)) {
    std::memset(pixels, 0, row_bytes * height);
    return;
  }
  if (argb == 0) {
    for (int y = 0; y < height; ++y) std::memset(PixelPtr(0, y), 0, row_bytes);
    return;
  }
  // Other colours are encoded once, then copied to each pixel.
  if (bpp == 0 || format > FORMAT_RGBA8888) return;  // such formats ignore writes
  uint8_t pixel[4];
  EncodePixel(pixel, format, argb);
  for (int y = 0; y < height; ++y) {
    uint8_t* p = PixelPtr(0, y);
    for (int x = 0; x < width; ++x, p += bpp) std::memcpy(p, pixel, static_cast<size_t>(bpp));
  }
}
