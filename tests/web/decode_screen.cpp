// decode_screen: the browser test's eyes. Reads pictures of the page's canvas (PNG files) and
// prints each as cells, decoded against the game's tileset and palette exactly as the desktop
// tests decode the real window (CellDecoder.h), one JSON object per line:
//   {"width":96,"height":40,"rows":["text of row 0",...],"cells":[[glyph,fg,bg],...]}
// with the cells in row order. Exit status 1 when a picture cannot be read.
//
// Usage: decode_screen TILESET_BASE PALLET_PNG SCALE PICTURE.png...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"

namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);  // Latin-1 code as the character
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: decode_screen TILESET_BASE PALLET_PNG SCALE PICTURE.png...\n");
    return 2;
  }
  const CellDecoder decoder =
      CellDecoder::FromFiles(FromUtf8(argv[1]), FromUtf8(argv[2]), std::atoi(argv[3]));
  for (int i = 4; i < argc; ++i) {
    std::shared_ptr<TPixmap> picture = LoadPixmap(FromUtf8(argv[i]));
    if (!picture) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    const DecodedGrid grid = decoder.Decode(*picture);
    std::string line = "{\"width\":" + std::to_string(grid.width) +
                       ",\"height\":" + std::to_string(grid.height) + ",\"rows\":[";
    for (int row = 0; row < grid.height; ++row) {
      line += (row ? "," : "") + JsonString(decoder.RowText(grid, row));
    }
    line += "],\"cells\":[";
    for (size_t k = 0; k < grid.cells.size(); ++k) {
      const DecodedCell& cell = grid.cells[k];
      line += (k ? ",[" : "[") + std::to_string(cell.glyph) + "," + std::to_string(cell.fg) + "," +
              std::to_string(cell.bg) + "]";
    }
    std::puts((line + "]}").c_str());
  }
  return 0;
}
