// REXPaint .xp files: files written here byte by byte from the published layout read as
// expected (layers merged, transparency, colours matched), every kind of bad file is refused
// with its reason, the writer follows the same layout, and written grids read back equal.
#include "paint/formats/XpFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/grid/tilemap.h"
#include "paint/formats/PaletteMatch.h"
#include "tests/support/GridText.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kMagenta = 0xFF00FF;  // a transparent cell's background
constexpr int kNone = 9;                 // the transparentcolor of a new grid

struct Cell {
  int32_t glyph = 0;
  uint32_t fg = 0;
  uint32_t bg = 0;
};

// A file's contents before compression: version, layer count, then per layer its width,
// height and cells, given column by column as the file stores them.
class XpRaw {
 public:
  explicit XpRaw(int32_t layers) { Int(-1).Int(layers); }
  XpRaw& Layer(int32_t w, int32_t h) { return Int(w).Int(h); }
  XpRaw& Cells(int count, const Cell& cell) {
    for (int i = 0; i < count; ++i) Put(cell);
    return *this;
  }
  XpRaw& Put(const Cell& cell) {
    Int(cell.glyph);
    for (uint32_t rgb : {cell.fg, cell.bg}) {
      for (int shift = 16; shift >= 0; shift -= 8) bytes.push_back(uint8_t(rgb >> shift));
    }
    return *this;
  }
  XpRaw& Int(int32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    return *this;
  }
  Bytes bytes;
};

Bytes Gzip(const Bytes& raw) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, uLong(raw.size())));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = uInt(raw.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Bytes Gunzip(const Bytes& gz) {
  z_stream z{};
  inflateInit2(&z, 16 + MAX_WBITS);
  z.next_in = const_cast<Bytef*>(gz.data());
  z.avail_in = uInt(gz.size());
  Bytes out;
  uint8_t chunk[4096];
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
  }
  inflateEnd(&z);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

// 256 distinct colours (colour n's red is 37 n mod 256, so no two reds agree); colour 200 is
// the transparent magenta itself, which a background must keep as a colour.
std::vector<uint32_t> Palette() {
  std::vector<uint32_t> palette(256);
  for (uint32_t n = 0; n < 256; ++n) {
    palette[n] = (37 * n % 256) << 16 | (91 * n + 7) % 256 << 8 | (173 * n + 11) % 256;
  }
  palette[200] = kMagenta;
  return palette;
}
const std::vector<uint32_t> kPalette = Palette();

std::shared_ptr<tilemap> Decode(const Bytes& file, std::string& error) {
  return DecodeXp(file.data(), file.size(), kPalette, error);
}

std::shared_ptr<tilemap> DecodeOk(const Bytes& file) {
  std::string error;
  auto grid = Decode(file, error);
  EXPECT_NE(grid, nullptr) << error;
  EXPECT_EQ(error, "");
  return grid;
}

// The three planes as three lists, rows in order.
struct Planes {
  std::vector<int> glyph, fg, bg;
};
Planes PlanesOf(const tilemap& grid) {
  Planes p;
  const size_t n = grid.tmap.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    p.glyph.push_back(grid.tmap[i]);
    p.fg.push_back(grid.tmap[n + i]);
    p.bg.push_back(grid.tmap[2 * n + i]);
  }
  return p;
}

TEST(XpFile, TwoLayersMergeUpperOverLowerWithTransparentCellsShowingThrough) {
  const auto P = [](int n) { return kPalette[size_t(n)]; };
  XpRaw raw(2);
  // The bottom layer, 3 x 2, reads "abc" over "def" on colour 2; only "f" is transparent.
  raw.Layer(3, 2);
  for (const char* column : {"ad", "be", "cf"}) {
    for (const char* c = column; *c; ++c) raw.Put({*c, P(1), *c == 'f' ? kMagenta : P(2)});
  }
  // The top layer covers only "b", with a foreground a little off colour 3.
  raw.Layer(3, 2).Cells(2, {'X', P(5), kMagenta});
  raw.Put({'#', P(3) + 0x020000, P(4)}).Put({'Y', P(5), kMagenta});
  raw.Cells(2, {'Z', P(5), kMagenta});

  auto grid = DecodeOk(Gzip(raw.bytes));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->tmapw, 3);
  EXPECT_EQ(grid->tmaph, 2);
  EXPECT_EQ(GridText(*grid), "a#c|def");
  const Planes planes = PlanesOf(*grid);
  EXPECT_EQ(planes.fg, (std::vector<int>{1, 3, 1, 1, 1, 1}));
  EXPECT_EQ(planes.bg, (std::vector<int>{2, 4, 2, 2, 2, kNone}));
}

