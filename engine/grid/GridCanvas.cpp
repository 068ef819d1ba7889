#include "engine/grid/GridCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/display/DisplaySettings.h"
#include "engine/grid/GlyphSheet.h"
#include "platform/CellCanvas.h"
#include "platform/Graphics.h"
#include "platform/Vellum.h"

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

// GL's modulation of an 8-bit texel by an 8-bit colour, rounded to the nearest 8-bit value.
inline uint8_t Modulate(int texel, int colour) {
  return static_cast<uint8_t>((texel * colour + 127) / 255);
}

// A palette colour as red, green, blue and alpha 255.
struct Rgba {
  uint8_t c[4];
};

Rgba PalletColour(int n) {
  return {{palletdata[n], palletdata[256 + n], palletdata[512 + n], 255}};
}

// One pixel of a cell: the foreground texel tinted where it is lit, else the background texel
// tinted where it is lit, else transparent. True when left transparent.
inline bool PaintPixel(uint8_t* out, const uint8_t* fg, const uint8_t* bg, const Rgba& f,
                       const Rgba& b) {
  const uint8_t* texel = fg[3] ? fg : bg[3] ? bg : nullptr;
  if (!texel) {
    std::memset(out, 0, 4);
    return true;
  }
  const Rgba& colour = fg[3] ? f : b;
  for (int k = 0; k < 3; ++k) out[k] = Modulate(texel[k], colour.c[k]);
  out[3] = 255;
  return false;
}

#if defined(__SSE2__)
// Modulate for two pixels at once: the low 8 bytes of `texels` by `colour` (16-bit lanes of
// red, green, blue, 0, twice). v / 255 == (v + 1 + (v >> 8)) >> 8 for every v up to 255 * 255 +
// 127, so the rounding is exactly that of Modulate; alpha comes out 255.
inline __m128i ModulateTwo(__m128i texels, __m128i colour) {
  const __m128i v = _mm_add_epi16(
      _mm_mullo_epi16(_mm_unpacklo_epi8(texels, _mm_setzero_si128()), colour), _mm_set1_epi16(127));
  const __m128i q =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
  return _mm_or_si128(
      _mm_packus_epi16(q, _mm_setzero_si128()),
      _mm_set_epi32(0, 0, static_cast<int>(0xFF000000u), static_cast<int>(0xFF000000u)));
}

inline __m128i ColourLanes(const Rgba& c) {
  return _mm_set_epi16(0, c.c[2], c.c[1], c.c[0], 0, c.c[2], c.c[1], c.c[0]);
}

// Two pixels of PaintPixel; true when one is left transparent.
inline bool PaintTwo(uint8_t* out, const uint8_t* fg, const uint8_t* bg, __m128i f, __m128i b) {
  const __m128i alpha =
      _mm_set_epi32(0, 0, static_cast<int>(0xFF000000u), static_cast<int>(0xFF000000u));
  const __m128i fgt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fg));
  const __m128i bgt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bg));
  const __m128i zero = _mm_setzero_si128();
  const __m128i fg_dark = _mm_cmpeq_epi32(_mm_and_si128(fgt, alpha), zero);
  const __m128i bg_dark = _mm_cmpeq_epi32(_mm_and_si128(bgt, alpha), zero);
  const __m128i from_fg = _mm_andnot_si128(fg_dark, ModulateTwo(fgt, f));
  const __m128i from_bg = _mm_and_si128(fg_dark, _mm_andnot_si128(bg_dark, ModulateTwo(bgt, b)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_or_si128(from_fg, from_bg));
  return (_mm_movemask_epi8(_mm_and_si128(fg_dark, bg_dark)) & 0xFF) != 0;
}
#endif

struct Painter {
  CellCanvas& canvas;
  const GlyphSheet& sheet;
  int cellw, cellh, transparentcolor;
  std::vector<uint8_t> unlit;  // a cell row of alpha-0 texels, for a layer not drawn

  bool Drawable(int colour) const { return colour != 255 && colour != transparentcolor; }

