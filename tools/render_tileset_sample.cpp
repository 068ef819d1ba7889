// render_tileset_sample: draws a picture of the shipped tileset and palette the way the game's
// cell renderer paints cells, so that their legibility can be judged by eye.
//
//   render_tileset_sample DATADIR OUT.png
//
// DATADIR holds image/curses_fg.png, image/curses_bg.png and image/pallet.png. The picture is a
// 96 x 40 cell screen at scale 2: all 256 glyphs in three colourings, a pop-up window with the
// interface colours, and every category and element of the catalogue with its glyph and name.
#include <cstdio>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "platform/pixmap/TPixmap.h"

namespace {

// Builds a 96 x 40 grid of cells, each a glyph code plus foreground and background palette
// indexes, then paints it into a pixel image. main loads the two glyph sheets and the palette,
// fills the grid with DrawGlyphTables, DrawInterface and DrawCatalogue, then has Render turn each
// cell into pixels. Cell size is taken from the fg sheet divided by 16, and the bg sheet is read
// with the same layout.
constexpr int kCols = 96, kRows = 40, kScale = 2;
// A side set to 9 is never painted, so a default Cell draws nothing and stays black.
constexpr uint8_t kTransparent = 9;

struct Cell {
  uint8_t ch = 0, fg = kTransparent, bg = kTransparent;
};

class SampleScreen {
 public:
  // Row-major: cell (x, y) sits at y * kCols + x.
  std::vector<Cell> cells = std::vector<Cell>(kCols * kRows);

  void Put(int x, int y, uint8_t ch, uint8_t fg, uint8_t bg) {
    // Writes outside the grid are dropped, so catalogue entries past row 39 simply vanish.
    if (x >= 0 && y >= 0 && x < kCols && y < kRows) cells[y * kCols + x] = {ch, fg, bg};
  }
  void Text(int x, int y, const String& text, uint8_t fg, uint8_t bg = kTransparent) {
    // Each UTF-16 unit is cut to its low byte to pick a glyph, so u"\xF7" draws glyph 247. The
    // text does not wrap.
    for (char16_t c : text) Put(x++, y, static_cast<uint8_t>(c), fg, bg);
  }
};

uint32_t PaletteColor(const TPixmap& pallet, int n) {
  // Reads the palette row-major across its own width and forces alpha opaque. In a 16-wide
  // palette, colour 46 is pixel (14, 2).
  return pallet.ReadPixel(n % pallet.width, n / pallet.width) | 0xFF000000u;
}

// Paints one glyph image frame in a colour over the picture, as the renderer's masked,
// colour-tinted image drawing does: only the frame's white pixels take the colour.
void PaintFrame(TPixmap& out, const TPixmap& sheet, int code, int cw, int ch, int px, int py,
                uint32_t color) {
  // With 8 x 16 cells, code 65 starts at left 8, top 64.
  int left = code % 16 * cw, top = code / 16 * ch;
  for (int y = 0; y < ch * kScale; ++y) {
    for (int x = 0; x < cw * kScale; ++x) {
      // Each sheet pixel is repeated kScale x kScale times in the output.
      uint32_t p = sheet.ReadPixel(left + x / kScale, top + y / kScale);
      if ((p & 0xFFFFFF) != 0) out.WritePixel(px + x, py + y, color);
    }
  }
}

void Render(const SampleScreen& screen, const TPixmap& fg, const TPixmap& bg, const TPixmap& pallet,
            TPixmap& out) {
  int cw = fg.width / 16, ch = fg.height / 16;
  out.ClearPixels(0xFF000000);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kCols; ++x) {
      const Cell& c = screen.cells[y * kCols + x];
      int px = x * cw * kScale, py = y * ch * kScale;
      // Index 255 is also treated as not drawn. DrawInterface uses it as the frame background.
      bool fgOn = c.fg != kTransparent && c.fg != 255, bgOn = c.bg != kTransparent && c.bg != 255;
      // Equal colours make a solid cell: glyph 219 of the all-white bg sheet is painted in that
      // colour and the cell's own glyph is ignored. The title bar's 28-on-28 cells come out solid
      // frame blue.
      if (c.fg == c.bg) {
        if (fgOn) PaintFrame(out, bg, 219, cw, ch, px, py, PaletteColor(pallet, c.fg));
        continue;
      }
      // The background goes first so the foreground ink lands on top of it.
      if (bgOn) PaintFrame(out, bg, c.ch, cw, ch, px, py, PaletteColor(pallet, c.bg));
      if (fgOn) PaintFrame(out, fg, c.ch, cw, ch, px, py, PaletteColor(pallet, c.fg));
    }
  }
}

