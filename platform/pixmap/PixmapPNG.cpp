// PNG reading and writing through libpng, on TStreams.
//
// Reading applies exactly the transforms strip-16 and expand, so every PNG arrives as 8-bit
// grey, grey + alpha, RGB or RGBA; grey + alpha becomes RGBA. libpng reports errors by
// longjmp to the setjmp in DecodePNG / EncodePNG; the functions that hold that setjmp keep
// every C++ object they touch outside their own frame, so the jump skips no destructor.
// Stream callbacks never let a C++ exception into libpng: they turn it into png_error.
//
// Memory: a file may only cost what it can justify. Any width and height PNG allows are taken,
// but the decoded picture is limited to kMaxImageBytes and to what the file's remaining bytes
// could hold when inflated (deflate packs at most 1032:1), so a small file claiming a huge
// picture gives null before anything large is allocated. libpng's own allocations are held to
// the same bound (BoundedMalloc): for a text chunk it allocates the length the chunk states
// before reading it (a length over its limit is only a warning), so 52 bytes claiming a chunk
// of 1.6 GB would otherwise allocate that much before the read fails.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pixmap/TPixmap.h"
#include "platform/streams/TCStream.h"

namespace {

constexpr png_uint_32 kMaxSide = PNG_UINT_31_MAX;  // the largest side PNG allows
constexpr uint64_t kMaxImageBytes = uint64_t{1} << 30;
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kChunkSlack = 64 * 1024;  // headers, chunk framing, zlib overhead

// libpng's warnings and errors stay silent; an error ends the decode through longjmp.
void SilentWarning(png_structp, png_const_charp) {}
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void ReadFromStream(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
  bool complete = false;
  try {
    size_t done = 0;
    while (done < length) {
      int n = stream->Read(data + done, static_cast<int>(length - done));
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    complete = done == length;
  } catch (...) {
  }
  if (!complete) png_error(png, "truncated");
}

void WriteToStream(png_structp png, png_bytep data, png_size_t length) {
  auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
  bool ok = false;
  try {
    stream->WriteBytes(data, static_cast<int>(length));
    ok = true;
  } catch (...) {
  }
  if (!ok) png_error(png, "write failed");
}

void FlushStream(png_structp png) {
  auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
  bool ok = false;
  try {
    stream->Flush();
    ok = true;
  } catch (...) {
  }
  if (!ok) png_error(png, "flush failed");
}

struct DecodeJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  uint64_t max_bytes = 0;           // largest decoded picture this file can justify
  std::vector<uint8_t> grey_alpha;  // decode buffer for grey + alpha pictures
  std::vector<png_bytep> rows;
  std::shared_ptr<TPixmap> pixmap;
};

int PixmapFormatFor(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY:
      return FORMAT_I8;
    case PNG_COLOR_TYPE_RGB:
      return FORMAT_RGB888;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return FORMAT_RGBA8888;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return FORMAT_RGBA8888;
    default:
      return 0;
  }
}

// Makes the pixmap and the row pointers libpng decodes into; false when the picture is not
// one we take.
bool PrepareRows(DecodeJob& job) {
  png_uint_32 width = png_get_image_width(job.png, job.info);
  png_uint_32 height = png_get_image_height(job.png, job.info);
  int color_type = png_get_color_type(job.png, job.info);
  int format = PixmapFormatFor(color_type);
  if (png_get_bit_depth(job.png, job.info) != 8 || format == 0) return false;
  uint64_t row_bytes = png_get_rowbytes(job.png, job.info);
  if (row_bytes * height > job.max_bytes) return false;

  job.pixmap = TPixmap::Create(static_cast<int>(width), static_cast<int>(height), format, 4);
  if (!job.pixmap) return false;
  job.rows.resize(height);
  if (color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    job.grey_alpha.resize(static_cast<size_t>(row_bytes * height));
    for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = &job.grey_alpha[y * row_bytes];
  } else {
    for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = job.pixmap->PixelPtr(0, y);
  }
  return true;
}

// Runs libpng over the stream. Holds the setjmp: no C++ object lives in this frame.
bool DecodePNG(DecodeJob& job) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  png_set_sig_bytes(job.png, 8);
  png_set_user_limits(job.png, kMaxSide, kMaxSide);
  png_read_info(job.png, job.info);
  png_set_strip_16(job.png);
  png_set_expand(job.png);
  png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  if (!PrepareRows(job)) return false;
  png_read_image(job.png, job.rows.data());
  png_read_end(job.png, nullptr);
  return true;
}

void GreyAlphaToRgba(const DecodeJob& job) {
  TPixmap& pixmap = *job.pixmap;
  for (int y = 0; y < pixmap.height; ++y) {
    const uint8_t* src = job.rows[y];
    uint8_t* dst = pixmap.PixelPtr(0, y);
    for (int x = 0; x < pixmap.width; ++x, src += 2, dst += 4) {
      dst[0] = dst[1] = dst[2] = src[0];
      dst[3] = src[1];
    }
  }
}

