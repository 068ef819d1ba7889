// Clock: the millisecond clock and sleep that pace frames and the main loop.
#pragma once

#include <cstdint>

// Blocks the thread for `ms` milliseconds; 0 only yields, a negative value does nothing.
void SleepMillis(int ms);
// Milliseconds from a monotonic clock with 1 ms resolution. The value wraps after 2^32 ms, so
// compare times by their (unsigned or int) difference.
uint32_t MilliSecs();
