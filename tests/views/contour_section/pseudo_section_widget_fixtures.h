#pragma once
// A contour section holding the node grid of a model like the example
// project's: a profile 0..2000 m under gently varying relief, with the
// smoothed image of a block at 600..800 m and a dipping slab at 1200..1500 m,
// as an inversion would leave them.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "views/contour_section/pseudo_section_2d.h"

namespace halvex::test {

inline double DemoRelief(double x) {
  return 150.0 + 8.0 * std::sin(2.0 * std::numbers::pi * x / 1500.0) +
         3.0 * std::cos(2.0 * std::numbers::pi * x / 530.0);
}

// Susceptibility (in 0.001 SI) at (x, depth below the highest ground).
inline double DemoModelValue(double x, double z) {
  const auto soft = [](double d, double width) { return 1.0 / (1.0 + std::exp(d / width)); };
  const double block = soft(std::max({600.0 - x, x - 800.0, 60.0 - z, z - 160.0}), 30.0);
  const double top = 90.0 + (x - 1200.0) * 40.0 / 300.0;
  const double slab = soft(std::max({1200.0 - x, x - 1500.0, top - z, z - (top + 140.0)}), 35.0);
  return 20.0 * block + 10.0 * slab - 1.5 + 0.001 * x;
}

// Writes an nx x nz node grid (nx columns over 0..2000 m, nz rows
// thickening with depth) as the main window does, and prepares the view.
inline void InstallDemoGrid(TPseudoSection2d& view, int nx = 41, int nz = 16) {
  view.FXNodes = arofdoubleM(static_cast<std::size_t>(nx));
  view.FReliefShift = arofdoubleM(static_cast<std::size_t>(nx));
  view.FZNodes = arofdoubleM(static_cast<std::size_t>(nz));
  double highest = -1e300;
  for (int ix = 0; ix < nx; ++ix) highest = std::max(highest, DemoRelief(2000.0 * ix / (nx - 1)));
  double z = 0.0, thickness = 12.0;
  for (int iz = 0; iz < nz; ++iz) {
    view.FZNodes[iz] = z;
    z += thickness;
    thickness *= 1.09;
  }
  view.FGridValues = ararofdoubleM(static_cast<std::size_t>(nx));
  for (int ix = 0; ix < nx; ++ix) {
    const double x = 2000.0 * ix / (nx - 1);
    view.FXNodes[ix] = x;
    view.FReliefShift[ix] = highest - DemoRelief(x);
    view.FGridValues[ix] = arofdoubleM(static_cast<std::size_t>(nz));
    for (int iz = 0; iz < nz; ++iz) {
      view.FGridValues[ix][iz] = DemoModelValue(x, view.FReliefShift[ix] + view.FZNodes[iz]);
    }
  }
  view.FReliefStretch = 1.0;
  view.FUnitLabel = "<font name=Symbol>c</font>, 0.001 SI";
  view.FGridMode = true;
  view.FVertexCount = 1;
  view.PrepareMesh(true);
  view.ComputeLevels();
  view.Redraw();
}

}  // namespace halvex::test
