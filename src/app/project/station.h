#pragma once
// One observation station of a profile and the observation set of a field.

#include "engine/base/dyn_array.h"

namespace halvex {

struct tstation {
  double X = 0.0;           // position along the profile, metres
  double Observed = 0.0;    // observed anomaly; NoValue when there is none
  double Calculated = 0.0;  // anomaly of the current model
  double Depth = 0.0;       // on the model's depth axis, positive down
  double Elev = 0.0;        // height value as read from the project file
  double Weight = 1.0;      // data weight, labels the chart points
};

// Stations in file order; never sorted, so a saved file keeps its order.
using tdata = DynArray<tstation>;

}  // namespace halvex
