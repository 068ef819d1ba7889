// FloodFill with random grids of a few cell kinds (so regions form), seeds inside and outside,
// fill values that may equal the seed or keep parts of it, every neighbourhood, paintall and
// force, into the grid itself or another one: the same count and the same cells in both grids
// as the fill taken literally.
#include <cstdint>
#include <vector>

#include "engine/grid/tilemap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/LiteralGrid.h"

namespace {

struct Kind {
  uint8_t ch, fg, bg;
};

Kind ConsumeKind(FuzzedDataProvider& data) {
  return {data.ConsumeIntegral<uint8_t>(), data.ConsumeIntegral<uint8_t>(),
          data.ConsumeIntegral<uint8_t>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int w = data.ConsumeIntegralInRange(1, 150), h = data.ConsumeIntegralInRange(1, 24);
  std::vector<Kind> kinds(data.ConsumeIntegralInRange(1, 4));
  for (Kind& k : kinds) k = ConsumeKind(data);
  const bool intoItself = data.ConsumeBool();
  const int dw = data.ConsumeIntegralInRange(1, 150), dh = data.ConsumeIntegralInRange(1, 24);
  const int x = FuzzCoordinate(data, -2, w + 1), y = FuzzCoordinate(data, -2, h + 1);
  const Kind value = data.ConsumeBool() ? kinds[0] : ConsumeKind(data);
  const int diagonal = data.ConsumeIntegralInRange(-2, 3);
  const int paintall = data.ConsumeIntegralInRange(0, 1);
  const int force = data.ConsumeIntegralInRange(-1, 2);

  auto fast = tilemap::Create(w, h);
  // The rest of the input picks each cell's kind, in runs so that long spans come about;
  // cells past the end of the input take the first kind.
  for (int at = 0; at < w * h;) {
    const Kind& k = kinds[data.ConsumeIntegralInRange<size_t>(0, kinds.size() - 1)];
    const int run = data.ConsumeIntegralInRange(1, 64);
    for (int end = std::min(at + run, w * h); at < end; ++at)
      fast->SetTile(at % w, at / w, k.ch, k.fg, k.bg, 1);
  }
  auto literal = fast->Copy();
  auto fastDst = intoItself ? fast : tilemap::Create(dw, dh);
  auto literalDst = intoItself ? literal : tilemap::Create(dw, dh);
  if (!intoItself) {
    fastDst->Fill(7, 8, 9, 1);
    literalDst->Fill(7, 8, 9, 1);
  }
  const int count =
      fast->FloodFill(fastDst, x, y, value.ch, value.fg, value.bg, diagonal, paintall, force);
  const int expected = LiteralFill(*literal, *literalDst, x, y, value.ch, value.fg, value.bg,
                                   diagonal, paintall, force);
  FuzzCheck(count == expected, "FloodFill counts " + std::to_string(count) +
                                   " writes, the literal fill " + std::to_string(expected));
  FuzzCheck(fastDst->tmap == literalDst->tmap, "FloodFill paints the literal fill's cells");
  FuzzCheck(fast->tmap == literal->tmap, "FloodFill leaves the source as the literal fill does");
  return 0;
}
