// The canvas way of tilemap::Draw against drawing every cell layer on its own: the same random
// grids (particles, transparent and 255 colours, equal colours, views, scrolls, scales 1 and 2,
// a grid drawn over another, several frames with changes between them) are drawn both ways on a
// real window and every pixel of the back buffer is compared, as is the drawing colour left.
// Then whole sequences of frames are presented both ways and every frame is compared as the
// window shows it, where frames that changed in a few cells are drawn and presented only there
// and frames where every cell changed are drawn whole (the canvas put in by a blit where it can
// be). All of it in a window of the grid's size and in larger windows, where the display places
// the grid away from the window's corner at a larger whole scale (letterboxed). The same is done
// in a full-HD window of 320 x 90 cells and with the game's grid full screen on it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/display/Engine.h"
#include "engine/display/Placement.h"
#include "engine/grid/DrawStraightforward.h"
#include "engine/grid/canvas/CellView.h"
#include "engine/grid/canvas/GridCanvas.h"
#include "engine/grid/tilemap.h"
#include "platform/draw/GLVellumDriver.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/image/TImage.h"
#include "platform/input/Input.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/WindowCapture.h"
#include "tests/support/Xvfb.h"

void PrintTo(const GridPlacement& p, std::ostream* os) {
  *os << "{x " << p.x << ", y " << p.y << ", scale " << p.scale << "}";
}

namespace {

constexpr int kColumns = 24, kRows = 12, kCellW = 8, kCellH = 12;
constexpr int kWidth = kColumns * kCellW, kHeight = kRows * kCellH;

// Glyph sheets whose texels have every colour and alpha around the mask test's threshold, so a
// rounding or threshold slip in the CPU painting shows.
std::shared_ptr<TImage> RandomGlyphImage(std::mt19937& random) {
  auto sheet = TPixmap::Create(16 * kCellW, 16 * kCellH, FORMAT_RGBA8888, 4);
  const uint32_t alphas[] = {0, 127, 128, 255, 255, 255};
  for (int y = 0; y < sheet->height; ++y) {
    for (int x = 0; x < sheet->width; ++x) {
      uint32_t alpha = alphas[random() % 6];
      uint32_t rgb = random() % 4 == 0 ? 0xFFFFFF : random() & 0xFFFFFF;
      sheet->WritePixel(x, y, alpha << 24 | rgb);
    }
  }
  return TImage::LoadAnim(sheet, kCellW, kCellH, 0, 256, IMAGE_MASKED, 0, 0, 0);
}

// Colours drawn from a small set so that 9, 255 and equal pairs come up often.
uint8_t RandomColour(std::mt19937& random) {
  const uint8_t some[] = {9, 255, 0, 1, 2, 3, 200};
  return random() % 2 ? some[random() % 7] : static_cast<uint8_t>(random());
}

void Scramble(tilemap& grid, std::mt19937& random, int changes) {
  for (int n = 0; n < changes; ++n) {
    grid.SetTile(static_cast<int>(random() % grid.tmapw), static_cast<int>(random() % grid.tmaph),
                 static_cast<uint8_t>(random()), RandomColour(random), RandomColour(random), 1);
  }
}

// Every cell gets another glyph, foreground and background, as when a whole map scrolls.
void ChangeEveryCell(tilemap& grid, std::mt19937& random) {
  const size_t plane = static_cast<size_t>(grid.tmapw) * grid.tmaph;
  for (size_t n = 0; n < plane; ++n) {
    grid.tmap[n] = static_cast<uint8_t>(grid.tmap[n] + 1 + random() % 255);
    for (size_t k = 1; k < 3; ++k) {
      uint8_t& colour = grid.tmap[k * plane + n];
      const uint8_t other = RandomColour(random);
      colour = other != colour ? other : static_cast<uint8_t>(colour + 1);
    }
  }
}

void AddParticles(tilemap& grid, std::mt19937& random) {
  for (int n = 0; n < 12; ++n) {
    grid.AddParticle(static_cast<float>(random() % (grid.tmapw + 4)) - 2,
                     static_cast<float>(random() % (grid.tmaph + 2)) - 1, 0.5f, -0.25f,
                     static_cast<int>(random() % 4), static_cast<int>(random() % 5) - 1,
                     static_cast<uint8_t>(random()), RandomColour(random), RandomColour(random));
  }
}

Rgb DrawingColour() {
  const TVellumGraphics& state = *CurrentVellum();
  return {state.color_red, state.color_green, state.color_blue};
}

// One draw of a grid; the view arguments of tilemap::Draw.
struct Placement {
  int x, y, scrollx, scrolly, w, h;
};

struct Case {
  const char* name;
  int scale;  // times the scale the window places the grid at
  int gridw, gridh;
  std::vector<Placement> placements;  // drawn in order each frame, the first grid under the rest
  float originx = 0, originy = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The window the grids are drawn in.
struct Window {
  const char* name;
  int width, height;     // 0: the grid's size at scale 1
  GridPlacement placed;  // where the display places the grid in it
};

void PrintTo(const Window& w, std::ostream* os) {
  *os << w.name;
}

const Window kWindows[] = {
    {"Fitted", 0, 0, {0, 0, 1}},
    // Letterboxed: the canvas put in by a blit away from the corner, or drawn at scale 2.
    {"LetterboxedScale1", 300, 201, {54, 28, 1}},
    {"LetterboxedScale2", 461, 343, {38, 27, 2}},
};

// A case's grids before its first frame, one per placement: random cells and particles, the
// second with transparent colour 3.
std::vector<std::shared_ptr<tilemap>> StartGrids(const Case& c, std::mt19937& random) {
  std::vector<std::shared_ptr<tilemap>> grids;
  for (size_t n = 0; n < c.placements.size(); ++n) {
    auto grid = tilemap::Create(c.gridw - 3 * static_cast<int>(n), c.gridh - static_cast<int>(n));
    Scramble(*grid, random, grid->tmapw * grid->tmaph * 2);
    AddParticles(*grid, random);
    if (n == 1) grid->transparentcolor = 3;
    grids.push_back(grid);
  }
  return grids;
}

class TilemapDrawFast : public ::testing::TestWithParam<std::tuple<Window, Case>> {
 public:  // ExpectSamePixels serves the full-HD test too
  static void SetUpTestSuite() { UseWindow(kWindows[0]); }

