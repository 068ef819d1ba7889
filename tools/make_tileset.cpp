// make_tileset: builds the game's tileset images from Linux console fonts (PSF).
//
//   make_tileset OUTBASE FONT.psf[.gz] [MOREFONTS...]
//
// Writes OUTBASE_fg.png (glyph shapes: white ink on black, which the loader masks as
// transparent) and OUTBASE_bg.png (every cell filled white, so a cell's background colour
// covers it whole). Both hold 16 x 16 cells of the fonts' glyph size in code page 437 order.
// Box drawing glyphs are always drawn from their geometry: small console fonts draw the double
// lines as single ones, and the interface frames need the double sides of code page 437. Every
// other glyph is taken from the first font that has its Unicode character; shades, blocks and
// the two pointers that no font has are drawn from their geometry. A glyph found nowhere stops
// the tool with the list of missing codes.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pixmap/TPixmap.h"
#include "tools/Cp437.h"
#include "tools/GlyphBitmap.h"
#include "tools/ProceduralGlyphs.h"
#include "tools/PsfFont.h"

namespace {

constexpr uint32_t kInk = 0xFFFFFFFF;
constexpr uint32_t kPaper = 0xFF000000;
constexpr int kFirstBoxGlyph = 0xB3;  // │
constexpr int kLastBoxGlyph = 0xDA;   // ┌

// The glyph for one code, or none when neither a font nor the geometry gives it.
std::optional<GlyphBitmap> FindGlyph(int code, const std::vector<PsfFont>& fonts, int w, int h) {
  char32_t ch = kCp437ToUnicode[code];
  if (code == 0 || code == 0x20 || code == 0xFF) return GlyphBitmap(w, h);  // blanks
  if (code >= kFirstBoxGlyph && code <= kLastBoxGlyph) return ProceduralGlyph(code, w, h);
  for (const PsfFont& font : fonts) {
    if (font.Has(ch)) return font.Glyph(ch);
  }
  return ProceduralGlyph(code, w, h);
}

void PutGlyph(TPixmap& sheet, const GlyphBitmap& glyph, int code) {
  int left = code % 16 * glyph.width, top = code / 16 * glyph.height;
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      sheet.WritePixel(left + x, top + y, glyph.Get(x, y) ? kInk : kPaper);
    }
  }
}

bool WriteSheet(const TPixmap& sheet, const std::string& path) {
  if (WritePNGFile(sheet, FromUtf8(path), 9)) {
    std::printf("wrote %s\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "make_tileset: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_tileset OUTBASE FONT.psf[.gz] [MOREFONTS...]\n");
    return 2;
  }
  std::vector<PsfFont> fonts;
  for (int i = 2; i < argc; ++i) {
    auto font = PsfFont::Load(argv[i]);
    if (!font) {
      std::fprintf(stderr, "make_tileset: %s is no PSF font with a Unicode table\n", argv[i]);
      return 1;
    }
    if (!fonts.empty() && (font->width != fonts[0].width || font->height != fonts[0].height)) {
      std::fprintf(stderr, "make_tileset: %s has another glyph size than %s\n", argv[i], argv[2]);
      return 1;
    }
    fonts.push_back(std::move(*font));
  }
  int w = fonts[0].width, h = fonts[0].height;
  auto fg = TPixmap::Create(16 * w, 16 * h, FORMAT_RGB888);
  auto bg = TPixmap::Create(16 * w, 16 * h, FORMAT_RGB888);
  if (!fg || !bg) return 1;
  bg->ClearPixels(kInk);

  std::string missing;
  for (int code = 0; code < 256; ++code) {
    auto glyph = FindGlyph(code, fonts, w, h);
    if (glyph)
      PutGlyph(*fg, *glyph, code);
    else
      missing += " " + std::to_string(code);
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "make_tileset: no glyph for codes%s\n", missing.c_str());
    return 1;
  }
  std::string base = argv[1];
  return WriteSheet(*fg, base + "_fg.png") && WriteSheet(*bg, base + "_bg.png") ? 0 : 1;
}
