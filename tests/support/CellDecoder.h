// CellDecoder: turns a picture of the game window back into cells (glyph, foreground and
// background colour numbers), so tests can compare what the player sees with the grid drawn.
//
// The picture is an RGBA pixmap with row 0 at the top: GrabPixmap of the back buffer, or an X
// screenshot of a window (WindowCapture.h). Decoding assumes
// - the window was cleared to black before the grid was drawn, so unpainted pixels are black;
// - nothing overlaps the window (each test process has its own Xvfb, so nothing does);
// - the glyph images' lit pixels are white, so a lit pixel shows its palette colour exactly
//   (the game's tileset is drawn in white ink);
// - cells are drawn at whole-number scale with nearest-neighbour sampling: every scale x scale
//   block of the picture is one glyph pixel. A block that is not one colour decodes as no glyph.
//
// How a cell decodes: glyph g fits when every pixel lit in its "_fg.png" frame shows one colour,
// every other pixel lit in its "_bg.png" frame shows one colour, and every remaining pixel is
// black. The glyph is the lowest g that fits (-1 when none does); so a cell of one colour (a
// filled rectangle, or a glyph hidden by its own background colour) decodes as the lowest glyph
// that fits. The foreground is the colour of the lit pixels (-1 when the glyph has none), the
// background that of the other background pixels (-1 when there are none). A colour becomes the
// lowest colour number among the first `palettesize` entries that has exactly that colour, or
// -1 when none has: unpainted black is -1 unless black is one of those palette colours.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/String.h"

class TPixmap;

struct DecodedCell {
  int glyph = -1;
  int fg = -1;
  int bg = -1;
  bool operator==(const DecodedCell&) const = default;
};
void PrintTo(const DecodedCell& cell, std::ostream* os);

struct DecodedGrid {
  int width = 0;                   // columns
  int height = 0;                  // rows
  std::vector<DecodedCell> cells;  // row order, column fastest
  const DecodedCell& At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

class CellDecoder {
 public:
  // fgsheet and bgsheet are the tileset images as loaded from their PNG files (16 x 16 glyph
  // cells of cellw x cellh); pallet holds 768 bytes in the palletdata layout.
  CellDecoder(const TPixmap& fgsheet, const TPixmap& bgsheet, const uint8_t* pallet,
              int palettesize, int cellw, int cellh, int scale);
  // The decoder for the display as OpenDisplay left it: the configured tileset files, palletdata,
  // the cell size and the scale.
  static CellDecoder FromDisplay(int palettesize = 256);
  // The decoder for tileset BASE_fg.png / BASE_bg.png and a palette image file; the cell size
  // comes from the "_fg.png" image as the loader works it out.
  static CellDecoder FromFiles(const String& tilesetbase, const String& palletpath, int scale);

  // The cells of a `columns` x `rows` view whose top-left cell starts at pixel (originx,
  // originy); -1 takes as many whole cells as the picture holds from there.
  DecodedGrid Decode(const TPixmap& picture, int originx = 0, int originy = 0, int columns = -1,
                     int rows = -1) const;
  // The cell whose top-left pixel is (px, py).
  DecodedCell DecodeCell(const TPixmap& picture, int px, int py) const;

  // A row as text: each glyph as the character of its code (Latin-1 byte), a glyph without lit
  // pixels as a blank and an undecodable cell as '?'.
  std::string RowText(const DecodedGrid& grid, int row) const;
  // Every row, each followed by a line end.
  std::string Text(const DecodedGrid& grid) const;

  int CellWidth() const { return cellw_; }
  int CellHeight() const { return cellh_; }
  int Scale() const { return scale_; }

 private:
  static constexpr uint32_t kMixed = 0xFF000000;  // a block of more than one colour

  uint32_t Sample(const TPixmap& picture, int px, int py, int x, int y) const;
  int ColourNumber(uint32_t rgb) const;

  int cellw_, cellh_, scale_;
  int palettesize_;
  std::array<uint32_t, 256> palette_{};                  // 0xRRGGBB
  std::vector<std::vector<uint8_t>> fgmasks_, bgmasks_;  // per glyph, cellw x cellh, 1 = lit
  std::array<bool, 256> blank_{};                        // no lit foreground pixel
};