  // Opens the display in a window of that size, unless it is open in one already; gives the
  // placement the display chose for it.
  static GridPlacement UseWindow(const Window& window) {
    const int width = window.width ? window.width : kWidth;
    const int height = window.height ? window.height : kHeight;
    if (ScreenWidth() != width || ScreenHeight() != height || display.width != kColumns ||
        display.height != kRows || display.cellw != kCellW) {
      OpenTestDisplay(kColumns, kRows, kCellW, kCellH, 1, window.width, window.height);
      shipped_fg_ = display.tilesfg;
      shipped_bg_ = display.tilesbg;
      placed_ = {display.originx, display.originy, display.scale};
    }
    display.originx = placed_.x;
    display.originy = placed_.y;
    return placed_;
  }

  // Opens the case's window and sets the case's scale and drawing origin.
  static void UseCase(const Window& window, const Case& c) {
    const GridPlacement placed = UseWindow(window);
    EXPECT_EQ(placed, window.placed);
    display.scale = c.scale * placed.scale;
    SetOrigin(c.originx, c.originy);
  }

  void TearDown() override {
    display.scale = 1;
    display.tilesfg = shipped_fg_;
    display.tilesbg = shipped_bg_;
    SetOrigin(0, 0);
    SetAlpha(1);
    SetColor(255, 255, 255);
  }

