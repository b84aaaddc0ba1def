#pragma once
// Turns a recipe's sound into 16-bit mono samples at 22050 Hz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/synth/recipe.h"

namespace synth {

/// Samples a sound's file holds: round(length * 22050).
size_t sampleCount(const Sound& sound);

/// Renders every voice of `sound`, mixed and scaled by its gain. The result has exactly
/// sampleCount(sound) samples. What sounds past the end is cut, or for a looping sound added
/// to the start so that the loop joins without a click. The mix is scaled down only when it
/// would clip. Noise is seeded from the sound's name: the same recipe gives the same file.
std::vector<int16_t> render(const Sound& sound);

}  // namespace synth
