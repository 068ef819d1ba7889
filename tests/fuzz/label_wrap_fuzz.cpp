// The label gadget's word wrap with random text (blanks and character 255 often), sizes and
// positions: drawing the label writes exactly the cells of the rule taken literally, never a
// cell outside the label (above, below or left of it, nor right of it unless a character 255
// ended the row, which is written whatever its length), and drawing it again changes nothing.
#include <cstdint>
#include <vector>

#include "engine/grid/tilemap.h"
#include "engine/ui/gadget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/LiteralLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int gw = data.ConsumeIntegralInRange(1, 64), gh = data.ConsumeIntegralInRange(1, 24);
  const int x = FuzzCoordinate(data, -8, gw + 4), y = FuzzCoordinate(data, -4, gh + 2);
  const int w = data.ConsumeIntegralInRange(-2, 80), h = data.ConsumeIntegralInRange(-2, 30);
  // Drawn at an offset as a child would be; x + ox must stay an int, as for any caller.
  int ox = data.ConsumeIntegralInRange(-3, 3), oy = data.ConsumeIntegralInRange(-3, 3);
  if (static_cast<int64_t>(x) + ox != static_cast<int>(static_cast<int64_t>(x) + ox)) ox = 0;
  if (static_cast<int64_t>(y) + oy != static_cast<int>(static_cast<int64_t>(y) + oy)) oy = 0;
  const auto fg = data.ConsumeIntegral<uint8_t>(), bg = data.ConsumeIntegral<uint8_t>();
  const auto fill = data.ConsumeIntegral<uint8_t>();
  const String title = FuzzText(data, 600);

  auto grid = tilemap::Create(gw, gh);
  grid->Fill(fill, fill ^ 0x5A, fill ^ 0xA5, 1);
  const std::vector<uint8_t> before = grid->tmap;
  auto literal = grid->Copy();

  auto label = gadget::CreateLabel(title, x, y, w, h, nullptr);
  label->TextColor = fg;
  label->bgcolor = bg;
  label->draw(*grid, ox, oy);
  const int64_t ax = int64_t{x} + ox, ay = int64_t{y} + oy;
  LiteralDrawLabel(*literal, title, ax, ay, w, h, fg, bg);
  FuzzCheck(grid->tmap == literal->tmap, "the label writes the cells of the literal word wrap");

  const bool breaks = title.find(char16_t{255}) != String::npos;
  const int64_t rows = h > 1 ? h : 1;  // a label of height 0 still writes its first row
  const size_t plane = static_cast<size_t>(gw) * gh;
  for (int64_t cy = 0; cy < gh; ++cy)
    for (int64_t cx = 0; cx < gw; ++cx) {
      const size_t at = static_cast<size_t>(cy * gw + cx);
      const bool changed = grid->tmap[at] != before[at] ||
                           grid->tmap[at + plane] != before[at + plane] ||
                           grid->tmap[at + 2 * plane] != before[at + 2 * plane];
      if (!changed) continue;
      FuzzCheck(cy >= ay && cy < ay + rows, "the label writes no row above or below it");
      FuzzCheck(cx >= ax, "the label writes nothing left of it");
      FuzzCheck(cx < ax + w || breaks, "the label writes nothing right of it");
    }

  const std::vector<uint8_t> once = grid->tmap;
  label->draw(*grid, ox, oy);
  FuzzCheck(grid->tmap == once, "drawing the label again writes the same cells");
  return 0;
}