  // The back buffer after `draw`, over a backdrop of colour 7 so untouched pixels show.
  static std::vector<uint8_t> Frame(const std::function<void()>& draw) {
    SetClsColor(palletdata[7], palletdata[256 + 7], palletdata[512 + 7]);
    Cls();
    draw();
    auto pixmap = GrabPixmap(0, 0, ScreenWidth(), ScreenHeight());
    return std::vector<uint8_t>(pixmap->pixels, pixmap->pixels + pixmap->pitch * pixmap->height);
  }

  static void ExpectSamePixels(const std::vector<uint8_t>& fast, const std::vector<uint8_t>& slow,
                               int frame, int width = kWidth) {
    ASSERT_EQ(fast.size(), slow.size());
    for (size_t i = 0; i < fast.size(); i += 4) {
      if (std::memcmp(&fast[i], &slow[i], 3) == 0) continue;
      const int pixel = static_cast<int>(i / 4);
      FAIL() << "frame " << frame << ": pixel (" << pixel % width << ", " << pixel / width
             << ") is " << +fast[i] << "," << +fast[i + 1] << "," << +fast[i + 2]
             << " drawn through the canvas, " << +slow[i] << "," << +slow[i + 1] << ","
             << +slow[i + 2] << " drawn cell by cell";
    }
  }

  static std::shared_ptr<TImage> shipped_fg_, shipped_bg_;
  static inline GridPlacement placed_;
};
std::shared_ptr<TImage> TilemapDrawFast::shipped_fg_, TilemapDrawFast::shipped_bg_;

TEST_P(TilemapDrawFast, EveryPixelOfEveryFrameAsDrawnCellByCell) {
  const auto& [window, c] = GetParam();
  UseCase(window, c);
  std::mt19937 random(20240611);

  // Two sets of grids with the same cells, particles and draw count, one per way of drawing.
  std::vector<std::shared_ptr<tilemap>> fast = StartGrids(c, random), slow;
  for (const auto& grid : fast) slow.push_back(grid->Copy());

  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 3) std::swap(palletdata[1], palletdata[200]);  // a palette change repaints
    if (frame == 4) {  // new glyph images, then one edited in place
      display.tilesfg = RandomGlyphImage(random);
      display.tilesbg = RandomGlyphImage(random);
    }
    if (frame == 5) {  // the old image gone first, so the new one may take its address
      display.tilesbg.reset();
      display.tilesbg = RandomGlyphImage(random);
    }
    if (frame == 6) display.tilesfg->Lock(65, 1, 1)->WritePixel(3, 4, 0xFF123456);
    for (size_t n = 0; n < fast.size(); ++n) {
      const int changes = frame == 5 ? 0 : fast[n]->tmapw * fast[n]->tmaph / 10;
      Scramble(*fast[n], random, changes);
      if (frame == 7) ChangeEveryCell(*fast[n], random);
    }
    for (size_t n = 0; n < fast.size(); ++n) slow[n]->tmap = fast[n]->tmap;

    auto draw = [&](std::vector<std::shared_ptr<tilemap>>& grids, bool canvas) {
      for (size_t n = 0; n < grids.size(); ++n) {
        const Placement& p = c.placements[n];
        if (canvas) {
          EXPECT_EQ(grids[n]->Draw(p.x, p.y, p.scrollx, p.scrolly, p.w, p.h), 0);
        } else {
          DrawStraightforward(*grids[n], p.x, p.y, p.scrollx, p.scrolly, p.w, p.h);
        }
      }
    };
    SetColor(1, 2, 3);
    std::vector<uint8_t> fast_pixels = Frame([&] { draw(fast, true); });
    const Rgb fast_colour = DrawingColour();
    EXPECT_EQ(CurrentVellum()->tform_scale_x, 1);
    SetColor(1, 2, 3);
    std::vector<uint8_t> slow_pixels = Frame([&] { draw(slow, false); });
    ExpectSamePixels(fast_pixels, slow_pixels, frame, ScreenWidth());
    EXPECT_EQ(fast_colour, DrawingColour());
    for (size_t n = 0; n < fast.size(); ++n) {
      EXPECT_EQ(fast[n]->drawtime, slow[n]->drawtime);
      ASSERT_EQ(fast[n]->tplist.Count(), slow[n]->tplist.Count());
    }
  }
}

