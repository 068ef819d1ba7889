// CellPainter: one pixel row of a cell as drawing its layers one by one leaves it, written the way
// a cell canvas holds pixels (blue, green, red, alpha bytes).
//
// Glyph texels come as GlyphSheet keeps them (blue, green, red bytes, alpha 255 where lit and 0
// elsewhere). A pixel shows the foreground texel tinted by the foreground colour where that is
// lit, else the background texel tinted by the background colour where that is lit, else the
// hole value (alpha 0: the window keeps what it had). A layer that is not drawn comes as a row of
// unlit texels. Tinting rounds as GL's modulation does: (texel * colour + 127) / 255.
//
// PaintCellRow is the fast way (four pixels per step with SSE2; a white glyph needs no tinting,
// as modulating 255 by a colour gives the colour); PaintCellRowPlain is the rule pixel by pixel.
// Both write exactly the same bytes.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A colour in the canvas's byte order, as one little-endian word.
inline uint32_t CanvasPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  return static_cast<uint32_t>(blue) | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(alpha) << 24;
}

struct CellRowColours {
  uint32_t fg = 0, bg = 0;  // the layers' colours, alpha 255
  uint32_t hole = 0;        // what pixels lit in neither layer hold (alpha 0)
  bool fg_white = false;    // every lit texel of the foreground glyph is white
  bool bg_white = false;
};

inline uint8_t ModulateByte(int texel, int colour) {
  return static_cast<uint8_t>((texel * colour + 127) / 255);
}

inline void PaintCellRowPlain(uint8_t* out, const uint8_t* fg, const uint8_t* bg, int width,
                              const CellRowColours& colours) {
  for (int x = 0; x < width; ++x, out += 4, fg += 4, bg += 4) {
    const uint8_t* texel = fg[3] ? fg : bg[3] ? bg : nullptr;
    uint32_t pixel = colours.hole;
    if (texel) {
      const uint32_t colour = fg[3] ? colours.fg : colours.bg;
      pixel = 0xFF000000u;
      for (int k = 0; k < 3; ++k)
        pixel |= static_cast<uint32_t>(ModulateByte(texel[k], (colour >> (8 * k)) & 0xFF))
                 << (8 * k);
    }
    std::memcpy(out, &pixel, 4);
  }
}

#if defined(__SSE2__)
namespace cell_painter {

// Four texels tinted by `lanes` (the colour's three bytes in 16-bit lanes, twice), alpha 255.
// v / 255 == (v + 1 + (v >> 8)) >> 8 for every v up to 255 * 255 + 127.
inline __m128i Tint(__m128i texels, __m128i lanes) {
  const __m128i zero = _mm_setzero_si128();
  auto half = [&](__m128i t) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, lanes), _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)),
                          8);
  };
  const __m128i packed = _mm_packus_epi16(half(_mm_unpacklo_epi8(texels, zero)),
                                          half(_mm_unpackhi_epi8(texels, zero)));
  return _mm_or_si128(packed, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

inline __m128i Lanes(uint32_t colour) {
  const short b = colour & 0xFF, g = (colour >> 8) & 0xFF, r = (colour >> 16) & 0xFF;
  return _mm_set_epi16(0, r, g, b, 0, r, g, b);
}

// Four pixels from four texels of each layer.
template <bool kFgWhite, bool kBgWhite>
inline __m128i Four(__m128i ft, __m128i bt, __m128i f, __m128i b, __m128i fl, __m128i bl,
                    __m128i hole) {
  const __m128i fm = _mm_srai_epi32(ft, 31), bm = _mm_srai_epi32(bt, 31);
  const __m128i fv = kFgWhite ? f : Tint(ft, fl);
  const __m128i bv = kBgWhite ? b : Tint(bt, bl);
  const __m128i under = _mm_or_si128(_mm_and_si128(bm, bv), _mm_andnot_si128(bm, hole));
  return _mm_or_si128(_mm_and_si128(fm, fv), _mm_andnot_si128(fm, under));
}

template <bool kFgWhite, bool kBgWhite>
inline void Row(uint8_t* out, const uint8_t* fg, const uint8_t* bg, int width,
                const CellRowColours& c) {
  const __m128i f = _mm_set1_epi32(static_cast<int>(c.fg)),
                b = _mm_set1_epi32(static_cast<int>(c.bg));
  const __m128i hole = _mm_set1_epi32(static_cast<int>(c.hole));
  const __m128i fl = kFgWhite ? f : Lanes(c.fg), bl = kBgWhite ? b : Lanes(c.bg);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i ft = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fg + 4 * x));
    const __m128i bt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bg + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                     Four<kFgWhite, kBgWhite>(ft, bt, f, b, fl, bl, hole));
  }
  if (x + 2 <= width) {
    const __m128i ft = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fg + 4 * x));
    const __m128i bt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bg + 4 * x));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x),
                     Four<kFgWhite, kBgWhite>(ft, bt, f, b, fl, bl, hole));
    x += 2;
  }
  if (x < width) PaintCellRowPlain(out + 4 * x, fg + 4 * x, bg + 4 * x, width - x, c);
}

}  // namespace cell_painter
#endif

inline void PaintCellRow(uint8_t* out, const uint8_t* fg, const uint8_t* bg, int width,
                         const CellRowColours& colours) {
#if defined(__SSE2__)
  using namespace cell_painter;
  if (colours.fg_white) {
    colours.bg_white ? Row<true, true>(out, fg, bg, width, colours)
                     : Row<true, false>(out, fg, bg, width, colours);
  } else {
    colours.bg_white ? Row<false, true>(out, fg, bg, width, colours)
                     : Row<false, false>(out, fg, bg, width, colours);
  }
#else
  PaintCellRowPlain(out, fg, bg, width, colours);
#endif
}
