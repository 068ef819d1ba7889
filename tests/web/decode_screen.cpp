// decode_screen: the browser test's eyes. Reads pictures of the page's canvas (PNG files) and
// prints each as cells, decoded against the game's tileset and palette exactly as the desktop
// tests decode the real window (CellDecoder.h), one JSON object per line:
//   {"width":96,"height":40,"rows":["text of row 0",...],"cells":[[glyph,fg,bg],...],
//    "outside":0}
// with the cells in row order, and the number of pixels around the decoded cells that are not
// black (the border of a placed picture). Exit status 1 when a picture cannot be read.
//
// Usage: decode_screen [--at X Y COLUMNS ROWS] TILESET_BASE PALLET_PNG SCALE PICTURE.png...
// --at decodes COLUMNS x ROWS cells from pixel (X, Y); without it, every whole cell from the
// top-left corner. A view that does not fit the picture decodes as no cells.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/TPixmap.h"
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

struct View {
  int x = 0, y = 0, columns = -1, rows = -1;
};

// Pixels outside the rectangle that are not black (any alpha).
int LitOutside(const TPixmap& picture, int left, int top, int right, int bottom) {
  int lit = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (x >= left && x < right && y >= top && y < bottom) continue;
      if ((picture.ReadPixel(x, y) & 0xFFFFFF) != 0) ++lit;
    }
  }
  return lit;
}

DecodedGrid DecodeView(const CellDecoder& decoder, const TPixmap& picture, const View& view) {
  try {
    return decoder.Decode(picture, view.x, view.y, view.columns, view.rows);
  } catch (const std::out_of_range&) {
    return {};
  }
}

}  // namespace

int main(int argc, char** argv) {
  View view;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--at") == 0 && argc > 5) {
    view = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    first = 6;
  }
  if (argc - first < 4) {
    std::fprintf(stderr,
                 "usage: decode_screen [--at X Y COLUMNS ROWS] TILESET_BASE PALLET_PNG SCALE "
                 "PICTURE.png...\n");
    return 2;
  }
  const CellDecoder decoder = CellDecoder::FromFiles(
      FromUtf8(argv[first]), FromUtf8(argv[first + 1]), std::atoi(argv[first + 2]));
  for (int i = first + 3; i < argc; ++i) {
    std::shared_ptr<TPixmap> picture = LoadPixmap(FromUtf8(argv[i]));
    if (!picture) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    const DecodedGrid grid = DecodeView(decoder, *picture, view);
    const int right = view.x + grid.width * decoder.CellWidth() * decoder.Scale();
    const int bottom = view.y + grid.height * decoder.CellHeight() * decoder.Scale();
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
    line += "],\"outside\":" + std::to_string(LitOutside(*picture, view.x, view.y, right, bottom));
    std::puts((line + "}").c_str());
  }
  return 0;
}
