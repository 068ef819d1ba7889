// CellRuns: cutting cell bytes into the runs of the run-length cell-map format.
//
// A run takes the following bytes while they equal its value and it holds fewer than 256; it is
// stored as (count, value), count + 1 copies. ForEachRun hands the runs, in order, to a sink:
//   sink.Run(count, value)       one run;
//   sink.Singles(values, n)      n runs of one byte each, of values[0..n), n < 16; sixteen
//                                bytes may be read at values.
// The places where a byte differs from the one before are found sixteen at a time (SSE2 where
// available, a plain loop otherwise); the stretches of equal bytes between them are then cut
// into runs of at most 256. Sixteen changes in a row, as in text, pass fifteen runs of one byte
// at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cellruns {

constexpr size_t kMaxRun = 256;  // one count byte: 0..255 stands for 1..256 copies

// The runs of the stretch [start, end) of equal bytes: whole runs of 256 first.
template <typename Sink>
[[gnu::always_inline]] inline void Stretch(const uint8_t* bytes, size_t start, size_t end,
                                           Sink& sink) {
  for (; end - start > kMaxRun; start += kMaxRun) sink.Run(kMaxRun - 1, bytes[start]);
  sink.Run(static_cast<int>(end - start - 1), bytes[start]);
}

template <typename Sink>
void ForEachRun(const uint8_t* bytes, size_t size, Sink& sink) {
  if (size == 0) return;
  size_t start = 0, at = 1;  // the current stretch of equal bytes begins at start
#if defined(__SSE2__)
  for (; at + 16 <= size; at += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at - 1));
    uint32_t changes =
        ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before))) & 0xFFFF;
    if (changes == 0xFFFF) {
      // Bytes at .. at + 14 each differ from both neighbours: fifteen runs of one. The byte at
      // at + 15 starts a stretch whose end the next step finds.
      Stretch(bytes, start, at, sink);
      sink.Singles(bytes + at, 15);
      start = at + 15;
      continue;
    }
    for (; changes; changes &= changes - 1) {
      const size_t change = at + static_cast<size_t>(std::countr_zero(changes));
      Stretch(bytes, start, change, sink);
      start = change;
    }
  }
#endif
  for (; at < size; ++at)
    if (bytes[at] != bytes[at - 1]) Stretch(bytes, start, at, sink), start = at;
  Stretch(bytes, start, size, sink);
}

}  // namespace cellruns
