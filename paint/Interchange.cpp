/*
 * Adapts the interchange functions to the engine: both .xp directions use the engine's palette as
 * 0xRRGGBB, and text export copies the UTF-8 string into bytes.
 */
#include "Interchange.h"

#include <string>

#include "paint/formats/TextExport.h"
#include "paint/formats/XpFile.h"

namespace {

// The engine's palette as the interchange library takes it: colour n as 0xRRGGBB.
std::vector<uint32_t> EnginePalette() {
  std::vector<uint32_t> palette(256);
  // palletdata holds 256 reds, then 256 greens, then 256 blues: red 255, green 128, blue 0 give
  // 0xFF8000.
  for (int n = 0; n < 256; ++n)
    palette[n] =
        uint32_t{palletdata[n]} << 16 | uint32_t{palletdata[256 + n]} << 8 | palletdata[512 + n];
  return palette;
}

}  // namespace

bool EncodeXpFile(const tilemap& grid, std::vector<uint8_t>& bytes, String& error) {
  bytes = EncodeXp(grid, EnginePalette());
  if (bytes.empty()) error = u"The .xp file could not be made: out of memory";
  return !bytes.empty();
}

std::shared_ptr<tilemap> DecodeXpFile(const std::vector<uint8_t>& bytes, String& error) {
  std::string why;
  auto grid = DecodeXp(bytes.data(), bytes.size(), EnginePalette(), why);
  if (!grid) error = FromUtf8(why);
  return grid;
}

bool EncodeTextFile(const tilemap& grid, std::vector<uint8_t>& bytes, String&) {
  const std::string text = GridToUtf8Text(grid);
  // Text export cannot fail, so the error is never set.
  bytes.assign(text.begin(), text.end());
  return true;
}
