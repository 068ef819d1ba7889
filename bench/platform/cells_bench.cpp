// A full game screen drawn the way the cell renderer draws it: 96 x 32 cells of 8 x 12 pixels at
// scale 2, each a background frame and a glyph frame in their own colours, then Flip(0). Runs on
// a real window: on DISPLAY when set, else on a private Xvfb started here.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"
#include "platform/image/TImage.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kColumns = 96, kRows = 32, kCellW = 8, kCellH = 12, kScale = 2;

// 256 glyphs of random dots on the mask colour, and 256 solid background cells.
std::shared_ptr<TImage> GlyphImage(bool solid, std::mt19937& random) {
  auto picture = TPixmap::Create(16 * kCellW, 16 * kCellH, FORMAT_RGB888, 4);
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      bool set = solid || random() % 3 == 0;
      picture->WritePixel(x, y, set ? 0xFFFFFFFFu : 0xFF000000u);
    }
  }
  return TImage::LoadAnim(picture, kCellW, kCellH, 0, 256, IMAGE_MASKED, 0, 0, 0);
}

struct Cell {
  int glyph;
  int fg[3];
  int bg[3];
};

void BM_FullScreenOfCells(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    if (StartPrivateXvfb().empty()) {
      state.SkipWithError("no X server");
      return;
    }
  }
  WindowTitle = u"cells bench";
  OpenGraphics(kColumns * kCellW * kScale, kRows * kCellH * kScale, 0, 60, 0);
  std::mt19937 random(4660);
  auto glyphs = GlyphImage(false, random);
  auto backgrounds = GlyphImage(true, random);
  std::vector<Cell> cells(kColumns * kRows);
  for (Cell& cell : cells) {
    cell.glyph = static_cast<int>(random() % 256);
    for (int i = 0; i < 3; ++i) cell.fg[i] = static_cast<int>(random() % 256);
    for (int i = 0; i < 3; ++i) cell.bg[i] = static_cast<int>(random() % 256);
  }
  auto draw_screen = [&] {
    Cls();
    SetDrawScale(kScale, kScale);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Cell& cell = cells[row * kColumns + column];
        float x = static_cast<float>(column * kCellW * kScale);
        float y = static_cast<float>(row * kCellH * kScale);
        SetColor(cell.bg[0], cell.bg[1], cell.bg[2]);
        DrawImageFrame(backgrounds, x, y, 219);
        SetColor(cell.fg[0], cell.fg[1], cell.fg[2]);
        DrawImageFrame(glyphs, x, y, cell.glyph);
      }
    }
    SetDrawScale(1, 1);
    Flip(0);
  };
  draw_screen();  // makes the textures, outside the measurement
  for (auto _ : state) draw_screen();
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
  CloseGraphics();
}

// The median of the repetitions is the figure to read: llvmpipe under Xvfb shares the cores.
BENCHMARK(BM_FullScreenOfCells)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