// Frames presented with Flip(0), each as the window shows it. The cells of every grid in
// every frame are given; the grids start as copies of `start`.
std::vector<std::shared_ptr<TPixmap>> PresentFrames(
    const Case& c, const std::vector<std::shared_ptr<tilemap>>& start,
    const std::vector<std::vector<std::vector<uint8_t>>>& cells, bool canvas) {
  std::vector<std::shared_ptr<tilemap>> grids;
  for (const auto& grid : start) grids.push_back(grid->Copy());
  std::vector<std::shared_ptr<TPixmap>> shown;
  for (size_t frame = 0; frame < cells.size(); ++frame) {
    if (frame == 3) std::swap(palletdata[1], palletdata[200]);  // a palette change repaints
    SetClsColor(palletdata[7], palletdata[256 + 7], palletdata[512 + 7]);
    Cls();
    PumpEvents();  // as a frame loop polls input, which takes in window events
    for (size_t n = 0; n < grids.size(); ++n) {
      grids[n]->tmap = cells[frame][n];
      const Placement& p = c.placements[n];
      if (canvas) {
        grids[n]->Draw(p.x, p.y, p.scrollx, p.scrolly, p.w, p.h);
      } else {
        DrawStraightforward(*grids[n], p.x, p.y, p.scrollx, p.scrolly, p.w, p.h);
      }
    }
    Flip(0);
    shown.push_back(CaptureCurrentGraphicsWindow());
  }
  std::swap(palletdata[1], palletdata[200]);
  return shown;
}

