// The shipped data files: the display configuration, the two tileset images and the palette,
// read with the engine's own configuration reader and PNG loader.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Config.h"
#include "engine/display/DisplaySettings.h"
#include "game/catalogue.h"
#include "platform/files/Path.h"
#include "platform/pixmap/TPixmap.h"

namespace {

// Glyph images are opaque white ink on opaque black paper; only these exact values count.
constexpr uint32_t kInk = 0xFFFFFFFF;
constexpr uint32_t kPaper = 0xFF000000;
// Palette index that ShownColor treats as never drawn, so the black window shows through.
constexpr int kTransparent = 9;

// Gives a source-tree path in the same form the configuration test expects of config.tileset and
// config.pallet.
String SourcePath(const String& relative) {
  return FromUtf8(GLOAM_SOURCE_DIR) + u"/" + NormalisePath(relative);
}

// The configuration is read once, with the reader the game uses, which finds the images it
// names beside it whatever the working directory; a line it rejects ends the test program with
// its fatal message.
const DisplaySettings& Config() {
  // The flag makes the read happen once per test program; later calls hand back the same `display`
  // object unchanged.
  static bool read = false;
  if (!read) {
    ReadConfig(SourcePath(u"data/graphics.txt"));
    read = true;
  }
  return display;
}

std::shared_ptr<TPixmap> TilesetImage(const String& suffix) {
  // Swaps the tileset's extension for `suffix`: a tileset .../curses.png with "_fg.png" loads
  // .../curses_fg.png.
  return LoadPixmap(PathWithoutExtension(Config().tileset) + suffix);
}

struct Sheet {
  std::shared_ptr<TPixmap> image;
  int cellw = 0, cellh = 0;
  // Only exact opaque white counts as ink. For example, code 65 with 8 x 16 cells reads pixel (8 +
  // x, 64 + y).
  bool Ink(int code, int x, int y) const {
    return image->ReadPixel(code % 16 * cellw + x, code / 16 * cellh + y) == kInk;
  }
};

const Sheet& Glyphs() {
  // Loaded once on first use. When the image fails to load, the cell size stays 0 x 0, so each
  // test asserts on the image before reading cells.
  static Sheet sheet = [] {
    Sheet s{TilesetImage(u"_fg.png")};
    if (s.image) s.cellw = s.image->width / 16, s.cellh = s.image->height / 16;
    return s;
  }();
  return sheet;
}

// ---------------------------------------------------------------------------------------------
// Colour measures: WCAG contrast ratio and CIE76 colour difference.

struct Rgb {
  int r, g, b;
};

// Converts an sRGB channel to linear light: 0 gives 0 and 255 gives 1, with a straight segment
// below 0.04045.
double Linear(int c) {
  double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance, weighted towards green: white gives 1 and black gives 0.
double Luminance(Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(Rgb a, Rgb b) {
  double la = Luminance(a), lb = Luminance(b);
  // Puts the lighter colour over the darker one, so argument order does not matter; white on black
  // gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ColorDifference(Rgb a, Rgb b) {
  auto lab = [](Rgb c, double out[3]) {
    double r = Linear(c.r), g = Linear(c.g), bl = Linear(c.b);
    // Linear sRGB to XYZ, with X and Z divided by the D65 white point so that white maps to (1, 1,
    // 1).
    double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047,
                     0.2126 * r + 0.7152 * g + 0.0722 * bl,
                     (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883};
    double f[3];
    for (int i = 0; i < 3; ++i) {
      // Cube root above the small threshold and a linear segment below it; black gives f = 16/116,
      // hence L = 0.
      f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116;
    }
    out[0] = 116 * f[1] - 16, out[1] = 500 * (f[0] - f[1]), out[2] = 200 * (f[1] - f[2]);
  };
  double p[3], q[3];
  lab(a, p), lab(b, q);
  // Straight-line distance in Lab: black against white is L 0 against 100, a difference of about
  // 100.
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                   (p[2] - q[2]) * (p[2] - q[2]));
}

// Colour n as the window shows it: the transparent colour is never drawn, so the black window
// shows through.
Rgb ShownColor(const TPixmap& pallet, int n) {
  if (n == kTransparent) return {0, 0, 0};
  // Indices run row by row across the palette image; in a 16-wide palette, 46 is at (14, 2).
  uint32_t p = pallet.ReadPixel(n % pallet.width, n / pallet.width);
  // Red, green and blue come from bits 16, 8 and 0; alpha is ignored.
  return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
          static_cast<int>(p & 0xFF)};
}

std::shared_ptr<TPixmap> Pallet() {
  return LoadPixmap(Config().pallet);
}

// ---------------------------------------------------------------------------------------------

TEST(GraphicsConfig, SetsTheGameGridAndAWindowThatFitsAFullHdDesktop) {
  // These are the shipped configuration's values; changing that file means changing these
  // expectations too.
  const DisplaySettings& config = Config();
  EXPECT_EQ(config.width, 96);
  EXPECT_EQ(config.height, 40);
  EXPECT_EQ(config.title, u"Gloamreach");
  // Named from the configuration's own folder, so that it is read from anywhere.
  EXPECT_EQ(config.tileset, SourcePath(u"data/image/curses.png"));
  EXPECT_EQ(config.pallet, SourcePath(u"data/image/pallet.png"));
  ASSERT_TRUE(Glyphs().image);
  EXPECT_LE(Glyphs().cellh * config.scale, 24) << "cell height x scale";
  // Example: 8-pixel-wide cells at scale 2 would take 96 x 8 x 2 = 1536 of the 1920 width.
  EXPECT_LE(config.width * Glyphs().cellw * config.scale, 1920);
  EXPECT_LE(config.height * Glyphs().cellh * config.scale, 1000) << "room for title and panels";
}

TEST(Tileset, GlyphImageHolds16By16CellsOfOpaqueWhiteInkOnBlack) {
  const TPixmap* fg = Glyphs().image.get();
  ASSERT_TRUE(fg);
  // The image holds sixteen cells each way, so both sizes must divide by 16 for Glyphs' cell size
  // to be exact.
  EXPECT_EQ(fg->width % 16, 0);
  EXPECT_EQ(fg->height % 16, 0);
  EXPECT_GE(Glyphs().cellw, 4);
  EXPECT_GE(Glyphs().cellh, 8);
  EXPECT_FALSE(FormatHasAlpha(fg->format)) << "black must be the masked colour";
  int strays = 0;
  for (int y = 0; y < fg->height; ++y) {
    for (int x = 0; x < fg->width; ++x) {
      uint32_t p = fg->ReadPixel(x, y);
      // Any value other than exact white or exact black, such as a grey, counts as a stray.
      if (p != kInk && p != kPaper) ++strays;
    }
  }
  EXPECT_EQ(strays, 0) << "pixels neither opaque white nor black";
}

TEST(Tileset, BackgroundImageFillsEveryCellOfTheGlyphCellSize) {
  // The background image must match the glyph image's size and be entirely opaque white.
  auto bg = TilesetImage(u"_bg.png");
  ASSERT_TRUE(bg && Glyphs().image);
  EXPECT_EQ(bg->width, Glyphs().image->width);
  EXPECT_EQ(bg->height, Glyphs().image->height);
  int unpainted = 0;
  for (int y = 0; y < bg->height; ++y) {
    // The comparison adds 1 for each pixel that is not kInk.
    for (int x = 0; x < bg->width; ++x) unpainted += bg->ReadPixel(x, y) != kInk;
  }
  EXPECT_EQ(unpainted, 0);
}

int InkCount(int code) {
  int count = 0;
  for (int y = 0; y < Glyphs().cellh; ++y) {
    for (int x = 0; x < Glyphs().cellw; ++x) count += Glyphs().Ink(code, x, y);
  }
  return count;
}

TEST(Tileset, BlanksAreEmptyAndTheFullBlockIsFull) {
  ASSERT_TRUE(Glyphs().image);
  EXPECT_EQ(InkCount(0), 0);
  // Codes 0, 32 and 255 must be blank, and 219 must be solid ink.
  EXPECT_EQ(InkCount(32), 0);
  EXPECT_EQ(InkCount(255), 0);
  EXPECT_EQ(InkCount(219), Glyphs().cellw * Glyphs().cellh);
  // Sample letters, a digit and symbols need more than 3 inked pixels, so an empty or near-empty
  // cell fails.
  for (int code : std::initializer_list<int>{'A', 'a', '0', 26, 247, 251})
    EXPECT_GT(InkCount(code), 3) << "glyph " << code;
}

// Positions of the inked pixels on one edge of a glyph: the lines that leave the cell there.
enum Edge { kTop, kBottom, kLeft, kRight };
// Returns the positions, left to right or top to bottom, of inked pixels in the cell's outermost
// row or column on that edge.
std::vector<int> EdgeInk(int code, Edge edge) {
  const Sheet& s = Glyphs();
  std::vector<int> at;
  int length = edge == kTop || edge == kBottom ? s.cellw : s.cellh;
  for (int i = 0; i < length; ++i) {
    bool ink = edge == kTop      ? s.Ink(code, i, 0)
               : edge == kBottom ? s.Ink(code, i, s.cellh - 1)
               : edge == kLeft   ? s.Ink(code, 0, i)
                                 : s.Ink(code, s.cellw - 1, i);
    if (ink) at.push_back(i);
  }
  return at;
}

// Counts inked pixels, not runs, so the expected counts hold only where each line is one pixel
// wide as it crosses the edge.
int LineCount(int code, Edge edge) {
  return static_cast<int>(EdgeInk(code, edge).size());
}

// Code page 437 box glyphs: how many lines (1 single, 2 double) leave each edge.
struct BoxCase {
  int code;
  const char* shape;
  // The expected number of lines leaving each edge, as LineCount measures it.
  int top, bottom, left, right;
};

class BoxGlyph : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxGlyph, LinesLeaveTheEdgesOfItsShape) {
  ASSERT_TRUE(Glyphs().image);
  const BoxCase& c = GetParam();
  EXPECT_EQ(LineCount(c.code, kTop), c.top) << c.shape << " top";
  EXPECT_EQ(LineCount(c.code, kBottom), c.bottom) << c.shape << " bottom";
  EXPECT_EQ(LineCount(c.code, kLeft), c.left) << c.shape << " left";
  EXPECT_EQ(LineCount(c.code, kRight), c.right) << c.shape << " right";
}

