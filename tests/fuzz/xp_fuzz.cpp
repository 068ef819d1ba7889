// REXPaint .xp files through DecodeXp. The first byte chooses the form: even, the rest is the
// file as it is (the gzip stream itself is fuzzed); odd, the rest is the stream's contents,
// compressed here, so that mutations reach the layers and cells past the gzip checksum.
// Either a grid or an error: a grid within 1024 x 1024 cells whose colours are painted ones
// (a background may be transparent), which EncodeXp writes and DecodeXp reads back equal.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/grid/tilemap.h"
#include "paint/formats/XpFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<uint32_t> DistinctPalette() {
  std::vector<uint32_t> palette(256);
  for (uint32_t n = 0; n < 256; ++n) {
    palette[n] = (37 * n % 256) << 16 | (91 * n + 7) % 256 << 8 | (173 * n + 11) % 256;
  }
  return palette;
}
const std::vector<uint32_t> kPalette = DistinctPalette();

Bytes Gzip(const uint8_t* data, size_t size) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  Bytes out(deflateBound(&z, static_cast<uLong>(size)));
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  FuzzCheck(result == Z_STREAM_END, "zlib compresses the input");
  return out;
}

void CheckGrid(const tilemap& grid) {
  FuzzCheck(
      grid.tmapw >= 1 && grid.tmapw <= kXpMaxSide && grid.tmaph >= 1 && grid.tmaph <= kXpMaxSide,
      "a grid read is 1 x 1 to 1024 x 1024 cells");
  const size_t plane = static_cast<size_t>(grid.tmapw) * static_cast<size_t>(grid.tmaph);
  FuzzCheck(grid.tmap.size() == 3 * plane, "the grid's planes fit its size");
  for (size_t i = 0; i < plane; ++i) {
    const uint8_t fg = grid.tmap[plane + i], bg = grid.tmap[2 * plane + i];
    FuzzCheck(fg != 255 && fg != grid.transparentcolor, "a foreground read is painted");
    FuzzCheck(bg != 255, "a background read is painted or transparent");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Bytes file = data[0] % 2 ? Gzip(data + 1, size - 1) : Bytes(data + 1, data + size);
  std::string error;
  auto grid = DecodeXp(file.data(), file.size(), kPalette, error);
  FuzzCheck((grid == nullptr) != error.empty(), "a grid, or else an error");
  if (!grid) return 0;
  CheckGrid(*grid);
  const Bytes written = EncodeXp(*grid, kPalette);
  auto again = DecodeXp(written.data(), written.size(), kPalette, error);
  FuzzCheck(again != nullptr, "a grid written reads back: " + error);
  FuzzCheck(again->tmapw == grid->tmapw && again->tmaph == grid->tmaph && again->tmap == grid->tmap,
            "a grid written reads back with the same size and cells");
  return 0;
}
