#pragma once
// Seeded random numbers shared by the engine (headless runs seed it for repeatable frames).
#include <cstdint>

namespace fl::random {
void seed(uint64_t seed);
/// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int range(int minInclusive, int maxExclusive);
/// A float in [minInclusive, maxInclusive].
float range(float minInclusive, float maxInclusive);
/// A float in [0, 1].
float value();
}  // namespace fl::random