// Test names end in the glyph code, as in CodePage437/BoxGlyph.LinesLeaveTheEdgesOfItsShape/214.
INSTANTIATE_TEST_SUITE_P(CodePage437, BoxGlyph,
                         ::testing::Values(BoxCase{214, "frame corner top left", 0, 2, 0, 1},
                                           BoxCase{183, "frame corner top right", 0, 2, 1, 0},
                                           BoxCase{211, "frame corner bottom left", 2, 0, 0, 1},
                                           BoxCase{189, "frame corner bottom right", 2, 0, 1, 0},
                                           BoxCase{186, "frame side", 2, 2, 0, 0},
                                           BoxCase{179, "single vertical", 1, 1, 0, 0},
                                           BoxCase{196, "single horizontal", 0, 0, 1, 1},
                                           BoxCase{205, "double horizontal", 0, 0, 2, 2},
                                           BoxCase{197, "single cross", 1, 1, 1, 1},
                                           BoxCase{206, "double cross", 2, 2, 2, 2},
                                           BoxCase{201, "double corner top left", 0, 2, 0, 2},
                                           BoxCase{216, "single vertical, double horizontal", 1, 1,
                                                   2, 2}),
                         [](const auto& info) { return std::to_string(info.param.code); });

TEST(Tileset, FrameGlyphsMeetTheSidesInTheSameColumns) {
  ASSERT_TRUE(Glyphs().image);
  // The frame side's top columns are the reference. Its bottom edge and each corner's open edge
  // must hit the same columns, so frame pieces join without a step.
  std::vector<int> side = EdgeInk(186, kTop);
  EXPECT_EQ(EdgeInk(186, kBottom), side);
  EXPECT_EQ(EdgeInk(214, kBottom), side) << "top left corner";
  EXPECT_EQ(EdgeInk(183, kBottom), side) << "top right corner";
  EXPECT_EQ(EdgeInk(211, kTop), side) << "bottom left corner";
  EXPECT_EQ(EdgeInk(189, kTop), side) << "bottom right corner";
}

