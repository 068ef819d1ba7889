/*
 * Builds one lit mask per glyph from each tileset sheet and a packed palette once, then decodes
 * pictures cell by cell. `Sample` reduces each scale x scale block to one colour or `kMixed`.
 * `DecodeCell` tries glyphs from 0 upward, using a `ColourClass` pair to hold one foreground and
 * one background colour. `Decode` steps across the picture by the scaled cell size. `RowText` uses
 * the blank table built in the constructor.
 */
#include "tests/support/CellDecoder.h"

#include <stdexcept>

#include "engine/display/DisplaySettings.h"
#include "platform/files/Path.h"
#include "platform/pixmap/TPixmap.h"

namespace {

constexpr int kGlyphs = 256;

// A pixel of a glyph image counts as lit when the loader would keep it: alpha of one half or
// more for images with alpha, any colour but black otherwise.
bool IsLit(const TPixmap& sheet, int x, int y) {
  const uint32_t argb = sheet.ReadPixel(x, y);
  // Alpha is the top byte of the ARGB value, so 128 out of 255 is the one-half cut.
  if (FormatHasAlpha(sheet.format)) return (argb >> 24) >= 128;
  return (argb & 0xFFFFFF) != 0;
}

std::vector<uint8_t> GlyphMask(const TPixmap& sheet, int glyph, int cellw, int cellh) {
  const int perrow = sheet.width / cellw;
  // Glyphs run row by row across the sheet: with 16 per row and 8 x 12 cells, glyph 35 is column
  // 3, row 2, so left 24 and top 24.
  const int left = glyph % perrow * cellw, top = glyph / perrow * cellh;
  std::vector<uint8_t> mask(static_cast<size_t>(cellw) * cellh);
  for (int y = 0; y < cellh; ++y) {
    for (int x = 0; x < cellw; ++x) mask[y * cellw + x] = IsLit(sheet, left + x, top + y);
  }
  return mask;
}

std::shared_ptr<TPixmap> MustLoad(const String& path) {
  std::shared_ptr<TPixmap> pixmap = LoadPixmap(path);
  // Throwing here means the factories never build a decoder from a sheet that failed to load.
  if (!pixmap) throw std::runtime_error("cannot load " + ToUtf8(path));
  return pixmap;
}

// Matches the pixels of one class (lit foreground, other background) against one colour.
struct ColourClass {
  bool seen = false;
  uint32_t colour = 0;
  // The first pixel offered fixes the colour; every later pixel must equal it exactly.
  bool Accept(uint32_t rgb) {
    if (!seen) {
      seen = true;
      colour = rgb;
    }
    return colour == rgb;
  }
};

}  // namespace

void PrintTo(const DecodedCell& cell, std::ostream* os) {
  *os << "{glyph " << cell.glyph << ", fg " << cell.fg << ", bg " << cell.bg << "}";
}

CellDecoder::CellDecoder(const TPixmap& fgsheet, const TPixmap& bgsheet, const uint8_t* pallet,
                         int palettesize, int cellw, int cellh, int scale)
    : cellw_(cellw), cellh_(cellh), scale_(scale), palettesize_(palettesize) {
  // Whole cells across times whole cells down must reach 256: a 128 x 192 sheet with 8 x 12 cells
  // gives 16 x 16.
  if (cellw < 1 || cellh < 1 || scale < 1 ||
      fgsheet.width / cellw * (fgsheet.height / cellh) < kGlyphs) {
    throw std::invalid_argument("CellDecoder: the glyph images do not hold 256 cells");
  }
  for (int n = 0; n < 256; ++n) {
    // The palette bytes are planar (256 reds, then 256 greens, then 256 blues). They are packed
    // here as 0xRRGGBB to match picture pixels with alpha masked off.
    palette_[n] = pallet[n] << 16 | pallet[256 + n] << 8 | pallet[512 + n];
  }
  for (int g = 0; g < kGlyphs; ++g) {
    fgmasks_.push_back(GlyphMask(fgsheet, g, cellw, cellh));
    bgmasks_.push_back(GlyphMask(bgsheet, g, cellw, cellh));
    blank_[g] = true;
    // A glyph is blank when no pixel of its foreground mask is lit.
    for (uint8_t lit : fgmasks_[g]) blank_[g] = blank_[g] && !lit;
  }
}

CellDecoder CellDecoder::FromDisplay(int palettesize) {
  const String base = PathWithoutExtension(display.tileset);
  return CellDecoder(*MustLoad(base + u"_fg.png"), *MustLoad(base + u"_bg.png"), palletdata,
                     palettesize, display.cellw, display.cellh, display.scale);
}

