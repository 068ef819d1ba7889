// XpFile: REXPaint's .xp images, the interchange format of character-cell art, read into a grid
// and written from one.
//
// The file is a gzip stream holding, little-endian: int32 version (-1 in current files), int32
// layer count, then per layer int32 width, int32 height and width * height cells column by
// column (x outer, y inner), each an int32 glyph (a code page 437 code) and the bytes of the
// foreground's red, green and blue, then the background's. A background of 255, 0, 255 marks a
// transparent cell: the layer below shows through it.
//
// Colours: a palette lists the grid's colours as 0xRRGGBB, its index the colour number (see
// PaletteMatch.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tilemap;

// What a file may hold: the painter's largest canvas, and REXPaint's most layers.
constexpr int kXpMaxSide = 1024;
constexpr int kXpMaxLayers = 9;

// Reads an .xp file into a new grid of the layers' size. The layers are merged from the bottom
// up, an opaque cell covering the one below; colours become the nearest painted colour of the
// palette (never 255 nor the grid's transparentcolor). A cell transparent in every layer keeps
// the bottom layer's glyph and foreground, on the grid's transparentcolor. On a bad file:
// nullptr, and `error` says why (cut short, a broken gzip stream, no layers or too many, a
// size past 1024 x 1024 cells, layers of different sizes, a glyph past 255). Nothing is
// allocated from the file's sizes before they are checked.
std::shared_ptr<tilemap> DecodeXp(const uint8_t* bytes, size_t size,
                                  const std::vector<uint32_t>& palette, std::string& error);

// Writes the grid as an .xp file of one layer, version -1: each colour number as its palette
// colour (black past the palette's end), a background of 255 (no colour) or of the grid's
// transparentcolor as transparent. A painted background whose colour is 255, 0, 255 itself is
// written as 254, 0, 255, so that it stays opaque. DecodeXp gives back the same cells when the
// palette's colours are distinct and no foreground is 255 or transparentcolor (a background of
// 255 comes back as transparentcolor). Empty only when zlib fails (out of memory).
std::vector<uint8_t> EncodeXp(const tilemap& grid, const std::vector<uint32_t>& palette);
