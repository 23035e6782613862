#pragma once
// A smoothness link between two neighbouring inversion parameters, and the
// links of every parameter.

#include <cstdint>

#include "engine/base/dyn_array.h"

namespace halvex {

struct TFlatLink {
  std::int32_t P = 0;  // the parameter that owns the link (active index)
  std::int32_t Q = 0;  // its neighbour (active index)
  double W = 0.0;      // the link weight
  friend bool operator==(const TFlatLink&, const TFlatLink&) = default;
};

using TFlatLinkList = DynArray<TFlatLink>;
// One list per parameter; entry p holds the links whose P is p.
using TFlatLinks = DynArray<TFlatLinkList>;

}  // namespace halvex