// ---------------------------------------------------------------------------------------------

TEST(Pallet, HoldsAtMost256ColoursWithLightTextColourZero) {
  auto pallet = Pallet();
  ASSERT_TRUE(pallet);
  // The colour count comes from the image size, so a 16 x 16 palette holds exactly 256.
  EXPECT_LE(pallet->width * pallet->height, 256);
  ASSERT_GE(pallet->width * pallet->height, 48) << "every colour the game draws";
  Rgb text = ShownColor(*pallet, 0);
  // Averages the three channels; for example, (200, 200, 170) averages 190 and passes.
  EXPECT_GE((text.r + text.g + text.b) / 3, 180);
}

struct ReadCase {
  const char* use;
  int fg, bg;
  double minRatio;
};

TEST(Pallet, InterfaceTextReadsOnItsBackground) {
  auto pallet = Pallet();
  ASSERT_TRUE(pallet);
  // 4.5 is WCAG's minimum for normal text and 3.0 for graphics such as frame lines; a kTransparent
  // background counts as black.
  const ReadCase cases[] = {
      {"labels, overview list, pop-up", 0, kTransparent, 4.5},
      {"category and element names", 8, kTransparent, 4.5},
      {"help lines", 14, kTransparent, 4.5},
      {"buttons", 46, kTransparent, 4.5},
      {"overview = and +", 25, kTransparent, 4.5},
      {"pop-up option", 0, 22, 4.5},
      {"window title on its bar", 0, 28, 4.5},
      {"window frame lines", 28, kTransparent, 3.0},
  };
  for (const ReadCase& c : cases) {
    EXPECT_GE(ContrastRatio(ShownColor(*pallet, c.fg), ShownColor(*pallet, c.bg)), c.minRatio)
        << c.use << ": colour " << c.fg << " on " << c.bg;
  }
}

