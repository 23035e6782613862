#include "app/project/sensor_heights.h"

#include <algorithm>
#include <cmath>

namespace halvex {

bool StandAtSensorHeight(const tdata& set, double height) {
  if (set.empty()) return false;
  // A height read back from a file went through 15 significant digits.
  const double tolerance = 1e-12 * std::max(1.0, std::fabs(height));
  return std::all_of(set.begin(), set.end(), [&](const tstation& s) {
    return std::fabs(s.Depth + height) <= tolerance && std::fabs(s.Elev + height) <= tolerance;
  });
}

void PutAtSensorHeight(tdata& set, double height) {
  for (tstation& s : set) s.Depth = s.Elev = -height;
}

}  // namespace halvex