  // Pixel by pixel what the cell-by-cell drawing leaves: a filled rectangle when both colours
  // are equal, else the foreground frame's lit texels over the background frame's. True when
  // some pixel of the cell is left transparent.
  bool Paint(int ci, int cj, int g, int f, int b) const {
    if (f == b) return Fill(ci, cj, f);
    const size_t row_bytes = static_cast<size_t>(cellw) * 4;
    const uint8_t* fg = Drawable(f) ? sheet.Texels(0, g) : nullptr;
    const uint8_t* bg = Drawable(b) ? sheet.Texels(1, g) : nullptr;
    const Rgba fc = PalletColour(f), bc = PalletColour(b);
#if defined(__SSE2__)
    const __m128i f2 = ColourLanes(fc), b2 = ColourLanes(bc);
#endif
    bool holed = false;
    for (int y = 0; y < cellh; ++y) {
      uint8_t* out = canvas.Pixel(ci * cellw, cj * cellh + y);
      const uint8_t* fr = fg ? fg + y * row_bytes : unlit.data();
      const uint8_t* br = bg ? bg + y * row_bytes : unlit.data();
      int x = 0;
#if defined(__SSE2__)
      for (; x + 2 <= cellw; x += 2) holed |= PaintTwo(out + x * 4, fr + x * 4, br + x * 4, f2, b2);
#endif
      for (; x < cellw; ++x) holed |= PaintPixel(out + x * 4, fr + x * 4, br + x * 4, fc, bc);
    }
    return holed;
  }

  // Both colours equal: the cell's rectangle in that colour, or nothing.
  bool Fill(int ci, int cj, int n) const {
    const Rgba colour = Drawable(n) ? PalletColour(n) : Rgba{{0, 0, 0, 0}};
    for (int y = 0; y < cellh; ++y) {
      uint8_t* out = canvas.Pixel(ci * cellw, cj * cellh + y);
      for (int x = 0; x < cellw; ++x) std::memcpy(out + x * 4, colour.c, 4);
    }
    return !Drawable(n);
  }
};

// Repaints the canvas cells whose view cell differs from what the canvas shows (every cell when
// `all`), view cells from (i0, j0) on.
void PaintChanges(KeptCanvas& kept, const CellView& view, int i0, int j0, bool all,
                  const Painter& painter) {
  CellView& shown = kept.shown;
  CellCanvas& canvas = *kept.canvas;
  const int cw = kept.cellw, ch = kept.cellh;
  if (all) canvas.MarkDirty(0, canvas.Height());
  for (int cj = 0; cj < shown.h; ++cj) {
    for (int ci = 0; ci < shown.w; ++ci) {
      const uint8_t g = view.At(0, i0 + ci, j0 + cj), f = view.At(1, i0 + ci, j0 + cj),
                    b = view.At(2, i0 + ci, j0 + cj);
      if (!all && shown.At(0, ci, cj) == g && shown.At(1, ci, cj) == f &&
          shown.At(2, ci, cj) == b) {
        continue;
      }
      shown.At(0, ci, cj) = g, shown.At(1, ci, cj) = f, shown.At(2, ci, cj) = b;
      const uint8_t holed = painter.Paint(ci, cj, g, f, b);
      uint8_t& was = kept.holed[static_cast<size_t>(cj) * shown.w + ci];
      kept.holes += holed - was;
      was = holed;
      if (!all) canvas.MarkDirtyRect(ci * cw, cj * ch, (ci + 1) * cw, (cj + 1) * ch);
    }
  }
}

}  // namespace

bool DrawViewOnCanvas(const void* owner, const CellView& view, int px, int py,
                      int transparentcolor) {
  const int scale = display.scale, cellw = display.cellw, cellh = display.cellh;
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
  const bool all = !kept->painted || kept->transparentcolor != transparentcolor ||
                   kept->generation != store.sheet.Generation() ||
                   std::memcmp(kept->pallet, palletdata, sizeof kept->pallet) != 0;
  kept->painted = true;
  kept->transparentcolor = transparentcolor;
  kept->generation = store.sheet.Generation();
  std::memcpy(kept->pallet, palletdata, sizeof kept->pallet);

  const Painter painter{
      *kept->canvas, store.sheet,      cellw,
      cellh,         transparentcolor, std::vector<uint8_t>(static_cast<size_t>(cellw) * 4, 0)};
  PaintChanges(*kept, view, i0, j0, all, painter);
  kept->canvas->Draw(static_cast<float>(px + i0 * cellw * scale),
                     static_cast<float>(py + j0 * cellh * scale), kept->holes == 0);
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
