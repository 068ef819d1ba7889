// TPixmap: a picture in memory. Rows run top to bottom; `pitch` bytes from one row to the next;
// each pixel laid out by `format` (lowest address first). Single pixels are read and written as
// 32-bit ARGB values: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
// Conversion between formats goes through ARGB, as ReadPixel and WritePixel do it; equal
// formats are copied byte for byte.
// No bounds checks: callers keep x and y (and pasted pictures) inside the pixmap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

class TStream;

enum : int {
  FORMAT_I8 = 1,        // intensity
  FORMAT_A8 = 2,        // alpha
  FORMAT_BGR888 = 3,    // blue, green, red
  FORMAT_RGB888 = 4,    // red, green, blue
  FORMAT_BGRA8888 = 5,  // blue, green, red, alpha
  FORMAT_RGBA8888 = 6,  // red, green, blue, alpha
};
// Formats 7 to 12 are one-byte channel extracts that nothing here produces: one byte per
// pixel, reading 0 and ignoring writes.

// Bytes per pixel of a format (0 for format 0 and unknown formats).
int BytesPerPixel(int format);
// True for the formats that carry an alpha channel (A8, BGRA8888, RGBA8888).
bool FormatHasAlpha(int format);

class TPixmap : public std::enable_shared_from_this<TPixmap> {
 public:
  uint8_t* pixels = nullptr;  // first byte of row 0
  int width = 0;
  int height = 0;
  int pitch = 0;
  int format = 0;
  int capacity = 0;                  // bytes owned; -1 for a view of another pixmap's memory
  std::shared_ptr<TPixmap> _source;  // the pixmap whose memory a view shares

  // A new pixmap whose pitch is width * bytes per pixel rounded up to a multiple of `align`.
  // The pixel memory is not initialised. Null when the size is negative or cannot be allocated.
  static std::shared_ptr<TPixmap> Create(int width, int height, int format, int align = 4);

  uint8_t* PixelPtr(int x, int y) const;
  // A w x h view of the memory from (x, y); it keeps this pixmap alive when this one is held
  // by a shared_ptr.
  std::shared_ptr<TPixmap> Window(int x, int y, int w, int h);
  std::shared_ptr<TPixmap> Copy() const;
  // Writes source row i to row y + i from column x, converted to this pixmap's format.
  void Paste(const TPixmap& source, int x, int y);
  std::shared_ptr<TPixmap> Convert(int format) const;
  uint32_t ReadPixel(int x, int y) const;
  void WritePixel(int x, int y, uint32_t argb);
  void ClearPixels(uint32_t argb);

  std::vector<uint8_t> _storage;  // memory owned by this pixmap (empty for views)
};

// Loads a PNG file into a pixmap (I8, RGB888 or RGBA8888); null when it cannot be read.
std::shared_ptr<TPixmap> LoadPixmap(const String& path);
// Writes a pixmap as a PNG file with zlib level `level` (clamped to 0..9): 1 on success, else 0.
int WritePNGFile(const TPixmap& pixmap, const String& path, int level);

// The PNG coder on streams, for callers that already hold one. The loader reads from the
// stream's current position and gives null for anything but a whole, sound PNG (the bytes
// left before the stream's Size bound the picture a file may claim); the writer
// gives 1 when every byte went to the stream and leaves the stream open.
std::shared_ptr<TPixmap> LoadPixmapPNG(TStream& stream);
int WritePNGStream(const TPixmap& pixmap, TStream& stream, int level);
