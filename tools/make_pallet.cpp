// make_pallet: writes the game's palette image, 16 x 16 pixels read row by row as colours 0 to
// 255.
//
//   make_pallet OUT.png
//
// The scheme: every colour that the screens and the element catalogue draw is named below with
// what it is for. The game draws on a black window, so the interface colours are light; each
// element's glyph colour was set apart from its background colour (at least 39 in CIE76 colour
// difference, and light enough to read on black where the background is the window), the
// element names keeping their hue: greys for stone, earth browns, sea blues, flame yellows.
// Colour 9 is the grids' transparent colour: it is never drawn, so it stays black. Colour
// numbers nothing draws stay black as well.
#include <cstdint>
#include <cstdio>

#include "platform/pixmap/TPixmap.h"

namespace {

struct NamedColor {
  int index;
  const char* name;  // what the colour pictures, and where the screens use it
  uint8_t r, g, b;
};

constexpr NamedColor kScheme[] = {
    {0, "text white: labels, overview list, pop-up text", 235, 235, 225},
    {1, "steel blue: mist, salt, Fluid background", 100, 140, 190},
    {2, "blood red", 220, 40, 40},
    {3, "leaf green", 90, 200, 70},
    {4, "deep sea", 10, 40, 90},
    {5, "lightning yellow", 253, 253, 118},
    {6, "water aqua", 130, 200, 255},
    {8, "parchment: category and element names, slot marker", 230, 215, 160},
    {9, "transparent: never drawn", 0, 0, 0},
    {10, "tabby orange", 230, 150, 60},
    {11, "moss green", 110, 170, 60},
    {12, "ocean navy", 20, 40, 100},
    {13, "violet", 168, 86, 177},
    {14, "teal: help lines, Found line, pop-up option marker", 99, 190, 210},
    {15, "miasma green", 170, 190, 60},
    {16, "silk white", 235, 230, 210},
    {17, "stone grey", 94, 94, 99},
    {18, "ember red", 163, 50, 26},
    {19, "forest green", 42, 102, 41},
    {20, "storm indigo", 38, 30, 78},
    {21, "umber", 117, 92, 53},
    {22, "slate teal: pop-up option background", 40, 90, 90},
    {23, "mauve", 130, 90, 150},
    {24, "wine red", 176, 34, 100},
    {25, "wind blue: overview = and +", 157, 182, 223},
    {26, "rose", 232, 88, 127},
    {27, "grass green", 100, 200, 80},
    {28, "frame blue: window frames and title bars", 36, 88, 167},
    {29, "sand yellow", 240, 210, 120},
    {30, "pale yellow", 245, 245, 170},
    {32, "flame yellow", 255, 200, 60},
    {33, "ochre", 235, 157, 94},
    {34, "shell pink", 239, 181, 186},
    {35, "spring green", 140, 200, 90},
    {36, "steam white", 220, 230, 240},
    {37, "light gold", 255, 244, 184},
    {38, "diamond white", 210, 255, 238},
    {40, "gold", 255, 215, 0},
    {41, "dusk purple", 60, 20, 70},
    {42, "orchid pink", 255, 143, 223},
    {44, "worm pink", 230, 150, 170},
    {45, "sea teal", 40, 160, 150},
    {46, "sky blue: buttons", 80, 150, 230},
    {47, "quicksilver", 255, 245, 230},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pallet OUT.png\n");
    return 2;
  }
  auto image = TPixmap::Create(16, 16, FORMAT_RGB888);
  if (!image) return 1;
  image->ClearPixels(0xFF000000);
  for (const NamedColor& c : kScheme) {
    uint32_t argb = 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
    image->WritePixel(c.index % 16, c.index / 16, argb);
  }
  if (!WritePNGFile(*image, FromUtf8(argv[1]), 9)) {
    std::fprintf(stderr, "make_pallet: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("wrote %s\n", argv[1]);
  return 0;
}
