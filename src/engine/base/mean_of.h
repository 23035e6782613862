#pragma once

#include "engine/base/arrays.h"

namespace halvex {

// The arithmetic mean; 0 for an empty array.
inline double MeanOf(const arofdoubleM& values) {
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

}  // namespace halvex