TEST(XpFile, ColoursBecomeTheNearestPaintedColourNeverNoColourOrTransparent) {
  XpRaw raw(1);
  raw.Layer(3, 1)
      .Put({1, kPalette[kNone], kPalette[255]})
      .Put({2, kPalette[7] ^ 0x000101, kMagenta - 0x010000})
      .Put({3, 0x000000, 0xFFFFFF});
  auto grid = DecodeOk(Gzip(raw.bytes));
  ASSERT_NE(grid, nullptr);
  const Planes planes = PlanesOf(*grid);
  const auto painted = [](uint32_t rgb) { return NearestPaintedColour(rgb, kPalette, kNone); };
  EXPECT_EQ(planes.fg, (std::vector<int>{painted(kPalette[kNone]), 7, painted(0)}));
  EXPECT_EQ(planes.bg, (std::vector<int>{painted(kPalette[255]), 200, painted(0xFFFFFF)}));
  for (int c : planes.fg) EXPECT_TRUE(c != kNone && c != 255) << c;
  for (int c : planes.bg) EXPECT_TRUE(c != kNone && c != 255) << c;
}

// A valid file of one 2 x 1 layer, compressed.
Bytes SmallFile() {
  return Gzip(XpRaw(1).Layer(2, 1).Cells(2, {65, 0, 0}).bytes);
}

Bytes Changed(Bytes bytes, size_t at, uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

Bytes Cut(Bytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

TEST(XpFile, BadFilesAreRefusedWithTheirReason) {
  const Bytes small = SmallFile();
  const Cell cell{65, 0, 0};
  struct Case {
    const char* what;
    Bytes file;
    std::string error;
  };
  const Case cases[] = {
      {"empty", {}, "the file is empty"},
      {"a cell-map file",
       {'V', 'X', 'T', 'M', 1, 0, 0, 0},
       "not a gzip stream, as REXPaint files are"},
      {"gzip cut short", Cut(small, small.size() / 2), "the file is cut short"},
      {"only the gzip magic", Cut(small, 2), "the file is cut short"},
      {"cells cut short", Gzip(XpRaw(1).Layer(2, 2).Cells(3, cell).bytes), "the file is cut short"},
      {"header cut short", Gzip(XpRaw(1).Int(4).bytes), "the file is cut short"},
      {"wrong checksum", Changed(small, small.size() - 8, small[small.size() - 8] ^ 1),
       "broken gzip stream: incorrect data check"},
      {"unknown compression", Changed(small, 2, 7),
       "broken gzip stream: unknown compression method"},
      {"no layers", Gzip(XpRaw(0).bytes), "the file has no layers"},
      {"negative layers", Gzip(XpRaw(-3).bytes), "the file has no layers"},
      {"ten layers", Gzip(XpRaw(10).bytes), "too many layers: 10 (at most 9)"},
      {"absurd layers", Gzip(XpRaw(INT_MAX).bytes), "too many layers: 2147483647 (at most 9)"},
      {"too wide", Gzip(XpRaw(1).Layer(1025, 1).bytes),
       "too large: 1025 x 1 cells (at most 1024 x 1024 cells)"},
      {"too tall", Gzip(XpRaw(1).Layer(1, 1025).bytes),
       "too large: 1 x 1025 cells (at most 1024 x 1024 cells)"},
      {"absurd size", Gzip(XpRaw(1).Layer(INT_MAX, INT_MAX).bytes),
       "too large: 2147483647 x 2147483647 cells (at most 1024 x 1024 cells)"},
      {"no columns", Gzip(XpRaw(1).Layer(0, 4).bytes), "a size of 0 x 4 cells holds no cells"},
      {"negative rows", Gzip(XpRaw(1).Layer(5, -1).bytes), "a size of 5 x -1 cells holds no cells"},
      {"layers of different sizes",
       Gzip(XpRaw(2).Layer(2, 1).Cells(2, cell).Layer(1, 2).Cells(2, cell).bytes),
       "layers of different sizes: layer 2 is 1 x 2 cells, layer 1 2 x 1 cells"},
      {"glyph 256", Gzip(XpRaw(1).Layer(2, 1).Put(cell).Put({256, 0, 0}).bytes),
       "glyph 256 in layer 1 at column 1, row 0 is not a code page 437 code (0 to 255)"},
      {"negative glyph in a transparent cell",
       Gzip(XpRaw(2).Layer(1, 1).Put(cell).Layer(1, 1).Put({-1, 0, kMagenta}).bytes),
       "glyph -1 in layer 2 at column 0, row 0 is not a code page 437 code (0 to 255)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Decode(c.file, error), nullptr) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  std::string error;
  EXPECT_EQ(DecodeXp(small.data(), small.size(), {}, error), nullptr);
  EXPECT_EQ(error, "the palette has no colours to match");
}

TEST(XpFile, EncodeWritesOneLayerColumnByColumnWithTransparentBackgrounds) {
  auto grid = tilemap::Create(2, 2);
  grid->SetTile(0, 0, 'a', 1, 2, 1);
  grid->SetTile(0, 1, 'b', 3, kNone, 1);  // transparent
  grid->SetTile(1, 0, 'c', 4, 255, 1);    // no colour: transparent too
  grid->SetTile(1, 1, 'd', 40, 200, 1);   // a magenta background stays opaque
  const std::vector<uint32_t> palette(kPalette.begin(), kPalette.begin() + 201);
  XpRaw expected(1);
  expected.Layer(2, 2)
      .Put({'a', kPalette[1], kPalette[2]})
      .Put({'b', kPalette[3], kMagenta})
      .Put({'c', kPalette[4], kMagenta})
      .Put({'d', kPalette[40], 0xFE00FF});
  EXPECT_EQ(Gunzip(EncodeXp(*grid, palette)), expected.bytes);

  grid->SetTile(0, 0, 'a', 201, 230, 1);  // past the palette's end: black
  Bytes raw = Gunzip(EncodeXp(*grid, palette));
  EXPECT_EQ(Bytes(raw.begin() + 20, raw.begin() + 26), Bytes(6, 0));
}

// A grid of random glyphs whose foregrounds are painted colours and whose backgrounds are
// painted colours or transparent (9).
std::shared_ptr<tilemap> RandomGrid(int w, int h, std::mt19937& random) {
  auto grid = tilemap::Create(w, h);
  std::uniform_int_distribution<int> byte(0, 255), colour(0, 254);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int fg = colour(random);
      if (fg == kNone) fg = 0;
      grid->SetTile(x, y, uint8_t(byte(random)), uint8_t(fg), uint8_t(colour(random)), 1);
    }
  }
  grid->SetTile(0, 0, 255, 254, 200, 1);  // the magenta background
  return grid;
}

TEST(XpFile, WrittenGridsReadBackCellForCell) {
  std::mt19937 random(27);
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {3, 5}, {1024, 2}, {2, 1024}, {64, 64}}) {
    auto grid = RandomGrid(w, h, random);
    const Bytes file = EncodeXp(*grid, kPalette);
    auto back = DecodeOk(file);
    ASSERT_NE(back, nullptr) << w << " x " << h;
    EXPECT_EQ(back->tmapw, w);
    EXPECT_EQ(back->tmaph, h);
    EXPECT_TRUE(back->tmap == grid->tmap) << w << " x " << h;
  }
  // No colour as a background comes back as the transparent colour.
  auto grid = tilemap::Create(1, 1);
  grid->SetTile(0, 0, 1, 2, 255, 1);
  auto back = DecodeOk(EncodeXp(*grid, kPalette));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmap, (Bytes{1, 2, kNone}));
}

