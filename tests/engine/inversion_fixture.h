#pragma once
// Small synthetic inversion problems: a dense block in a ten-by-five mesh
// under a flat or a sloping relief, its anomaly computed by the forward
// problem as the observations, and a start model of zeros.

#include <cmath>

#include "engine/forward/field_geometry.h"
#include "engine/inversion/mesh_inversion.h"

namespace halvex::testing {

enum class Relief { Flat, Sloping };

struct Problem {
  int fieldMode = kMagneticMode;
  Relief relief = Relief::Flat;
  TInversionStyle style = TInversionStyle::Smoothness;
  int stationStep = 1;  // every stationStep-th of the twenty stations
};

inline constexpr int kColumns = 10;
inline constexpr int kRows = 5;

inline double ReliefAt(Relief relief, double x) { return relief == Relief::Flat ? 0.0 : 0.1 * x; }

// The block's value: a susceptibility or a density.
inline double BlockValue(int fieldMode) { return fieldMode == kMagneticMode ? 0.05 : 0.3; }

inline ararofdoubleM Cells(double value) {
  return ararofdoubleM(kColumns, arofdoubleM(kRows, value));
}

// Mesh, relief, stations, field direction; model all zero.
inline void SetGeometry(MeshInversion& engine, const Problem& problem) {
  engine.InversionStyle = problem.style;
  engine.FieldMode = problem.fieldMode;
  engine.FieldGeometry = {60.0, 0.0, 0.0, 50000.0};
  engine.ReliefStretch = 1.0;
  engine.XNodes.clear();
  engine.ReliefShift.clear();
  for (int c = 0; c <= kColumns; ++c) {
    engine.XNodes.push_back(100.0 * c);
    engine.ReliefShift.push_back(ReliefAt(problem.relief, 100.0 * c));
  }
  engine.ZNodes = {0.0, 40.0, 90.0, 150.0, 230.0, 330.0};
  engine.StationX.clear();
  engine.StationDepth.clear();
  for (double x = 25.0; x < 1000.0; x += 50.0 * problem.stationStep) {
    engine.StationX.push_back(x);
    engine.StationDepth.push_back(ReliefAt(problem.relief, x) - 1.0);  // a metre above ground
  }
  engine.Model = Cells(0.0);
}

// The observations: the anomaly of a block in columns 4-5, rows 1-2.
inline arofdoubleM BlockAnomaly(MeshInversion& engine) {
  engine.Model = Cells(0.0);
  for (int c = 4; c <= 5; ++c) {
    for (int r = 1; r <= 2; ++r) engine.Model[c][r] = BlockValue(engine.FieldMode);
  }
  arofdoubleM field;
  engine.CalcForward(true, field);
  return field;
}

// Ready to run: inputs set, the forward problem of the zero start model done.
inline void SetUp(MeshInversion& engine, const Problem& problem) {
  SetGeometry(engine, problem);
  engine.ObsData = BlockAnomaly(engine);
  engine.DataWeights = arofdoubleM(engine.ObsData.size(), 1.0);
  engine.Model = Cells(0.0);
  engine.FixedCells = ararofboolM(kColumns, arofboolM(kRows, 0));
  engine.CellLimits = ararofcomplexM(kColumns, arofcomplexM(kRows));
  engine.OtherModel = Cells(0.0);
  engine.RowGroups.clear();
  engine.FlatnessRatio = 1.0;
  engine.FocusThreshold = {0.01, 0.1};
  engine.FilterKind = 0;
  engine.Sharpness = 0.5;
  engine.SmoothingFactor = 1.0;
  engine.LowerBound = {-1.0, -2.0};
  engine.UpperBound = {1.0, 2.0};
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 1;
  engine.UseReference = false;
  arofdoubleM field;
  engine.CalcForward(true, field);
}

}  // namespace halvex::testing