// libpng's allocator: nothing larger than the decode's bound; libpng treats the null it gets
// as out of memory (an error, or for an ancillary chunk, the chunk skipped).
png_voidp BoundedMalloc(png_structp png, png_alloc_size_t size) {
  const auto* job = static_cast<const DecodeJob*>(png_get_mem_ptr(png));
  if (job && size > job->max_bytes) return nullptr;
  return std::malloc(size);
}

void BoundedFree(png_structp, png_voidp memory) {
  std::free(memory);
}

uint64_t JustifiedImageBytes(TStream& stream) {
  int64_t remaining = static_cast<int64_t>(stream.Size()) - stream.Pos();
  if (remaining < 0) remaining = 0;
  uint64_t justified = static_cast<uint64_t>(remaining) * kMaxDeflateRatio + kChunkSlack;
  return justified < kMaxImageBytes ? justified : kMaxImageBytes;
}

struct EncodeJob {
  const TPixmap* pixmap = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int color_type = 0;
  bool bgr = false;
  int level = 0;
};

// Runs libpng over the pixmap rows. Holds the setjmp: no C++ object lives in this frame.
bool EncodePNG(EncodeJob& job) {
  if (setjmp(png_jmpbuf(job.png))) return false;
  const TPixmap& pixmap = *job.pixmap;
  png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(pixmap.width),
               static_cast<png_uint_32>(pixmap.height), 8, job.color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(job.png, job.level);
  png_write_info(job.png, job.info);
  if (job.bgr) png_set_bgr(job.png);
  for (int y = 0; y < pixmap.height; ++y) png_write_row(job.png, pixmap.PixelPtr(0, y));
  png_write_end(job.png, job.info);
  return true;
}

}  // namespace

std::shared_ptr<TPixmap> LoadPixmapPNG(TStream& stream) {
  png_byte signature[8];
  try {
    for (int got = 0; got < 8;) {
      int n = stream.Read(signature + got, 8 - got);
      if (n <= 0) return nullptr;
      got += n;
    }
  } catch (const TStreamReadException&) {
    return nullptr;
  }
  if (png_sig_cmp(signature, 0, 8) != 0) return nullptr;

  DecodeJob job;
  job.max_bytes = JustifiedImageBytes(stream);
  job.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, SilentWarning,
                                     &job, BoundedMalloc, BoundedFree);
  if (!job.png) return nullptr;
  job.info = png_create_info_struct(job.png);
  bool ok = false;
  if (job.info) {
    png_set_read_fn(job.png, &stream, ReadFromStream);
    try {
      ok = DecodePNG(job);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  if (!ok) return nullptr;
  if (!job.grey_alpha.empty()) GreyAlphaToRgba(job);
  return job.pixmap;
}

std::shared_ptr<TPixmap> LoadPixmap(const String& path) {
  std::shared_ptr<TStream> stream = OpenReadStream(path);
  if (!stream) return nullptr;
  std::shared_ptr<TPixmap> pixmap;
  if (stream->Pos() != -1) {
    // The PNG coder is the only pixmap loader.
    try {
      pixmap = LoadPixmapPNG(*stream);
    } catch (const TStreamReadException&) {
    } catch (const TStreamWriteException&) {
    }
  }
  try {
    stream->Close();
  } catch (const TStreamWriteException&) {  // nothing was written; nothing is lost
  }
  return pixmap;
}

int WritePNGStream(const TPixmap& pixmap, TStream& stream, int level) {
  EncodeJob job;
  job.level = level < 0 ? 0 : level > 9 ? 9 : level;
  std::shared_ptr<TPixmap> converted;
  switch (pixmap.format) {
    case FORMAT_I8:
      job.color_type = PNG_COLOR_TYPE_GRAY;
      break;
    case FORMAT_RGB888:
      job.color_type = PNG_COLOR_TYPE_RGB;
      break;
    case FORMAT_BGR888:
      job.color_type = PNG_COLOR_TYPE_RGB, job.bgr = true;
      break;
    case FORMAT_RGBA8888:
      job.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
      break;
    case FORMAT_BGRA8888:
      job.color_type = PNG_COLOR_TYPE_RGB_ALPHA, job.bgr = true;
      break;
    default:
      converted = pixmap.Convert(FORMAT_RGBA8888);
      if (!converted) return 0;
      job.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
      break;
  }
  job.pixmap = converted ? converted.get() : &pixmap;
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, SilentWarning);
  if (!job.png) return 0;
  job.info = png_create_info_struct(job.png);
  bool ok = false;
  if (job.info) {
    png_set_write_fn(job.png, &stream, WriteToStream, FlushStream);
    ok = EncodePNG(job);
  }
  png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
  return ok ? 1 : 0;
}

int WritePNGFile(const TPixmap& pixmap, const String& path, int level) {
  std::shared_ptr<TStream> stream = OpenWriteStream(path);
  if (!stream) return 0;
  int ok = WritePNGStream(pixmap, *stream, level);
  try {
    stream->Close();
  } catch (const TStreamWriteException&) {
    ok = 0;  // the last bytes never reached the file
  }
  return ok;
}
