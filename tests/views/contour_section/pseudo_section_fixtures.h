#pragma once
// Node grids for the tests of the contour section.

#include <cmath>
#include <functional>

#include "views/contour_section/pseudo_section_data.h"

namespace halvex::test {

// Writes an nx x nz grid with x = 10 ix, z = 5 iz, flat ground and the
// values Value(ix, iz), as the owner does before PrepareMesh.
inline void WriteGrid(PseudoSectionData& s, int nx, int nz,
                      const std::function<double(int, int)>& value) {
  s.FXNodes = arofdoubleM(static_cast<std::size_t>(nx));
  s.FZNodes = arofdoubleM(static_cast<std::size_t>(nz));
  s.FGridValues = ararofdoubleM(static_cast<std::size_t>(nx));
  for (int ix = 0; ix < nx; ++ix) {
    s.FXNodes[ix] = 10.0 * ix;
    s.FGridValues[ix] = arofdoubleM(static_cast<std::size_t>(nz));
    for (int iz = 0; iz < nz; ++iz) s.FGridValues[ix][iz] = value(ix, iz);
  }
  for (int iz = 0; iz < nz; ++iz) s.FZNodes[iz] = 5.0 * iz;
  s.FReliefShift = arofdoubleM{};
  s.FGridMode = true;
  s.FVertexCount = 1;
}

// A smooth anomaly: two bumps of opposite sign over a gentle trend, so the
// levels give open lines from border to border and closed ones around the
// bumps.
inline double TwoBumps(double x, double z) {
  const auto bump = [](double dx, double dz, double r) { return std::exp(-(dx * dx + dz * dz) / (r * r)); };
  return 40.0 * bump(x - 0.3, z - 0.35, 0.15) - 25.0 * bump(x - 0.72, z - 0.55, 0.18) + 8.0 * x;
}

}  // namespace halvex::test
