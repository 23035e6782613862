/*
 * Finds how far an upper edge at depth Top must drop to stay below the ground. It checks each node
 * within the edge's x range and the interpolated ground at both ends. For example, ground at depth
 * 8 under Top 5 gives a shift of 3.
 */
#include "engine/forward/ground_shift.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/numerics/interpolation.h"

namespace halvex {

double GroundDepthShift(bool HasRelief, const arofdoubleM& XNodes, const arofdoubleM& ReliefShift,
                        double X1, double X2, double Top) {
  if (!HasRelief) return Top < 0.0 ? -Top : 0.0;
  if (ReliefShift.Length() < XNodes.Length()) throw IndexError(XNodes.Length() - 1, ReliefShift.Length());
  const double left = std::min(X1, X2);
  const double right = std::max(X1, X2);
  double shift = 0.0;
  for (int i = 0; i < XNodes.Length(); ++i) {
    if (XNodes[i] < left || XNodes[i] > right) continue;
    if (ReliefShift[i] > Top) shift = std::max(shift, ReliefShift[i] - Top);
  }
  // With no nodes there is nothing to interpolate, so the shift found so far is returned.
  if (XNodes.empty()) return shift;
  for (const double x : {X1, X2}) {
    const double ground = InterpValue(XNodes, ReliefShift, x);
    if (ground > Top) shift = std::max(shift, ground - Top);
  }
  return shift;
}

}  // namespace halvex
