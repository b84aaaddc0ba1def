/*
 * Draws numbers from one shared 64-bit Mersenne Twister with a fixed starting seed, so the same
 * calls in the same order repeat.
 */
#include "engine/time/random.h"

#include <random>

namespace fl::random {
namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e(12345);
  return e;
}
}  // namespace

void seed(uint64_t s) {
  engine().seed(s);
}

int range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(engine());
}

float range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Keeps 53 bits and scales by 1 / (2^53 - 1), so u can reach exactly 1.
  double u = static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

float value() {
  return range(0.0f, 1.0f);
}

}  // namespace fl::random
