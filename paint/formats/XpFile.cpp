/*
 * Reads and writes REXPaint .xp images against a tilemap whose cells hold palette colour numbers.
 * DecodeXp checks the gzip magic bytes, then Decode pulls the header, layer sizes and cells in
 * file order through GzipReader, which inflates into a 64 KiB buffer only as bytes are asked for.
 * ColourMap turns each file RGB into a paintable colour number and caches it. EncodeXp lays one
 * layer out as raw bytes and compresses them in a single deflate call through Gzip.
 */
#include "paint/formats/XpFile.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

#include <gloamreach/engine.h>

#include "paint/formats/PaletteMatch.h"

namespace {

// A background of exactly this colour marks a transparent cell, on reading and on writing.
constexpr uint32_t kTransparent = 0xFF00FF;
// One step off the transparent marker in red, used so that a painted magenta background is not
// read back as transparent.
constexpr uint32_t kOpaqueMagenta = 0xFE00FF;
constexpr int32_t kVersion = -1;
constexpr size_t kCellBytes = 10;            // int32 glyph, foreground RGB, background RGB
// Adding 16 to the window bits makes zlib expect, or write, a gzip header and trailer instead of a
// raw zlib one.
constexpr int kGzipWindow = 16 + MAX_WBITS;  // zlib's switch for a gzip wrapper

//----------------------------------------------------------------------------------------------
// Reading: the gzip stream's bytes in order, through a buffer
//----------------------------------------------------------------------------------------------

class GzipReader {
 public:
  GzipReader(const uint8_t* bytes, size_t size) : input_(bytes), left_(size) {
    // When start-up fails, open_ stays false, and Read, Finish and Refill all fail from then on.
    open_ = inflateInit2(&z_, kGzipWindow) == Z_OK;
    if (!open_) error_ = "zlib could not start (out of memory)";
  }
  ~GzipReader() {
    if (open_) inflateEnd(&z_);
  }
  GzipReader(const GzipReader&) = delete;
  GzipReader& operator=(const GzipReader&) = delete;

  // false once the stream is cut short or broken; error() says which.
  bool Read(uint8_t* out, size_t n) {
    while (n > 0) {
      // The buffer is used up when at_ reaches filled_; only then is more data inflated.
      if (at_ == filled_ && !Refill()) return false;
      const size_t part = std::min(n, filled_ - at_);
      std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(at_), part, out);
      at_ += part;
      out += part;
      n -= part;
    }
    return true;
  }
  bool ReadInt(int32_t& value) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    // The four bytes are little-endian, as the file format requires: 01 00 00 00 reads as 1 and FF
    // FF FF FF as -1.
    value = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
    return true;
  }
  // Inflates what is left up to the stream's end, so that its checksum and length are checked.
  bool Finish() {
    // Reading stops once the cells are done, so the rest of the stream is inflated here until zlib
    // reports its end, which is when the gzip trailer gets checked.
    while (open_ && !ended_) {
      if (!Inflate()) return false;
    }
    return open_;
  }
  const std::string& error() const { return error_; }

 private:
  bool Refill() {
    if (!open_) return false;
    // Once the stream has ended, asking for more bytes can only mean the file holds fewer than its
    // header promised.
    if (ended_ || !Inflate()) return Fail("the file is cut short");
    // An Inflate that succeeds but produces no bytes also counts as cut short, so Read never loops
    // forever.
    return filled_ > 0 || Fail("the file is cut short");
  }
  // Fills the buffer with the stream's next bytes, up to its end.
  bool Inflate() {
    z_.next_out = buffer_.data();
    z_.avail_out = static_cast<uInt>(buffer_.size());
    while (z_.avail_out > 0 && !ended_) {
      // Input is handed to zlib in pieces of at most UINT_MAX bytes, because avail_in is a uInt.
      if (z_.avail_in == 0 && left_ > 0) {
        const size_t part = std::min<size_t>(left_, UINT_MAX);
        z_.next_in = const_cast<Bytef*>(input_);
        z_.avail_in = static_cast<uInt>(part);
        input_ += part;
        left_ -= part;
      }
      const int result = inflate(&z_, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result == Z_BUF_ERROR && z_.avail_in == 0) {
        return Fail("the file is cut short");
      } else if (result != Z_OK) {
        return Broken(result);
      }
    }
    at_ = 0;
    // filled_ counts the bytes inflated into the buffer this time; reading resumes from its start.
    filled_ = buffer_.size() - z_.avail_out;
    return true;
  }
  bool Broken(int result) {
    if (result == Z_MEM_ERROR) return Fail("zlib ran out of memory");
    return Fail(std::string("broken gzip stream: ") + (z_.msg ? z_.msg : "unreadable data"));
  }
  bool Fail(std::string why) {
    // Only the first failure is kept, so later failures do not hide the cause.
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  z_stream z_{};
  bool open_ = false;
  bool ended_ = false;
  const uint8_t* input_;
  size_t left_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(64 * 1024);
  size_t at_ = 0;
  size_t filled_ = 0;
  std::string error_;
};

