// Scanlines: a flicker effect that darkens random pixel rows of the window, plus regular bands
// for a few frames after the phase is reset. Nothing in the game calls it.
#pragma once

#include <cstdint>

// The phase of the regular bands; 0 at program start, which makes the next call pick a phase.
extern int32_t scanphase;

// Darkens this frame's rows of the back buffer. Uses RandomInt (platform/time/Random.h) in a fixed
// order: 0..9500 (and 1..78 when the phase is reset), 1..2, then per row 0..227, and only when
// that is not 0, 0..2, and only when that is 0, 24..25. Returns 0.
int DrawScanlines();
