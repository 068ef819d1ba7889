// LoadPixmap on PNG data: none, or a pixmap of a format the loader promises (grey, RGB or RGBA,
// 8 bits a channel) with a positive size, rows that fit in its memory and every byte readable
// (AddressSanitizer sees a short buffer). A pixmap loaded is written back as a PNG and loaded
// again: the same size, format and pixels.
#include <cstdint>
#include <cstring>

#include "platform/pixmap/TPixmap.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool SamePixels(const TPixmap& a, const TPixmap& b) {
  const size_t row = static_cast<size_t>(a.width) * BytesPerPixel(a.format);
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), row) != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto pixmap = LoadPixmap(WriteScratchFile("input.png", data, size));
  if (!pixmap) return 0;
  const int format = pixmap->format;
  FuzzCheck(format == FORMAT_I8 || format == FORMAT_RGB888 || format == FORMAT_RGBA8888,
            "a loaded pixmap is grey, RGB or RGBA");
  FuzzCheck(pixmap->width > 0 && pixmap->height > 0, "a loaded pixmap has a size");
  const size_t row = static_cast<size_t>(pixmap->width) * BytesPerPixel(format);
  FuzzCheck(pixmap->pitch >= 0 && static_cast<size_t>(pixmap->pitch) >= row,
            "a row fits in the pitch");
  const size_t span = static_cast<size_t>(pixmap->pitch) * (pixmap->height - 1) + row;
  FuzzCheck(pixmap->pixels == pixmap->_storage.data() && pixmap->_storage.size() >= span,
            "every row lies in the pixmap's own memory");
  uint32_t sum = 0;  // reads every byte, so a buffer shorter than its rows shows
  for (int y = 0; y < pixmap->height; ++y)
    for (size_t i = 0; i < row; ++i) sum += pixmap->PixelPtr(0, y)[i];
  (void)sum;

  const String copy = FromUtf8(ScratchPath("copy.png"));
  FuzzCheck(WritePNGFile(*pixmap, copy, 1) == 1, "a loaded pixmap can be written as PNG");
  auto again = LoadPixmap(copy);
  FuzzCheck(again != nullptr, "the PNG written loads again");
  FuzzCheck(
      again->width == pixmap->width && again->height == pixmap->height && again->format == format,
      "the PNG written loads with the same size and format");
  FuzzCheck(SamePixels(*pixmap, *again), "the PNG written loads with the same pixels");
  return 0;
}
