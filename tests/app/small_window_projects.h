#pragma once
// Small projects and read-outs that several window tests share.

#include <algorithm>
#include <utility>

#include "app/project/project.h"
#include "engine/base/no_value.h"

namespace halvex::test {

// Both fields on a 2 x 2 mesh over a profile of 0..200 m, with a
// configuration block and a model of each mode.
inline constexpr char kBothFieldsProject[] =
    "start_d_mag\n0 10 0\n100 12 0\n200 11 0\nend_d_mag\n"
    "start_d_grav\n0 0.1 0\n200 0.2 0\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n"
    "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
    "0 0\n0 0\n";

// Both fields over four stations inside the cells of a 2 x 2 model, so
// that every station is fitted; cell (0, 1) is fixed.
inline constexpr char kRunProject[] =
    "start_d_mag\n25 10 -2\n75 12 -2\n125 11 -2\n175 9 -2\nend_d_mag\n"
    "start_d_grav\n25 0.1 -0.5\n75 0.2 -0.5\n125 0.15 -0.5\n175 0.1 -0.5\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 -1 9\n0 0 0 0\n"
    "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
    "0 1\n0 0\n";
// Another project to open in place of the one open: magnetic only.
inline constexpr char kOtherProject[] = "start_d_mag\n0 1 0\n300 2 0\nend_d_mag\nstart_config\n90 0 0 50000\nend_config\n";

// The least and largest observed or calculated value of a field mode: what
// its chart must show.
inline std::pair<double, double> ModeValueRange(const Project& project, int mode) {
  double lo = 1e300, hi = -1e300;
  for (const tstation& s : project.ModeData(mode)) {
    for (const double v : {s.Observed, s.Calculated}) {
      if (IsNoValue(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  return {lo, hi};
}

}  // namespace halvex::test
