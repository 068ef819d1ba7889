// read_cellmap: a cell-map file read with the engine's own reader, printed as JSON for the
// browser test: {"width": w, "height": h, "cells": [[glyph, fg, bg], ...]} in row order, or
// {"width": 0} when the reader refuses the file.
#include <cstdio>
#include <string>

#include "engine/grid/tilemap.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_cellmap FILE\n");
    return 2;
  }
  auto grid = tilemap::Read(FromUtf8(argv[1]));
  if (!grid) {
    std::printf("{\"width\": 0}\n");
    return 0;
  }
  std::string out = "{\"width\": " + std::to_string(grid->tmapw) +
                    ", \"height\": " + std::to_string(grid->tmaph) + ", \"cells\": [";
  for (int y = 0; y < grid->tmaph; ++y)
    for (int x = 0; x < grid->tmapw; ++x) {
      int ch = 0, fg = 0, bg = 0;
      grid->GrabTileInt(x, y, ch, fg, bg);
      if (x || y) out += ", ";
      out += "[" + std::to_string(ch) + ", " + std::to_string(fg) + ", " + std::to_string(bg) + "]";
    }
  std::printf("%s]}\n", out.c_str());
  return 0;
}