// A glyph shows when its colour differs plainly from the cell behind it and, where that is the
// black window, is light enough to see on black. A cell whose foreground is the transparent
// colour draws no glyph at all: it shows as a block of its background colour, which must stand
// out from the window.
void ExpectCellVisible(const TPixmap& pallet, const String& name, int fg, int bg) {
  // Cells whose foreground and background are the same colour are left unchecked.
  if (fg == bg || (fg == kTransparent && bg == kTransparent)) return;
  const Rgb window{0, 0, 0};
  // No glyph is drawn, so only the block's colour against black matters.
  if (fg == kTransparent) {
    EXPECT_GE(ContrastRatio(ShownColor(pallet, bg), window), 3.0) << ToUtf8(name) << ": block";
    return;
  }
  Rgb ink = ShownColor(pallet, fg), behind = ShownColor(pallet, bg);
  // The ink must be at least 35 Lab units from whatever is behind it.
  EXPECT_GE(ColorDifference(ink, behind), 35) << ToUtf8(name) << ": " << fg << " on " << bg;
  // On the bare window, the glyph must also reach 3:1 against black.
  if (bg == kTransparent) {
    EXPECT_GE(ContrastRatio(ink, behind), 3.0) << ToUtf8(name) << ": " << fg << " on " << bg;
  }
}

TEST(Pallet, EveryCatalogueCellStandsOutFromWhatIsBehindIt) {
  auto pallet = Pallet();
  ASSERT_TRUE(pallet);
  // Fills `elements` and `categories`, which the loops below read.
  BuildCatalogue();
  ASSERT_EQ(elements.Count(), 128);
  for (const auto& c : categories) ExpectCellVisible(*pallet, c->name, c->fg, c->bg);
  for (const auto& e : elements) ExpectCellVisible(*pallet, e->name, e->fg, e->bg);
}

// The README names the catalogue entries whose glyph colour is the transparent one and which
// therefore show as plain blocks.
TEST(Pallet, TheEntriesShownAsPlainBlocksAreTheOnesTheReadmeNames) {
  BuildCatalogue();
  std::vector<std::string> blocks;
  // Categories count by foreground alone; elements also need a drawn background, since transparent
  // on transparent shows nothing.
  for (const auto& c : categories)
    if (c->fg == kTransparent) blocks.push_back(ToUtf8(c->name));
  for (const auto& e : elements)
    if (e->fg == kTransparent && e->bg != kTransparent) blocks.push_back(ToUtf8(e->name));
  // Order matters: categories come first, then elements, each in catalogue order.
  EXPECT_EQ(blocks,
            (std::vector<std::string>{"Minerals", "Vinegar", "Snail", "Werewolf", "Golem", "Tar"}));
}

}  // namespace
