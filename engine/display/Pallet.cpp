/*
 * Fills the shared palletdata table from a palette image and reads colours back from it. The table
 * holds three planes of 256 bytes, so colour n's red, green and blue sit at n, 256 + n and 512 +
 * n.
 */
#include "engine/display/Pallet.h"

#include <cstdint>
#include <memory>

#include "engine/display/DisplaySettings.h"
#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "platform/process/Fatal.h"

namespace {

constexpr int kColours = 256;
constexpr int kGreen = 256;  // offsets of the green and blue planes
constexpr int kBlue = 512;

bool IsColourNumber(int n) {
  return n >= 0 && n < kColours;
}

}  // namespace

void LoadPallet(const String& given) {
  const String path = given == u"?USE_DEAFULT" ? display.pallet : given;
  std::shared_ptr<TPixmap> image = LoadPixmap(path);
  if (!image) FatalAboutFile(u"Failed to load " + path, path);
  int n = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      // Checked before the write, so an image of exactly 256 pixels loads and only a 257th pixel
      // is fatal; a 16 x 17 image stops at pixel 256.
      if (n == kColours) {
        FatalAboutFile(u"Too many colors in pallet " + path + u", 256 is the proper amount.", path);
      }
      // The casts keep bits 16 to 23 as red, 8 to 15 as green and 0 to 7 as blue; the top byte is
      // dropped.
      const uint32_t argb = image->ReadPixel(x, y);
      palletdata[n] = static_cast<uint8_t>(argb >> 16);
      palletdata[kGreen + n] = static_cast<uint8_t>(argb >> 8);
      palletdata[kBlue + n] = static_cast<uint8_t>(argb);
      ++n;
    }
  }
}

void SetPalletColor(int n) {
  if (!IsColourNumber(n)) return;
  SetColor(palletdata[n], palletdata[kGreen + n], palletdata[kBlue + n]);
}

int32_t PalletRgb(int n) {
  if (!IsColourNumber(n)) return 0;
  return palletdata[n] << 16 | palletdata[kGreen + n] << 8 | palletdata[kBlue + n];
}

int PalletBrightness(int n) {
  if (!IsColourNumber(n)) return 0;
  return (palletdata[n] + palletdata[kGreen + n] + palletdata[kBlue + n]) / 3;
}
