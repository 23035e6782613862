#pragma once
// A profile of the size and shape of a real survey, whose inversion fits
// its data down to the rounding of the arithmetic: COLUMNS x ROWS cells
// over 3000 m (rows 10 m thick at the top, each 4 % thicker than the one
// above), STATIONS stations evenly along it 1 m above a flat ground, and
// the anomaly of one rectangular body (42 to 58 % along the profile, rows
// 12 to 26 counted from 0 at the top) scaled to a peak of 20 (nT or mGal)
// plus deterministic noise of 0.5. With far more cells than stations the
// searches go to ever smaller lambdas until the solves reach the limit of
// their precision. For the project maker and the near-exact-fit benchmark.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "deterministic_noise.h"
#include "engine/forward/forward.h"
#include "field_of_bodies.h"

namespace halvex {

struct GradedProfile {
  static constexpr double kLength = 3000.0;      // metres of profile
  static constexpr double kTopRow = 10.0;        // metres, the first row
  static constexpr double kRowGrowth = 1.04;     // each row against the one above
  static constexpr double kBodyFrom = 0.42;      // of the profile's length
  static constexpr double kBodyTo = 0.58;
  static constexpr int kBodyTopRow = 12;
  static constexpr int kBodyBottomRow = 26;
  static constexpr double kPeak = 20.0;          // nT or mGal
  static constexpr double kNoise = 0.5;
  static constexpr double kStationDepth = -1.0;  // 1 m above the ground
  static constexpr std::uint64_t kSeed = 20261216ULL;

  arofdoubleM XNodes, ZNodes, StationX, StationDepth;
  arofdoubleM Observed;  // of the field mode asked for

  GradedProfile(int columns, int rows, int stations, int mode, double length = kLength) {
    for (int c = 0; c <= columns; ++c) XNodes.push_back(length * c / columns);
    double depth = 0.0, thickness = kTopRow;
    ZNodes.push_back(depth);
    for (int r = 0; r < rows; ++r) {
      depth += thickness;
      thickness *= kRowGrowth;
      ZNodes.push_back(depth);
    }
    for (int i = 0; i < stations; ++i) {
      StationX.push_back(length * (i + 0.5) / stations);
      StationDepth.push_back(kStationDepth);
    }
    const double top = ZNodes[std::min(kBodyTopRow, rows - 1)];
    const double bottom = ZNodes[std::min(kBodyBottomRow + 1, rows)];
    tbody body;
    body.Value = 1.0;
    body.Vertices = arofcomplexM{{kBodyFrom * length, top}, {kBodyTo * length, top},
                                 {kBodyTo * length, bottom}, {kBodyFrom * length, bottom}};
    Observed = FieldOfBodies(mode, StationX, StationDepth, tbodies{body});
    double peak = 0.0;
    for (const double v : Observed) peak = std::max(peak, std::abs(v));
    DeterministicNoise noise(kSeed);
    for (double& v : Observed) v = v * (kPeak / peak) + noise.Next(kNoise);
  }
};

}  // namespace halvex
