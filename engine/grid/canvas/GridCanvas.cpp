#include "engine/grid/canvas/GridCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/display/DisplaySettings.h"
#include "engine/grid/canvas/CellPainter.h"
#include "engine/grid/canvas/GlyphSheet.h"
#include "platform/canvas/CellCanvas.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Vellum.h"

namespace {

constexpr int kKeptCanvases = 4;

// A canvas and the cells it shows, as painted.
struct KeptCanvas {
  const void* owner = nullptr;
  int cellw = 0, cellh = 0;
  std::unique_ptr<CellCanvas> canvas;
  CellView shown;              // the cells the canvas shows, one per canvas cell
  std::vector<uint8_t> holed;  // per canvas cell: 1 when some pixel of it is transparent
  int holes = 0;               // canvas cells with a transparent pixel
  uint8_t pallet[768] = {};
  bool painted = false;  // the canvas shows `shown` with the values below
  int transparentcolor = 0;
  uint32_t hole = 0;        // what transparent pixels hold
  uint64_t generation = 0;  // of the glyph sheet painted with
  uint64_t lastuse = 0;
};

struct CanvasStore {
  GlyphSheet sheet;
  std::vector<KeptCanvas> kept;
  uint64_t clock = 0;
};

// Never destroyed: canvases hold textures of a context that may be gone at exit.
CanvasStore& Store() {
  static CanvasStore* store = new CanvasStore;
  return *store;
}

// The range [first, last) of cells of `size` pixels, starting at pixel `origin`, that overlap
// pixels 0 ... `limit` - 1.
void VisibleCells(int64_t origin, int64_t size, int count, int64_t limit, int& first, int& last) {
  auto floor_div = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  first = static_cast<int>(std::clamp<int64_t>(floor_div(-origin, size), 0, count));
  last =
      static_cast<int>(std::clamp<int64_t>(floor_div(limit - origin + size - 1, size), 0, count));
  if (last < first) last = first;
}

// The kept canvas for this grid and size, made when missing; a stale one is made again.
KeptCanvas* CanvasFor(const void* owner, int cols, int rows, int cellw, int cellh) {
  CanvasStore& store = Store();
  const int width = cols * cellw, height = rows * cellh;
  KeptCanvas* pick = nullptr;
  for (KeptCanvas& kept : store.kept) {
    if (kept.owner == owner) pick = &kept;
  }
  if (!pick && static_cast<int>(store.kept.size()) < kKeptCanvases) {
    pick = &store.kept.emplace_back();
  }
  if (!pick) {
    pick = &*std::min_element(
        store.kept.begin(), store.kept.end(),
        [](const KeptCanvas& a, const KeptCanvas& b) { return a.lastuse < b.lastuse; });
  }
  pick->owner = owner;
  pick->lastuse = ++store.clock;
  const bool fits = pick->canvas && pick->canvas->Current() && pick->canvas->Width() == width &&
                    pick->canvas->Height() == height && pick->cellw == cellw &&
                    pick->cellh == cellh;
  if (fits) return pick;
  pick->canvas.reset();  // its memory goes before the new one comes
  pick->canvas = CellCanvas::Create(width, height);
  if (!pick->canvas) return nullptr;
  pick->cellw = cellw;
  pick->cellh = cellh;
  pick->shown = CellView{cols, rows, std::vector<uint8_t>(3 * static_cast<size_t>(cols) * rows)};
  pick->holed.assign(static_cast<size_t>(cols) * rows, 1);
  pick->holes = cols * rows;
  pick->painted = false;
  return pick;
}

// A palette colour in the canvas's byte order, alpha 255.
uint32_t PalletPixel(int n) {
  return CanvasPixel(palletdata[n], palletdata[256 + n], palletdata[512 + n], 255);
}

// How one changed cell is painted, row after row.
struct CellJob {
  int ci = 0;
  const uint8_t* fg = nullptr;  // first texel rows of the layers
  const uint8_t* bg = nullptr;
  size_t fstep = 0, bstep = 0;  // bytes from one texel row to the next (0: a row repeated)
  CellRowColours colours;
};

struct Painter {
  const GlyphSheet& sheet;
  int cellw, cellh, transparentcolor;
  uint32_t hole;               // what pixels where nothing is drawn hold: the backdrop, alpha 0
  std::vector<uint8_t> unlit;  // a cell row of unlit texels, for a layer not drawn
  std::vector<uint8_t> solid;  // a cell row of lit white texels, for a filled rectangle

  bool Drawable(int colour) const { return colour != 255 && colour != transparentcolor; }

