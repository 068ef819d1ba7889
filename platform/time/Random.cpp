#include "platform/time/Random.h"

#include <cstdint>

namespace {

constexpr int32_t kStartState = 4660;
constexpr int32_t kModulus = 2147483647;  // 2^31 - 1

int32_t random_state = kStartState;

// One step of state * 48271 mod (2^31 - 1), by Schrage's method so nothing overflows 32 bits.
int32_t NextState() {
  random_state = (random_state % 44488) * 48271 - (random_state / 44488) * 3399;
  if (random_state < 0) random_state += kModulus;
  return random_state;
}

}  // namespace

double RandomUnit() {
  double high = NextState() & 0x1FFFFFFC;
  double low = NextState() & 0x1FFFFFF8;
  return (high + low / 134217728.0) / 536870912.0;
}

int RandomInt(int lo, int hi) {
  // The span is taken in 64 bits so extreme bounds do not overflow.
  int64_t span = int64_t(hi) - lo;
  if (span > 0) return int(lo + int64_t(RandomUnit() * double(span + 1)));
  return int(hi + int64_t(RandomUnit() * double(1 - span)));
}

void SeedRandom(int seed) {
  random_state = seed & 0x7FFFFFFF;
  if (random_state == 0 || random_state == kModulus) random_state = kStartState;
}