// The reader's merging and its remembered colour matches against the plain rule: every layer
// cell by cell, bottom up, each colour matched on its own.
TEST(XpFile, RandomLayeredFilesReadAsThePlainRuleSays) {
  std::mt19937 random(437);
  std::vector<uint32_t> colours(40);  // few colours, each met many times
  for (uint32_t& c : colours) c = random() & 0xFFFFFF;
  std::uniform_int_distribution<size_t> pick(0, colours.size() - 1);
  std::uniform_int_distribution<int> glyph(0, 255), chance(0, 9);
  for (int layers = 1; layers <= 3; ++layers) {
    const int w = 17, h = 11;
    std::vector<std::vector<Cell>> stack(static_cast<size_t>(layers));  // column by column
    XpRaw raw(layers);
    for (auto& layer : stack) {
      raw.Layer(w, h);
      for (int i = 0; i < w * h; ++i) {
        layer.push_back({glyph(random), colours[pick(random)],
                         chance(random) < 3 ? kMagenta : colours[pick(random)]});
        raw.Put(layer.back());
      }
    }
    auto grid = DecodeOk(Gzip(raw.bytes));
    ASSERT_NE(grid, nullptr);
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        Cell top = stack[0][size_t(x * h + y)];
        for (const auto& layer : stack) {
          if (layer[size_t(x * h + y)].bg != kMagenta) top = layer[size_t(x * h + y)];
        }
        const int bg = top.bg == kMagenta ? kNone : NearestPaintedColour(top.bg, kPalette, kNone);
        uint8_t ch = 0, fg = 0, b = 0;
        grid->GrabTile(x, y, ch, fg, b);
        ASSERT_EQ(ch, top.glyph) << x << "," << y;
        ASSERT_EQ(fg, NearestPaintedColour(top.fg, kPalette, kNone)) << x << "," << y;
        ASSERT_EQ(b, bg) << x << "," << y;
      }
    }
  }
}

TEST(XpFile, ThePaletteOfTheseTestsHasDistinctColours) {
  EXPECT_EQ(std::set<uint32_t>(kPalette.begin(), kPalette.end()).size(), 256u);
}

}  // namespace
