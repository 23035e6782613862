#pragma once
// Row groups of the inversion mesh: per model layer, the number of columns
// merged into one parameter (A) and the id of the group of layers (B).

#include <cstdint>

#include "engine/dyn_array.h"

namespace halvex {

struct TIntPair {
  std::int32_t A;
  std::int32_t B;
};

using Points = DynArray<TIntPair>;

}  // namespace halvex