TEST_P(TilemapDrawFast, EveryPresentedFrameAsDrawnCellByCell) {
  const auto& [window, c] = GetParam();
  UseCase(window, c);
  std::mt19937 random(20240612);
  const std::vector<std::shared_ptr<tilemap>> start = StartGrids(c, random);
  // A tenth of the cells change before each frame, none before frame 5, every cell before
  // frames 6 and 7, one cell before frame 9; 0 and 1 are the same.
  std::vector<std::vector<std::vector<uint8_t>>> cells(10);
  std::vector<std::shared_ptr<tilemap>> scrambled;
  for (const auto& grid : start) scrambled.push_back(grid->Copy());
  for (size_t frame = 0; frame < cells.size(); ++frame) {
    for (auto& grid : scrambled) {
      if (frame == 6 || frame == 7) {
        ChangeEveryCell(*grid, random);
      } else if (frame == 9) {
        Scramble(*grid, random, 1);
      } else if (frame != 1 && frame != 5) {
        Scramble(*grid, random, grid->tmapw * grid->tmaph / 10);
      }
      cells[frame].push_back(grid->tmap);
    }
  }

  // The window mapped and its first events taken in before anything is compared.
  for (int warm = 0; warm < 4; ++warm) {
    Cls();
    PumpEvents();
    Flip(0);
  }
  const long regions = GLVellumDriver()->RegionFrames();
  const auto fast = PresentFrames(c, start, cells, true);
  if (c.placements[0].w != 0) {
    EXPECT_GT(GLVellumDriver()->RegionFrames(), regions) << "no frame was drawn in part";
  }
  const auto slow = PresentFrames(c, start, cells, false);
  for (size_t frame = 0; frame < fast.size(); ++frame) {
    ASSERT_TRUE(fast[frame] && slow[frame]);
    const size_t bytes = static_cast<size_t>(fast[frame]->pitch) * fast[frame]->height;
    ExpectSamePixels(std::vector<uint8_t>(fast[frame]->pixels, fast[frame]->pixels + bytes),
                     std::vector<uint8_t>(slow[frame]->pixels, slow[frame]->pixels + bytes),
                     static_cast<int>(frame), fast[frame]->pitch / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, TilemapDrawFast,
    ::testing::Combine(
        ::testing::ValuesIn(kWindows),
        ::testing::Values(
            Case{"WholeGridScale1", 1, kColumns, kRows, {{0, 0, 0, 0, -1, -1}}},
            Case{"WholeGridScale2PartlyOutsideTheWindow",
                 2,
                 kColumns,
                 kRows,
                 {{0, 0, 0, 0, -1, -1}}},
            Case{"ScrolledViewOfALargerGrid", 1, 40, 30, {{2, 1, 7, 50, 15, 8}}},
            Case{
                "ViewStartingLeftOfAndAboveTheWindow", 2, kColumns, kRows, {{-3, -2, 1, 0, 20, 9}}},
            Case{"PopupOverAScreen",
                 1,
                 kColumns,
                 kRows,
                 {{0, 0, 0, 0, -1, -1}, {3, 2, 0, 0, -1, -1}}},
            Case{"PopupOverAScreenScale2",
                 2,
                 kColumns,
                 kRows,
                 {{0, 0, 0, 0, -1, -1}, {1, 1, 0, 0, 6, 4}}},
            Case{"WithAnOrigin", 1, kColumns, kRows, {{0, 0, 0, 0, -1, -1}}, 5, -3},
            Case{"EmptyView", 1, kColumns, kRows, {{0, 0, 0, 0, 0, 5}}})),
    [](const ::testing::TestParamInfo<std::tuple<Window, Case>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The comparison above means something only if the canvas is really used; states it cannot
// reproduce fall back to drawing cell by cell.
TEST_F(TilemapDrawFast, CanvasIsUsedUnlessTheDrawingStateForbidsIt) {
  CellView view{2, 1, {65, 66, 4, 5, 6, 7}};
  SetDrawScale(1, 1);
  EXPECT_TRUE(DrawViewOnCanvas(this, view, 0, 0, 9, 1));
  struct Odd {
    const char* name;
    std::function<void()> set, reset;
  } odd[] = {
      {"alpha", [] { SetAlpha(0.5f); }, [] { SetAlpha(1); }},
      {"blend", [] { SetBlend(BLEND_ALPHA); }, [] { SetBlend(BLEND_MASK); }},
      {"rotation", [] { SetRotation(90); }, [] { SetRotation(0); }},
      {"half-pixel origin", [] { SetOrigin(0.5f, 0); }, [] { SetOrigin(0, 0); }},
      {"rectangle handle", [] { SetHandle(1, 0); }, [] { SetHandle(0, 0); }},
      {"other scale", [] { SetDrawScale(2, 2); }, [] { SetDrawScale(1, 1); }},
  };
  for (const Odd& o : odd) {
    o.set();
    EXPECT_FALSE(DrawViewOnCanvas(this, view, 0, 0, 9, 1)) << o.name;
    o.reset();
  }
  display.tilesbg = TImage::Create(kCellW, kCellH, 256, IMAGE_MASKED | IMAGE_FILTERED, 0, 0, 0);
  EXPECT_FALSE(DrawViewOnCanvas(this, view, 0, 0, 9, 1)) << "filtered glyphs";
  display.tilesbg = TImage::Create(kCellW + 1, kCellH, 256, IMAGE_MASKED, 0, 0, 0);
  EXPECT_FALSE(DrawViewOnCanvas(this, view, 0, 0, 9, 1)) << "glyphs wider than a cell";
}

// A view drawn through the canvas, then the same grid drawn through the canvas of a new window:
// the canvas of the closed window's context is not drawn with.
TEST_F(TilemapDrawFast, NewWindowGetsANewCanvas) {
  auto grid = tilemap::Create(kColumns, kRows);
  grid->Fill('A', 4, 5, 1);
  grid->Draw(0, 0, 0, 0, -1, -1);
  OpenGraphics(kWidth, kHeight, 0, 60, 0);
  Cls();
  grid->Draw(0, 0, 0, 0, -1, -1);
  auto fast = GrabPixmap(0, 0, kWidth, kHeight);
  Cls();
  auto copy = grid->Copy();
  DrawStraightforward(*copy, 0, 0, 0, 0, -1, -1);
  auto slow = GrabPixmap(0, 0, kWidth, kHeight);
  EXPECT_EQ(std::memcmp(fast->pixels, slow->pixels, fast->pitch * fast->height), 0);
}

// Full-HD windows: 320 x 90 cells of 6 x 12 pixels filling it, and the game's 96 x 40 cells full
// screen on it (scale 2, centred). Frames where every cell changes, a tenth changes and nothing
// changes, presented both ways and compared as the window shows them.
TEST(TilemapDrawFastFullHd, EveryPresentedFrameAsDrawnCellByCell) {
  struct FullHd {
    Case grid;
    int windoww, windowh;  // 0: the grid's size
    GridPlacement placed;
  } cases[] = {
      {{"FullHd", 1, 320, 90, {{0, 0, 0, 0, -1, -1}}}, 0, 0, {0, 0, 1}},
      {{"GameGridFullScreen", 1, 96, 40, {{0, 0, 0, 0, -1, -1}}}, 1920, 1080, {384, 60, 2}},
  };
  for (const FullHd& full : cases) {
    const Case& c = full.grid;
    SCOPED_TRACE(c.name);
    OpenTestDisplay(c.gridw, c.gridh, 6, 12, 1, full.windoww, full.windowh);
    ASSERT_EQ(ScreenWidth(), 1920);
    ASSERT_EQ(ScreenHeight(), 1080);
    EXPECT_EQ((GridPlacement{display.originx, display.originy, display.scale}), full.placed);
    std::mt19937 random(20240613);
    const std::vector<std::shared_ptr<tilemap>> start = StartGrids(c, random);
    std::vector<std::vector<std::vector<uint8_t>>> cells;
    auto grid = start[0]->Copy();
    for (int frame = 0; frame < 5; ++frame) {
      if (frame == 2) {
        Scramble(*grid, random, grid->tmapw * grid->tmaph / 10);
      } else if (frame != 3) {
        ChangeEveryCell(*grid, random);
      }
      cells.push_back({grid->tmap});
    }
    for (int warm = 0; warm < 4; ++warm) {
      Cls();
      PumpEvents();
      Flip(0);
    }
    const auto fast = PresentFrames(c, start, cells, true);
    const auto slow = PresentFrames(c, start, cells, false);
    for (size_t frame = 0; frame < fast.size(); ++frame) {
      ASSERT_TRUE(fast[frame] && slow[frame]);
      ASSERT_EQ(fast[frame]->width, 1920);
      const size_t bytes = static_cast<size_t>(fast[frame]->pitch) * fast[frame]->height;
      TilemapDrawFast::ExpectSamePixels(
          std::vector<uint8_t>(fast[frame]->pixels, fast[frame]->pixels + bytes),
          std::vector<uint8_t>(slow[frame]->pixels, slow[frame]->pixels + bytes),
          static_cast<int>(frame), fast[frame]->pitch / 4);
    }
  }
}

TEST(LastColourSet, IsTheLastLayerDrawnInColumnOrder) {
  struct Row {
    std::vector<uint8_t> cells;  // 2 x 1 view: glyphs, foregrounds, backgrounds
    int expected;
  } rows[] = {
      {{0, 0, 4, 5, 6, 7}, 5},       // cell 1's foreground
      {{0, 0, 4, 255, 6, 7}, 7},     // cell 1's background, no foreground
      {{0, 0, 4, 9, 6, 9}, 4},       // cell 1 draws nothing
      {{0, 0, 4, 8, 6, 8}, 8},       // cell 1 a rectangle
      {{0, 0, 9, 255, 9, 255}, -1},  // nothing drawn at all
  };
  for (const Row& r : rows) {
    EXPECT_EQ(LastColourSet(CellView{2, 1, r.cells}, 9), r.expected);
  }
}

}  // namespace
