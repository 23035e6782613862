#include "app/project/synthetic_survey.h"

#include <cmath>

#include "engine/base/no_value.h"

namespace halvex {

namespace {

constexpr double kDefaultFactor = 1.1;
// Columns whose widths differ by less than this count as evenly spaced.
constexpr double kSpacingTolerance = 0.01;

bool EvenlySpaced(const arofdoubleM& nodes) {
  if (nodes.size() < 3) return true;
  const double step = (nodes.back() - nodes.front()) / static_cast<double>(nodes.size() - 1);
  for (int i = 0; i < nodes.Length(); ++i) {
    if (std::fabs(nodes[i] - (nodes.front() + i * step)) > kSpacingTolerance) return false;
  }
  return true;
}

}  // namespace

tdata SyntheticStations(double first, double last, int count, double sensorHeight) {
  tdata stations;
  for (int i = 0; i < count; ++i) {
    tstation s;
    s.X = count > 1 ? first + i * (last - first) / (count - 1) : first;
    s.Observed = NoValue;
    s.Calculated = NoValue;
    s.Depth = -sensorHeight;
    s.Elev = -sensorHeight;
    s.Weight = 1.0;
    stations.push_back(s);
  }
  return stations;
}

MeshRebuildPresets PresetsFromMesh(const arofdoubleM& xNodes, const arofdoubleM& zNodes) {
  MeshRebuildPresets presets;
  presets.Stations = xNodes;
  presets.NodeCount = xNodes.Length();
  presets.LayerCount = zNodes.empty() ? 0 : zNodes.Length() - 1;
  presets.Uniform = EvenlySpaced(xNodes);
  if (zNodes.size() < 2) return presets;
  const double first = std::fabs(zNodes[0] - zNodes[1]);
  presets.FirstThickness = first;
  // A mesh of one row has no second layer to grow into, and a top layer
  // without height gives no ratio.
  if (zNodes.size() >= 3 && first > 0.0) {
    const double factor = std::fabs(zNodes[2] - zNodes[1]) / first;
    if (std::isfinite(factor) && factor > 0.0) presets.Factor = factor;
  }
  if (!(presets.Factor > 0.0)) presets.Factor = kDefaultFactor;
  return presets;
}

}  // namespace halvex
