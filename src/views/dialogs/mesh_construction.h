#pragma once
// The node lists of a new model mesh: layers whose thickness grows by a
// constant factor downwards, and columns either evenly spaced or following
// the observation stations with evenly split intermediate nodes. Pure
// functions, shared by the mesh constructor dialog and by whatever builds a
// default mesh without one.

#include "engine/base/arrays.h"

namespace halvex {

// Accepted ranges of the mesh constructor's fields.
inline constexpr double kMinFirstThickness = 1e-6;
inline constexpr double kMaxFirstThickness = 10000.0;
inline constexpr double kMinThicknessFactor = 0.5;
inline constexpr double kMaxThicknessFactor = 10.0;
inline constexpr int kMinLayerCount = 3;
inline constexpr int kMaxLayerCount = 100;
inline constexpr int kMinNodeCount = 3;
inline constexpr int kMaxNodeCount = 5000;
inline constexpr int kMaxIntermediateNodes = 10;

// Depth of the bottom of the last layer: h1 * (1 + f + ... + f^(L-1)),
// accumulated layer by layer exactly as the z nodes are.
double MeshTotalDepth(double firstThickness, double factor, int layerCount);

// LayerCount + 1 row boundaries from 0 down to MeshTotalDepth.
arofdoubleM BuildZNodes(double firstThickness, double factor, int layerCount);

// Count nodes evenly spaced from First to Last, both included.
arofdoubleM UniformXNodes(double first, double last, int count);

// Every station is a node, and Intermediate further nodes split each gap
// between neighbouring stations evenly.
arofdoubleM StationXNodes(const arofdoubleM& stations, int intermediate);

// StationXNodes within the bound of the node count: when the stations and
// their intermediate nodes would make more than kMaxNodeCount nodes, the
// profile gets kMaxNodeCount evenly spaced nodes over the same length
// instead, so a survey of very many stations never builds a mesh larger
// than the program can compute with.
arofdoubleM BoundedStationXNodes(const arofdoubleM& stations, int intermediate);

// Number of nodes StationXNodes gives for StationCount stations.
int StationNodeCount(int stationCount, int intermediate);

// The values with which the program opens the mesh constructor for a
// profile whose stations are Stations (ascending): the mesh is one third of
// the profile length deep and its 16 layers grow by 10 % each, the top
// layer taking the share that puts the bottom at 70 % of that depth.
struct MeshPresets {
  double MaxDepth = 0.0;
  int LayerCount = 16;
  int MaxLayers = 32;
  double FirstThickness = 0.0;
  double Factor = 1.1;
};
MeshPresets DefaultMeshPresets(const arofdoubleM& stations);

// A first thickness or factor as the dialog shows it and reads it back:
// rounded to the displayed digits, or unchanged when the shown text falls
// outside the field's range.
double FirstThicknessAsShown(double firstThickness);
double FactorAsShown(double factor);

}  // namespace halvex
