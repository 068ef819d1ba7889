// InsertString with random text, start cell and flags into grids wide enough for its runs of
// sixteen cells, from inside, near the edges and far outside: it must return 0 (and return at
// all: a hang is caught by libFuzzer's -timeout) and write exactly the cells the
// one-character-at-a-time rule writes.
#include <cstdint>

#include "engine/grid/tilemap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/LiteralGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int w = data.ConsumeIntegralInRange(1, 100), h = data.ConsumeIntegralInRange(1, 6);
  const int x = FuzzCoordinate(data, -3, w + 2), y = FuzzCoordinate(data, -2, h + 1);
  const auto fg = data.ConsumeIntegral<uint8_t>(), bg = data.ConsumeIntegral<uint8_t>();
  // Flags are tested for zero only, so any int can be passed.
  const int colorcodes = data.ConsumeIntegralInRange(-1, 2);
  const int force = data.ConsumeIntegralInRange(-1, 2);
  const int newlines = data.ConsumeIntegralInRange(-1, 2);
  const auto fill = data.ConsumeIntegral<uint8_t>();
  const String text = FuzzText(data, 4096);

  auto fast = tilemap::Create(w, h), literal = tilemap::Create(w, h);
  fast->Fill(fill, fill ^ 0x55, fill ^ 0xAA, 1);
  literal->tmap = fast->tmap;
  FuzzCheck(fast->InsertString(x, y, text, fg, bg, colorcodes, force, newlines) == 0,
            "InsertString returns 0");
  LiteralInsertString(*literal, x, y, text, fg, bg, colorcodes, force, newlines);
  FuzzCheck(fast->tmap == literal->tmap,
            "InsertString writes the cells of the one-character-at-a-time rule");
  return 0;
}