  // What the cell-by-cell drawing leaves in the cell: a filled rectangle when both colours are
  // equal (a solid white glyph in that colour, or nothing), else the foreground frame's lit
  // texels over the background frame's. `holed` tells whether some pixel is left transparent.
  CellJob Job(int ci, int g, int f, int b, bool& holed) const {
    CellJob job;
    job.ci = ci;
    job.colours.hole = hole;
    job.colours.fg = PalletPixel(f);
    job.colours.bg = PalletPixel(b);
    const bool fd = Drawable(f), bd = Drawable(b);
    if (f == b) {
      job.fg = fd ? solid.data() : unlit.data();
      job.bg = unlit.data();
      job.colours.fg_white = job.colours.bg_white = true;
      holed = !fd;
      return job;
    }
    const size_t row_bytes = static_cast<size_t>(cellw) * 4;
    job.fg = fd ? sheet.Texels(0, g) : unlit.data();
    job.bg = bd ? sheet.Texels(1, g) : unlit.data();
    job.fstep = fd ? row_bytes : 0;
    job.bstep = bd ? row_bytes : 0;
    job.colours.fg_white = sheet.White(0, g);
    job.colours.bg_white = sheet.White(1, g);
    holed = !sheet.Covers(g, fd, bd);
    return job;
  }
};

// Repaints the canvas cells whose view cell differs from what the canvas shows (every cell when
// `all`), view cells from (i0, j0) on. A row of cells is painted pixel row by pixel row, so the
// canvas is written in order.
void PaintChanges(KeptCanvas& kept, const CellView& view, int i0, int j0, bool all,
                  const Painter& painter) {
  CellView& shown = kept.shown;
  CellCanvas& canvas = *kept.canvas;
  const int cw = kept.cellw, ch = kept.cellh;
  const size_t pitch = static_cast<size_t>(canvas.Width()) * 4;
  if (all) canvas.MarkDirty(0, canvas.Height());
  std::vector<CellJob> jobs;
  jobs.reserve(shown.w);
  for (int cj = 0; cj < shown.h; ++cj) {
    jobs.clear();
    for (int ci = 0; ci < shown.w; ++ci) {
      const uint8_t g = view.At(0, i0 + ci, j0 + cj), f = view.At(1, i0 + ci, j0 + cj),
                    b = view.At(2, i0 + ci, j0 + cj);
      if (!all && shown.At(0, ci, cj) == g && shown.At(1, ci, cj) == f &&
          shown.At(2, ci, cj) == b) {
        continue;
      }
      shown.At(0, ci, cj) = g, shown.At(1, ci, cj) = f, shown.At(2, ci, cj) = b;
      bool holed = false;
      jobs.push_back(painter.Job(ci, g, f, b, holed));
      uint8_t& was = kept.holed[static_cast<size_t>(cj) * shown.w + ci];
      kept.holes += holed - was;
      was = holed;
    }
    if (jobs.empty()) continue;
    uint8_t* row = canvas.Pixel(0, cj * ch);
    for (int y = 0; y < ch; ++y, row += pitch) {
      for (const CellJob& job : jobs) {
        PaintCellRow(row + static_cast<size_t>(job.ci) * cw * 4, job.fg + y * job.fstep,
                     job.bg + y * job.bstep, cw, job.colours);
      }
    }
    if (all) continue;
    // Runs of neighbouring changed cells are one damaged rectangle.
    for (size_t n = 0; n < jobs.size();) {
      size_t end = n + 1;
      while (end < jobs.size() && jobs[end].ci == jobs[end - 1].ci + 1) ++end;
      canvas.MarkDirtyRect(jobs[n].ci * cw, cj * ch, (jobs[end - 1].ci + 1) * cw, (cj + 1) * ch);
      n = end;
    }
  }
}

}  // namespace

bool DrawViewOnCanvas(const void* owner, const CellView& view, int px, int py, int transparentcolor,
                      int scale) {
  const int cellw = display.cellw, cellh = display.cellh;
  if (!CellCanvasMatchesDrawingState(scale)) return false;
  CanvasStore& store = Store();
  if (!store.sheet.Follow(display.tilesfg, display.tilesbg, cellw, cellh)) return false;

  const TVellumGraphics* state = CurrentVellum();
  const int64_t left = px + static_cast<int64_t>(state->origin_x);
  const int64_t top = py + static_cast<int64_t>(state->origin_y);
  int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
  VisibleCells(left, static_cast<int64_t>(cellw) * scale, view.w, ScreenWidth(), i0, i1);
  VisibleCells(top, static_cast<int64_t>(cellh) * scale, view.h, ScreenHeight(), j0, j1);
  if (i0 == i1 || j0 == j1) return true;  // nothing of it lands in the window

  KeptCanvas* kept = CanvasFor(owner, i1 - i0, j1 - j0, cellw, cellh);
  if (!kept) return false;
  // Transparent pixels hold the clear colour, so a canvas drawn right over a clear of that colour
  // can be drawn as if opaque.
  const uint32_t hole = CanvasPixel(static_cast<uint8_t>(state->clscolor_red),
                                    static_cast<uint8_t>(state->clscolor_green),
                                    static_cast<uint8_t>(state->clscolor_blue), 0);
  const bool all = !kept->painted || kept->transparentcolor != transparentcolor ||
                   (kept->hole != hole && kept->holes > 0) ||
                   kept->generation != store.sheet.Generation() ||
                   std::memcmp(kept->pallet, palletdata, sizeof kept->pallet) != 0;
  kept->painted = true;
  kept->transparentcolor = transparentcolor;
  kept->hole = hole;
  kept->generation = store.sheet.Generation();
  std::memcpy(kept->pallet, palletdata, sizeof kept->pallet);

  const Painter painter{store.sheet,
                        cellw,
                        cellh,
                        transparentcolor,
                        hole,
                        std::vector<uint8_t>(static_cast<size_t>(cellw) * 4, 0),
                        std::vector<uint8_t>(static_cast<size_t>(cellw) * 4, 0xFF)};
  PaintChanges(*kept, view, i0, j0, all, painter);
  kept->canvas->Draw(
      static_cast<float>(px + i0 * cellw * scale), static_cast<float>(py + j0 * cellh * scale),
      kept->holes == 0,
      {static_cast<uint8_t>(state->clscolor_red), static_cast<uint8_t>(state->clscolor_green),
       static_cast<uint8_t>(state->clscolor_blue)});
  return true;
}

int LastColourSet(const CellView& view, int transparentcolor) {
  auto drawable = [&](int colour) { return colour != 255 && colour != transparentcolor; };
  for (int i = view.w - 1; i >= 0; --i) {
    for (int j = view.h - 1; j >= 0; --j) {
      const int f = view.At(1, i, j), b = view.At(2, i, j);
      if (drawable(f)) return f;
      if (f != b && drawable(b)) return b;
    }
  }
  return -1;
}
