#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/TempDir.h"

namespace {

// Glyph pictures as text: '#' opaque white, '.' transparent black, 'a' white with alpha 254,
// 'b' opaque white but for blue 254. Only '#' is opaque white.
using Glyph = std::vector<std::string>;

uint32_t GlyphArgb(char c) {
  switch (c) {
    case '#':
      return 0xFFFFFFFF;
    case 'a':
      return 0xFEFFFFFF;
    case 'b':
      return 0xFFFFFFFE;
    default:
      return 0;
  }
}

// An "F" that shows any flip, transpose or shift of a cell; 5 x 7 so widths and heights differ.
const Glyph kF = {"#####", "#....", "####.", "#....", "#....", "#....", "#...#"};
const Glyph kNearWhite = {"ab###", "#####", "#####", "#####", "#####", "#####", "#####"};

// Palette colour n is (n, 255 - n, 7n mod 256): every entry differs from every other.
void SetTestPalette() {
  for (int n = 0; n < 256; ++n) {
    palletdata[n] = static_cast<uint8_t>(n);
    palletdata[256 + n] = static_cast<uint8_t>(255 - n);
    palletdata[512 + n] = static_cast<uint8_t>(7 * n);
  }
}

uint32_t Colour(int n) {
  return 0xFF000000u | n << 16 | (255 - n) << 8 | (7 * n & 255);
}

class TilemapExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files_.Make("export_"));
    SetTestPalette();
  }

  // Writes <base>_fg.png with 16 x 16 cells of cellw x cellh and points the display at it.
  void UseTileset(int cellw, int cellh, const std::map<int, Glyph>& glyphs) {
    auto image = TPixmap::Create(16 * cellw, 16 * cellh, FORMAT_RGBA8888);
    image->ClearPixels(0);
    for (const auto& [g, rows] : glyphs)
      for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
          image->WritePixel(g % 16 * cellw + x, g / 16 * cellh + y, GlyphArgb(rows[y][x]));
    ASSERT_EQ(WritePNGFile(*image, files_.PathOf("tiles_fg.png"), 6), 1);
    display.tileset = files_.PathOf("tiles.png");
    display.cellw = static_cast<uint8_t>(cellw);
    display.cellh = static_cast<uint8_t>(cellh);
  }

  TempDir files_;
};

struct Cell {
  int x, y, glyph, fg, bg;
};

// The colour a pixel of a cell must have: fg where the glyph is opaque white, bg elsewhere,
// nothing (0) for colour 255.
uint32_t Expected(const Cell& cell, const Glyph* glyph, int px, int py) {
  bool white = glyph && py < static_cast<int>(glyph->size()) &&
               px < static_cast<int>((*glyph)[py].size()) &&
               GlyphArgb((*glyph)[py][px]) == 0xFFFFFFFF;
  int colour = white ? cell.fg : cell.bg;
  return colour == 255 ? 0 : Colour(colour);
}

TEST_F(TilemapExport, PaintsGlyphPixelsInForegroundAndTheRestInBackground) {
  const std::map<int, Glyph> glyphs = {{'F', kF}, {255, kNearWhite}};
  UseTileset(5, 7, glyphs);
  const Cell cells[] = {
      {0, 0, 'F', 1, 2},   {1, 0, 'F', 255, 255},  // both colours none: fully transparent
      {2, 0, 'F', 9, 9},                           // the grid's transparentcolor still shows
      {0, 1, 'F', 255, 3}, {1, 1, 'F', 4, 255},   {2, 1, 255, 5, 6},
  };
  auto map = tilemap::Create(3, 2);
  for (const Cell& c : cells) map->SetTile(c.x, c.y, c.glyph, c.fg, c.bg, 1);

  auto pixmap = map->ExportPNG(files_.PathOf("out.png"), 9);
  ASSERT_NE(pixmap, nullptr);
  ASSERT_EQ(pixmap->format, FORMAT_RGBA8888);
  ASSERT_EQ(pixmap->width, 15);
  ASSERT_EQ(pixmap->height, 14);
  auto file = LoadPixmap(files_.PathOf("out.png"));
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->width, 15);
  ASSERT_EQ(file->height, 14);

  for (const Cell& c : cells) {
    const auto found = glyphs.find(c.glyph);
    const Glyph* glyph = found == glyphs.end() ? nullptr : &found->second;
    for (int py = 0; py < 7; ++py) {
      for (int px = 0; px < 5; ++px) {
        const int x = c.x * 5 + px, y = c.y * 7 + py;
        SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(pixmap->ReadPixel(x, y), Expected(c, glyph, px, py));
        EXPECT_EQ(file->ReadPixel(x, y), Expected(c, glyph, px, py));
      }
    }
  }
}

TEST_F(TilemapExport, TwoByOneGridOfEightPixelCells) {
  UseTileset(8, 8, {{'A', {"########"}}});
  auto map = tilemap::Create(2, 1);
  map->SetTile(0, 0, 'A', 7, 8, 1);
  map->SetTile(1, 0, 'A', 255, 255, 1);
  auto pixmap = map->ExportPNG(files_.PathOf("two.png"), 0);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_EQ(pixmap->width, 16);
  EXPECT_EQ(pixmap->height, 8);
  EXPECT_EQ(pixmap->ReadPixel(7, 0), Colour(7));
  EXPECT_EQ(pixmap->ReadPixel(0, 1), Colour(8));
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) EXPECT_EQ(pixmap->ReadPixel(x, y), 0u) << x << "," << y;
  EXPECT_TRUE(std::filesystem::exists(files_.Native("two.png")));
}

TEST_F(TilemapExport, MissingTilesetGivesNullAndWritesNothing) {
  display.tileset = files_.PathOf("absent.png");
  display.cellw = display.cellh = 8;
  auto map = tilemap::Create(2, 1);
  EXPECT_EQ(map->ExportPNG(files_.PathOf("out.png"), 6), nullptr);
  EXPECT_FALSE(std::filesystem::exists(files_.Native("out.png")));
}

// The picture is the result; a file that cannot be written does not change it.
TEST_F(TilemapExport, UnwritableTargetStillGivesThePicture) {
  UseTileset(8, 8, {});
  auto map = tilemap::Create(1, 1);
  map->SetTile(0, 0, 0, 1, 2, 1);
  auto pixmap = map->ExportPNG(files_.PathOf("no/such/dir/out.png"), 6);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_EQ(pixmap->ReadPixel(3, 3), Colour(2));
}

// A tileset smaller than the configured cell size needs is never read past its end: pixels
// outside it count as not white.
TEST_F(TilemapExport, TilesetSmallerThanTheCellSizeIsNotOverrun) {
  UseTileset(2, 2, {{255, {"##", "##"}}});
  display.cellw = display.cellh = 4;  // the 32 x 32 image holds only 8 x 8 such cells
  auto map = tilemap::Create(1, 1);
  map->SetTile(0, 0, 255, 1, 2, 1);
  auto pixmap = map->ExportPNG(files_.PathOf("small.png"), 6);
  ASSERT_NE(pixmap, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixmap->ReadPixel(x, y), Colour(2));
}

}  // namespace
