// OpenCells: which cells of a grid a flood fill may still take, a row span at a time.
//
// A cell is open when its plane bytes equal the seed's values and it has not been visited; only
// the planes named in the match mask (1 glyph, 2 foreground, 4 background) are compared.
// Matching is read from the grid's planes as they are at the moment of asking, so a fill that
// paints into the same grid with values that no longer match needs no record of its own: the
// painted cells close themselves. Any other fill keeps a visited bitmap, one bit per cell.
//
// Rows are scanned sixteen cells per step (SSE2 where available, a plain loop otherwise); a step
// only reads cells inside the row range it was asked about, so no read passes the row's end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class OpenCells {
 public:
  // planes: the grid's three planes of w * h bytes each, one after the other.
  OpenCells(const uint8_t* planes, int64_t w, int64_t h, const uint8_t seed[3], bool trackVisits,
            int match = 7)
      : glyphs_(planes),
        plane_(static_cast<size_t>(w * h)),
        w_(w),
        seed_{seed[0], seed[1], seed[2]},
        compares_{(match & 1) != 0, (match & 2) != 0, (match & 4) != 0} {
    if (trackVisits) {
      // One bit per cell in cell order, plus the word after the last cell's for Visited16.
      visited_.assign(plane_ / 64 + 2, 0);
    }
  }

  bool Open(int64_t x, int64_t y) const {
    const size_t at = Cell(x, y);
    for (int k = 0; k < 3; ++k)
      if (compares_[k] && glyphs_[at + k * plane_] != seed_[k]) return false;
    return !Visited(x, y);
  }

  // The first cell in [from, to) of row y that is not open, or to.
  int64_t SpanEnd(int64_t y, int64_t from, int64_t to) const {
    for (; from + 16 <= to; from += 16) {
      const uint32_t open = Open16(from, y);
      if (open != 0xFFFF) return from + std::countr_zero(~open);
    }
    while (from < to && Open(from, y)) ++from;
    return from;
  }

  // The smallest b <= from, b >= 0, with every cell of [b, from) of row y open.
  int64_t SpanBegin(int64_t y, int64_t from) const {
    for (; from >= 16; from -= 16) {
      const uint32_t closed = ~Open16(from - 16, y) & 0xFFFF;
      if (closed) return from - 16 + (32 - std::countl_zero(closed));
    }
    while (from > 0 && Open(from - 1, y)) --from;
    return from;
  }

  // The first open cell in [from, to) of row y, or to.
  int64_t NextOpen(int64_t y, int64_t from, int64_t to) const {
    for (; from + 16 <= to; from += 16) {
      const uint32_t open = Open16(from, y);
      if (open) return from + std::countr_zero(open);
    }
    while (from < to && !Open(from, y)) ++from;
    return from;
  }

  // Marks cells [x0, x1) of row y visited (nothing to do when the painting closes them).
  void Visit(int64_t y, int64_t x0, int64_t x1) {
    if (visited_.empty() || x0 >= x1) return;
    const size_t first = Cell(x0, y), last = Cell(x1 - 1, y);
    for (size_t word = first >> 6; word <= last >> 6; ++word) {
      const int low = word == first >> 6 ? static_cast<int>(first & 63) : 0;
      const int high = word == last >> 6 ? static_cast<int>(last & 63) : 63;
      visited_[word] |= (~uint64_t{0} >> (63 - high)) & (~uint64_t{0} << low);
    }
  }

 private:
  size_t Cell(int64_t x, int64_t y) const { return static_cast<size_t>(y * w_ + x); }

  bool Visited(int64_t x, int64_t y) const {
    if (visited_.empty()) return false;
    const size_t at = Cell(x, y);
    return visited_[at >> 6] >> (at & 63) & 1;
  }

  // Bit i set when cell x + i of row y is open; cells x .. x + 15 must lie in the row.
  uint32_t Open16(int64_t x, int64_t y) const {
    const uint32_t match = Match16(glyphs_ + Cell(x, y));
    return visited_.empty() ? match : match & ~Visited16(x, y);
  }

  uint32_t Match16(const uint8_t* at) const {
#if defined(__SSE2__)
    __m128i all = _mm_set1_epi8(-1);
    for (int k = 0; k < 3; ++k) {
      if (!compares_[k]) continue;
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k * plane_));
      all = _mm_and_si128(all, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(seed_[k]))));
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(all));
#else
    uint32_t mask = 0xFFFF;
    for (int k = 0; k < 3; ++k)
      if (compares_[k])
        for (int i = 0; i < 16; ++i)
          if (at[i + k * plane_] != seed_[k]) mask &= ~(1u << i);
    return mask;
#endif
  }

  uint32_t Visited16(int64_t x, int64_t y) const {
    const size_t at = Cell(x, y);
    const int shift = static_cast<int>(at & 63);
    uint64_t bits = visited_[at >> 6] >> shift;
    if (shift > 48) bits |= visited_[(at >> 6) + 1] << (64 - shift);
    return static_cast<uint32_t>(bits & 0xFFFF);
  }

  const uint8_t* glyphs_;
  size_t plane_;
  int64_t w_;
  uint8_t seed_[3];
  bool compares_[3];
  std::vector<uint64_t> visited_;  // empty when painting closes the cells itself
};