CellDecoder CellDecoder::FromFiles(const String& tilesetbase, const String& palletpath, int scale) {
  const String base = PathWithoutExtension(tilesetbase);
  std::shared_ptr<TPixmap> fg = MustLoad(base + u"_fg.png");
  std::shared_ptr<TPixmap> bg = MustLoad(base + u"_bg.png");
  std::shared_ptr<TPixmap> colours = MustLoad(palletpath);
  uint8_t pallet[768] = {};
  int n = 0;
  for (int y = 0; y < colours->height; ++y) {
    // Reads at most 256 pixels in reading order; `n` ends as the count read and becomes the
    // palette size, so a 4 x 4 image gives 16 colours.
    for (int x = 0; x < colours->width && n < 256; ++x, ++n) {
      const uint32_t argb = colours->ReadPixel(x, y);
      pallet[n] = argb >> 16 & 255, pallet[256 + n] = argb >> 8 & 255, pallet[512 + n] = argb & 255;
    }
  }
  // The sheets hold 16 x 16 glyphs, so the cell size is the sheet size over 16.
  return CellDecoder(*fg, *bg, pallet, n, fg->width / 16, fg->height / 16, scale);
}

uint32_t CellDecoder::Sample(const TPixmap& picture, int px, int py, int x, int y) const {
  const int left = px + x * scale_, top = py + y * scale_;
  // At scale 2, cell pixel (3, 1) of a cell at (16, 0) checks the block from (22, 2) to (23, 3).
  const uint32_t first = picture.ReadPixel(left, top) & 0xFFFFFF;
  for (int dy = 0; dy < scale_; ++dy) {
    for (int dx = 0; dx < scale_; ++dx) {
      // `kMixed` has its top byte set, so it never equals a colour masked to 24 bits.
      if ((picture.ReadPixel(left + dx, top + dy) & 0xFFFFFF) != first) return kMixed;
    }
  }
  return first;
}

int CellDecoder::ColourNumber(uint32_t rgb) const {
  for (int n = 0; n < palettesize_; ++n) {
    // Scanning upward returns the lowest matching number.
    if (palette_[n] == rgb) return n;
  }
  return -1;
}

DecodedCell CellDecoder::DecodeCell(const TPixmap& picture, int px, int py) const {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(cellw_) * cellh_);
  for (int y = 0; y < cellh_; ++y) {
    for (int x = 0; x < cellw_; ++x) {
      pixels.push_back(Sample(picture, px, py, x, y));
      // The first mixed block makes the whole cell undecodable, so glyph, fg and bg all stay -1.
      if (pixels.back() == kMixed) return {};
    }
  }
  for (int g = 0; g < kGlyphs; ++g) {
    ColourClass fg, bg;
    bool fits = true;
    for (size_t k = 0; k < pixels.size() && fits; ++k) {
      // Where both masks are lit, the foreground mask wins.
      if (fgmasks_[g][k])
        fits = fg.Accept(pixels[k]);
      else if (bgmasks_[g][k])
        fits = bg.Accept(pixels[k]);
      else
        fits = pixels[k] == 0;
    }
    if (!fits) continue;
    return {g, fg.seen ? ColourNumber(fg.colour) : -1, bg.seen ? ColourNumber(bg.colour) : -1};
  }
  return {};
}

DecodedGrid CellDecoder::Decode(const TPixmap& picture, int originx, int originy, int columns,
                                int rows) const {
  const int pitchx = cellw_ * scale_, pitchy = cellh_ * scale_;
  DecodedGrid grid;
  // With no column count, whole cells are taken: width 645 from `originx` 5 at pitch 16 gives 40.
  grid.width = columns >= 0 ? columns : (picture.width - originx) / pitchx;
  grid.height = rows >= 0 ? rows : (picture.height - originy) / pitchy;
  if (originx < 0 || originy < 0 || originx + grid.width * pitchx > picture.width ||
      originy + grid.height * pitchy > picture.height) {
    throw std::out_of_range("CellDecoder: the view reaches outside the picture");
  }
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      // Cells are pushed row by row, with the column changing fastest, to match `At`.
      grid.cells.push_back(DecodeCell(picture, originx + x * pitchx, originy + y * pitchy));
    }
  }
  return grid;
}

std::string CellDecoder::RowText(const DecodedGrid& grid, int row) const {
  std::string text;
  for (int x = 0; x < grid.width; ++x) {
    const int glyph = grid.At(x, row).glyph;
    if (glyph < 0)
      text += '?';
    else if (blank_[glyph])
      text += ' ';
    else
      text += static_cast<char>(glyph);
  }
  return text;
}

std::string CellDecoder::Text(const DecodedGrid& grid) const {
  std::string text;
  for (int y = 0; y < grid.height; ++y) text += RowText(grid, y) + "\n";
  return text;
}
