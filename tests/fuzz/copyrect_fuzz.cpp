// CopyRect with random rectangles: inside, clipped, reading outside the source, far outside
// (coordinates at the ends of the int range), apart, touching and overlapping within one grid,
// over cells that hold 255: the same cells in both grids as the copy taken literally.
#include <cstdint>

#include "engine/grid/tilemap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/LiteralGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int w = data.ConsumeIntegralInRange(1, 40), h = data.ConsumeIntegralInRange(1, 24);
  const bool oneGrid = data.ConsumeBool();
  const int dw = data.ConsumeIntegralInRange(1, 40), dh = data.ConsumeIntegralInRange(1, 24);
  // The literal copy visits every offset of the rectangle, so its size stays moderate.
  const int rw = data.ConsumeIntegralInRange(-2, 300), rh = data.ConsumeIntegralInRange(-2, 300);
  const int sx = FuzzCoordinate(data, -rw - 3, w + 3), sy = FuzzCoordinate(data, -rh - 3, h + 3);
  const int dx = FuzzCoordinate(data, -rw - 3, dw + 3), dy = FuzzCoordinate(data, -rh - 3, dh + 3);
  const int force = data.ConsumeIntegralInRange(-1, 2);
  const auto holes = data.ConsumeIntegral<uint8_t>();  // about one cell byte in `holes` is 255

  auto src = tilemap::Create(w, h);
  for (uint8_t& b : src->tmap) {
    b = data.ConsumeIntegral<uint8_t>();
    if (holes && b % holes == 0) b = 255;
  }
  auto literalSrc = src->Copy();
  auto dst = oneGrid ? src : tilemap::Create(dw, dh);
  auto literalDst = oneGrid ? literalSrc : tilemap::Create(dw, dh);
  if (!oneGrid) {
    dst->Fill(5, 6, 7, 1);
    literalDst->Fill(5, 6, 7, 1);
  }
  FuzzCheck(tilemap::CopyRect(src, sx, sy, rw, rh, dst, dx, dy, force) == 0, "CopyRect returns 0");
  LiteralCopyRect(literalSrc, sx, sy, rw, rh, literalDst, dx, dy, force);
  FuzzCheck(dst->tmap == literalDst->tmap, "CopyRect writes the literal copy's cells");
  FuzzCheck(src->tmap == literalSrc->tmap, "CopyRect leaves the source as the literal copy does");
  return 0;
}
