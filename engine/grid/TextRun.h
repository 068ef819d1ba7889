// TextRun: finding and writing the runs of InsertString's text.
//
// A run is the units from some point up to the next one that ends a run: the code mark "@" when
// colour codes are on, the line break (255) when line breaks are on. Runs are scanned, and plain
// characters narrowed to glyphs and written into the grid's three planes, sixteen units per step
// (SSE2 where available, a plain loop otherwise). No step reads past the units it was given nor
// writes past the cells of the run.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct RunEnds {
  static constexpr char16_t kCodeMark = u'@';
  static constexpr char16_t kLineBreak = 255;

  bool codes, breaks;

  bool Ends(char16_t c) const { return (c == kCodeMark && codes) || (c == kLineBreak && breaks); }

  // The number of units from `from`, at most `limit`, before the first that ends a run.
  [[gnu::always_inline]] size_t Length(const char16_t* from, size_t limit) const {
    if (!codes && !breaks) return limit;
    size_t n = 0;
#if defined(__SSE2__)
    for (; n + 8 <= limit; n += 8) {
      const uint32_t bits = EndBits8(from + n);
      if (bits) return n + std::countr_zero(bits) / 2;
    }
#endif
    while (n < limit && !Ends(from[n])) ++n;
    return n;
  }

#if defined(__SSE2__)
  // Each end compared lane by lane: the unit it stands for, and all ones when it is on or zero
  // when off. Any unit a caller passes may be in the text, so an end that is off is masked out
  // rather than compared with some value taken to be absent.
  struct Lanes {
    __m128i mark, markOn, lineBreak, breakOn;
  };
  Lanes EndLaneSet() const {
    return {_mm_set1_epi16(short{kCodeMark}), _mm_set1_epi16(codes ? short{-1} : short{0}),
            _mm_set1_epi16(short{kLineBreak}), _mm_set1_epi16(breaks ? short{-1} : short{0})};
  }

  // 0xFFFF in each 16-bit lane of units that end a run.
  static __m128i EndLanes(__m128i units, const Lanes& ends) {
    return _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi16(units, ends.mark), ends.markOn),
                        _mm_and_si128(_mm_cmpeq_epi16(units, ends.lineBreak), ends.breakOn));
  }

  // Two bits per unit, set for the units of from[0..8) that end a run.
  uint32_t EndBits8(const char16_t* from) const {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    return static_cast<uint32_t>(_mm_movemask_epi8(EndLanes(units, EndLaneSet())));
  }
#endif
};

// Writes runs of plain characters from a given cell on: glyph n for character code n mod 256,
// the run's foreground and the background. A component of 255 keeps the cell's value unless
// force.
class TextRunWriter {
 public:
  TextRunWriter(RunEnds ends, size_t plane, uint8_t bg, int force)
      : ends_(ends), plane_(plane), bg_(bg), force_(force != 0) {}

  // Writes the characters from `from`, at most `limit`, up to the first that ends a run, into
  // the cells from `cell` (a glyph-plane pointer) on. Returns the number written.
  [[gnu::always_inline]] size_t Write(const char16_t* from, size_t limit, uint8_t* cell,
                                      uint8_t fg) const {
    // Locals, not members: the byte stores below may alias *this, which would make the
    // compiler reload every member on every step.
    const RunEnds ends = ends_;
    const size_t plane = plane_;
    const uint8_t bg = bg_;
    const bool force = force_;
    const bool writesFg = fg != kKeep || force, writesBg = bg != kKeep || force;
    size_t n = 0;
#if defined(__SSE2__)
    const RunEnds::Lanes endSet = ends.EndLaneSet();
    const __m128i fgBytes = _mm_set1_epi8(static_cast<char>(fg));
    const __m128i bgBytes = _mm_set1_epi8(static_cast<char>(bg));
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (; n + 16 <= limit; n += 16) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n + 8));
      const __m128i endLanes =
          _mm_packs_epi16(RunEnds::EndLanes(low, endSet), RunEnds::EndLanes(high, endSet));
      const uint32_t endBits = static_cast<uint32_t>(_mm_movemask_epi8(endLanes));
      const int count = endBits ? std::countr_zero(endBits) : 16;
      if (count == 0) return n;
      // The run's cells among the sixteen; the others are written back as they were.
      const __m128i run = _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(count)));
      BlendStore(cell + n, Glyphs16(low, high), GlyphLanes(low, high, run, force));
      if (writesFg) BlendStore(cell + plane + n, fgBytes, run);
      if (writesBg) BlendStore(cell + 2 * plane + n, bgBytes, run);
      if (count < 16) return n + static_cast<size_t>(count);
    }
#endif
    for (; n < limit && !ends.Ends(from[n]); ++n) {
      const uint8_t glyph = static_cast<uint8_t>(from[n] & 0xFF);
      if (glyph != kKeep || force) cell[n] = glyph;
      if (writesFg) cell[plane + n] = fg;
      if (writesBg) cell[2 * plane + n] = bg;
    }
    return n;
  }

 private:
  static constexpr uint8_t kKeep = 255;

#if defined(__SSE2__)
  // The low bytes of sixteen units.
  static __m128i Glyphs16(__m128i low, __m128i high) {
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    return _mm_packus_epi16(_mm_and_si128(low, lowByte), _mm_and_si128(high, lowByte));
  }

  // The lanes of the run whose glyph is written: all but 255 unless force.
  static __m128i GlyphLanes(__m128i low, __m128i high, __m128i run, bool force) {
    if (force) return run;
    const __m128i keep = _mm_cmpeq_epi8(Glyphs16(low, high), _mm_set1_epi8(-1));
    return _mm_andnot_si128(keep, run);
  }

  // Stores v into the sixteen bytes at `to` where `lanes` is set, the bytes as they were
  // elsewhere. Only called with sixteen cells of the row at `to`, so it stays inside the grid.
  static void BlendStore(uint8_t* to, __m128i v, __m128i lanes) {
    if (_mm_movemask_epi8(lanes) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
      return;
    }
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i blended = _mm_or_si128(_mm_and_si128(lanes, v), _mm_andnot_si128(lanes, old));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), blended);
  }
#endif

  RunEnds ends_;
  size_t plane_;
  uint8_t bg_;
  bool force_;
};
