#pragma once
// A pair of 32-bit integers and a list of them. The engine uses them for the
// row groups of a model (A = column merge width, B = group id, one pair per
// row) and for the cells of an inversion parameter (A = column, B = row).

#include <cstdint>

#include "engine/base/dyn_array.h"

namespace halvex {

struct TIntPair {
  std::int32_t A = 0;
  std::int32_t B = 0;
  friend bool operator==(const TIntPair&, const TIntPair&) = default;
};

using Points = DynArray<TIntPair>;

}  // namespace halvex