void DrawGlyphTables(SampleScreen& s) {
  const uint8_t rowColors[16] = {0, 8, 14, 46, 25, 28, 32, 6, 3, 17, 26, 40, 13, 21, 35, 45};
  for (int code = 0; code < 256; ++code) {
    int x = code % 16, y = code / 16;
    // Three tables side by side at columns 0, 18 and 36: text white, one colour per row, and ocean
    // navy on sand yellow.
    s.Put(x, y, code, 0, kTransparent);
    s.Put(18 + x, y, code, rowColors[y], kTransparent);
    s.Put(36 + x, y, code, 12, 29);
  }
}

void DrawInterface(SampleScreen& s) {
  int x0 = 55, y0 = 0, w = 38, h = 8;
  s.Put(x0, y0, 214, 28, 255);
  s.Put(x0 + w - 1, y0, 183, 28, 255);
  s.Put(x0, y0 + h - 1, 211, 28, 255);
  s.Put(x0 + w - 1, y0 + h - 1, 189, 28, 255);
  for (int y = 1; y < h - 1; ++y) {
    s.Put(x0, y0 + y, 186, 28, 255);
    s.Put(x0 + w - 1, y0 + y, 186, 28, 255);
  }
  for (int x = 1; x < w - 1; ++x) s.Put(x0 + x, y0, 0, 28, 28);
  s.Text(x0 + 2, y0, u"Discovery", 0, 28);
  s.Text(x0 + 1, y0 + 1, u"Combination resulted in Water. Your", 0);
  s.Text(x0 + 1, y0 + 2, u"game has been autosaved.", 0);
  s.Text(x0 + 17, y0 + 6, u"Ok", 0, 22);
  s.Put(x0 + 17, y0 + 7, 30, 14, kTransparent);
  s.Put(x0 + 2, y0 + 4, 251, 0, kTransparent);
  s.Text(x0 + 4, y0 + 4, u"tick 251, waves \xF7, arrow \x1A", 0);
  s.Text(55, 10, u"Click on a category to select.", 14);
  s.Text(55, 11, u"Found: 4 / 128", 14);
  s.Text(73, 11, u"Overview", 46);
  s.Text(83, 11, u"Combine", 46);
  s.Put(55, 13, 26, 8, kTransparent);
  s.Put(56, 13, 247, 6, 28);
  s.Text(58, 13, u"Mud = Soil + Water", 0);
  // These overwrite the '=' and '+' that Text already put at offsets 4 and 11 of the line,
  // recolouring them wind blue.
  s.Put(62, 13, '=', 25, kTransparent);
  s.Put(69, 13, '+', 25, kTransparent);
}

void DrawCatalogue(SampleScreen& s) {
  BuildCatalogue();
  int i = 0;
  auto entry = [&](uint8_t ch, uint8_t fg, uint8_t bg, const String& name) {
    // Six columns 16 cells wide from row 17; entry 7 lands at x 16, y 18.
    int x = i % 6 * 16, y = 17 + i / 6;
    s.Put(x, y, ch, fg, bg);
    s.Text(x + 2, y, name.substr(0, 14), 8);
    ++i;
  };
  // Categories come first, then elements continue from the same counter.
  for (const auto& c : categories) entry(c->char_, c->fg, c->bg, c->name);
  for (const auto& e : elements) entry(e->char_, e->fg, e->bg, e->name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_tileset_sample DATADIR OUT.png\n");
    return 2;
  }
  std::string dir = argv[1];
  auto fg = LoadPixmap(FromUtf8(dir + "/image/curses_fg.png"));
  auto bg = LoadPixmap(FromUtf8(dir + "/image/curses_bg.png"));
  auto pallet = LoadPixmap(FromUtf8(dir + "/image/pallet.png"));
  if (!fg || !bg || !pallet) {
    std::fprintf(stderr, "render_tileset_sample: cannot load the images in %s/image\n", argv[1]);
    return 1;
  }
  SampleScreen screen;
  DrawGlyphTables(screen);
  DrawInterface(screen);
  DrawCatalogue(screen);
  // With 8 x 16 glyphs, the output is 96 * 8 * 2 = 1536 by 40 * 16 * 2 = 1280 pixels.
  auto out = TPixmap::Create(kCols * fg->width / 16 * kScale, kRows * fg->height / 16 * kScale,
                             FORMAT_RGB888);
  if (!out) return 1;
  Render(screen, *fg, *bg, *pallet, *out);
  if (!WritePNGFile(*out, FromUtf8(argv[2]), 6)) {
    std::fprintf(stderr, "render_tileset_sample: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("wrote %s\n", argv[2]);
  return 0;
}
