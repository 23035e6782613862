#pragma once
// Colour ramps for the palettes of the section views. Colours are 32-bit
// colour values with red in the lowest byte, then green, then blue; a
// negative value (high byte 0x80) names a system colour by its low byte.

#include <cstdint>

#include "engine/base/arrays.h"

namespace halvex {

// The red, green and blue of Color; a system colour is resolved to the
// standard desktop default of its slot (there is no theme to ask here).
std::int32_t ColorToRGB(std::int32_t color);

// Colors gets N + 1 entries spread from the first key colour to the last,
// each pair of neighbouring keys blended linearly over its share of the
// ramp with channels rounded half to even. With N <= K - 1 the first N + 1
// key colours are copied unchanged. A negative N + 1 gives an empty ramp.
void BuildColorRamp(int n, const arofintM& keyColors, arofintM& colors);

}  // namespace halvex
