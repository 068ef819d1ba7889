// Random: the pseudo-random numbers of the scan-line effect. One generator for the process
// (Park and Miller's minimal standard with multiplier 48271), starting from state 4660, so the
// sequence is the same on every run unless SeedRandom is called.
#pragma once

// A double in [0, 1) built from two generator steps.
double RandomUnit();
// A whole number between `lo` and `hi`, both included, in either order.
int RandomInt(int lo, int hi);
// Restarts the sequence; seeds whose low 31 bits are 0 or all ones start from 4660.
void SeedRandom(int seed);