uint32_t Rgb(const uint8_t* p) {
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// Colour numbers for the file's colours, each worked out once: files use few colours, and a
// large canvas has a million cells.
class ColourMap {
 public:
  ColourMap(const std::vector<uint32_t>& palette, int transparentcolor)
      : palette_(palette), transparentcolor_(transparentcolor) {}
  // Each distinct RGB goes through the palette search once; later cells with the same colour are a
  // hash lookup.
  uint8_t operator()(uint32_t rgb) {
    auto found = known_.find(rgb);
    if (found != known_.end()) return found->second;
    const auto n = static_cast<uint8_t>(NearestPaintedColour(rgb, palette_, transparentcolor_));
    known_.emplace(rgb, n);
    return n;
  }

 private:
  const std::vector<uint32_t>& palette_;
  int transparentcolor_;
  std::unordered_map<uint32_t, uint8_t> known_;
};

std::string Size(int32_t w, int32_t h) {
  return std::to_string(w) + " x " + std::to_string(h) + " cells";
}

std::string CheckLayerCount(int32_t count) {
  if (count < 1) return "the file has no layers";
  if (count > kXpMaxLayers) {
    return "too many layers: " + std::to_string(count) + " (at most " +
           std::to_string(kXpMaxLayers) + ")";
  }
  return "";
}

std::string CheckFirstSize(int32_t w, int32_t h) {
  if (w < 1 || h < 1) return "a size of " + Size(w, h) + " holds no cells";
  if (w > kXpMaxSide || h > kXpMaxSide) {
    return "too large: " + Size(w, h) + " (at most " + Size(kXpMaxSide, kXpMaxSide) + ")";
  }
  return "";
}

// Reads one layer's cells over the grid: the bottom layer sets every cell, a higher one only
// its opaque cells.
bool ReadLayer(GzipReader& in, int layer, tilemap& grid, ColourMap& colour, std::string& error) {
  // tmap holds three planes of w * h bytes: glyphs, foregrounds, backgrounds. On 80 x 25 the plane
  // is 2000 bytes, so cell (3, 2) is at 3 + 2 * 80 = 163, its foreground at 2163 and its
  // background at 4163.
  const size_t plane = grid.tmap.size() / 3;
  uint8_t cell[kCellBytes];
  // x outer and y inner, matching the column-by-column order of cells in the file.
  for (int32_t x = 0; x < grid.tmapw; ++x) {
    for (int32_t y = 0; y < grid.tmaph; ++y) {
      if (!in.Read(cell, kCellBytes)) return false;
      const uint32_t glyph = uint32_t{cell[0]} | uint32_t{cell[1]} << 8 | uint32_t{cell[2]} << 16 |
                             uint32_t{cell[3]} << 24;
      // The unsigned comparison also rejects negative int32 glyphs, which the message prints as
      // signed.
      if (glyph > 255) {
        error = "glyph " + std::to_string(static_cast<int32_t>(glyph)) + " in layer " +
                std::to_string(layer + 1) + " at column " + std::to_string(x) + ", row " +
                std::to_string(y) + " is not a code page 437 code (0 to 255)";
        return false;
      }
      // Bytes 4 to 6 of a cell are the foreground, bytes 7 to 9 the background.
      const bool transparent = Rgb(cell + 7) == kTransparent;
      // In a higher layer, a transparent cell leaves the merged cell beneath it untouched.
      if (layer > 0 && transparent) continue;
      const size_t at = static_cast<size_t>(x) + static_cast<size_t>(y) * grid.tmapw;
      grid.tmap[at] = static_cast<uint8_t>(glyph);
      grid.tmap[at + plane] = colour(Rgb(cell + 4));
      grid.tmap[at + 2 * plane] =
          transparent ? static_cast<uint8_t>(grid.transparentcolor) : colour(Rgb(cell + 7));
    }
  }
  return true;
}

std::shared_ptr<tilemap> Decode(GzipReader& in, const std::vector<uint32_t>& palette,
                                std::string& error) {
  int32_t version = 0, count = 0;
  if (!in.ReadInt(version) || !in.ReadInt(count)) return nullptr;
  // The layer count is checked before any layer is read.
  if (!(error = CheckLayerCount(count)).empty()) return nullptr;
  std::shared_ptr<tilemap> grid;
  std::unique_ptr<ColourMap> colour;
  for (int layer = 0; layer < count; ++layer) {
    int32_t w = 0, h = 0;
    if (!in.ReadInt(w) || !in.ReadInt(h)) return nullptr;
    if (!grid) {
      // The size is checked before tilemap::Create, so a huge or negative size in the file never
      // causes an allocation.
      if (!(error = CheckFirstSize(w, h)).empty()) return nullptr;
      grid = tilemap::Create(w, h);
      // Probes the palette once with black: if no paintable colour exists, ColourMap would get -1,
      // so decoding stops here instead.
      if (NearestPaintedColour(0, palette, grid->transparentcolor) < 0) {
        error = "the palette has no colours to match";
        return nullptr;
      }
      colour = std::make_unique<ColourMap>(palette, grid->transparentcolor);
    } else if (w != grid->tmapw || h != grid->tmaph) {
      error = "layers of different sizes: layer " + std::to_string(layer + 1) + " is " +
              Size(w, h) + ", layer 1 " + Size(grid->tmapw, grid->tmaph);
      return nullptr;
    }
    if (!ReadLayer(in, layer, *grid, *colour, error)) return nullptr;
  }
  // Fails on a bad gzip checksum or length even after all cells were read.
  if (!in.Finish()) return nullptr;
  return grid;
}

//----------------------------------------------------------------------------------------------
// Writing
//----------------------------------------------------------------------------------------------

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutRgb(std::vector<uint8_t>& out, uint32_t rgb) {
  for (int shift = 16; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(rgb >> shift));
}

uint32_t ColourOf(int n, const std::vector<uint32_t>& palette) {
  // A negative n becomes a huge size_t and falls past the end, so it also gives black; the top
  // byte of a palette entry is masked off.
  return static_cast<size_t>(n) < palette.size() ? palette[static_cast<size_t>(n)] & 0xFFFFFF : 0;
}

uint32_t BackgroundOf(int n, const tilemap& grid, const std::vector<uint32_t>& palette) {
  if (n == 255 || n == grid.transparentcolor) return kTransparent;
  const uint32_t rgb = ColourOf(n, palette);
  // Keeps a painted background that happens to be the marker colour opaque once written.
  return rgb == kTransparent ? kOpaqueMagenta : rgb;
}

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& raw) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return {};
  }
  // deflateBound gives enough room for the whole output, so one deflate call with Z_FINISH
  // completes the stream.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  // The buffer is cut to what deflate actually wrote.
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) return {};
  return out;
}

}  // namespace

