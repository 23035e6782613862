#pragma once
// The pieces of a synthetic survey and of a mesh rebuild that need no
// window: the stations of a profile without observations, and the values
// with which the mesh constructor starts from the mesh a project has.

#include "app/project/station.h"
#include "engine/base/arrays.h"

namespace halvex {

// Count stations evenly spaced from First to Last, both included, with no
// observed or calculated value, at SensorHeight above the ground (depth
// and elevation -SensorHeight) and weight 1.
tdata SyntheticStations(double first, double last, int count, double sensorHeight);

// The profile a synthetic survey starts from, before the mesh constructor.
inline constexpr double kSurveyStart = 0.0;
inline constexpr double kSurveyEnd = 1000.0;
inline constexpr int kSurveyNodeCount = 100;

// The mesh constructor's start for rebuilding the mesh of XNodes and
// ZNodes: the columns as they are, the rows' count, the top layer's
// thickness and the growth from the first to the second layer.
struct MeshRebuildPresets {
  arofdoubleM Stations;
  int NodeCount = 0;
  int LayerCount = 0;
  // Zero when the top layer has no height; the dialog then keeps its own.
  double FirstThickness = 0.0;
  // 1.1 when the mesh has one row or a top layer without height.
  double Factor = 1.1;
  // The columns are evenly spaced, so the uniform mode rebuilds them.
  bool Uniform = false;
};
MeshRebuildPresets PresetsFromMesh(const arofdoubleM& xNodes, const arofdoubleM& zNodes);

}  // namespace halvex