std::shared_ptr<tilemap> DecodeXp(const uint8_t* bytes, size_t size,
                                  const std::vector<uint32_t>& palette, std::string& error) {
  error.clear();
  if (size == 0) {
    error = "the file is empty";
    return nullptr;
  }
  // A one-byte file passes this check when its byte is 0x1F; GzipReader then fails it as cut short
  // or broken.
  if (bytes[0] != 0x1F || (size > 1 && bytes[1] != 0x8B)) {
    error = "not a gzip stream, as REXPaint files are";
    return nullptr;
  }
  GzipReader in(bytes, size);
  auto grid = Decode(in, palette, error);
  // Decode only sets error for the format's own checks; read failures leave their text in the
  // reader.
  if (!grid && error.empty()) error = in.error();
  return grid;
}

std::vector<uint8_t> EncodeXp(const tilemap& grid, const std::vector<uint32_t>& palette) {
  // Negative grid sizes are written as 0, giving a layer with no cells.
  const int32_t w = std::max(grid.tmapw, 0), h = std::max(grid.tmaph, 0);
  std::vector<uint8_t> raw;
  // 16 bytes cover the four header ints: version, layer count, width and height.
  raw.reserve(16 + kCellBytes * static_cast<size_t>(w) * static_cast<size_t>(h));
  PutInt(raw, kVersion);
  PutInt(raw, 1);
  PutInt(raw, w);
  PutInt(raw, h);
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) {
      uint8_t ch = 0, fg = 0, bg = 0;
      grid.GrabTile(x, y, ch, fg, bg);
      PutInt(raw, ch);
      PutRgb(raw, ColourOf(fg, palette));
      PutRgb(raw, BackgroundOf(bg, grid, palette));
    }
  }
  return Gzip(raw);
}
