/*
 * Computes mesh node lists and constructor presets as pure functions. Z nodes accumulate layer
 * thicknesses that grow by a factor. X nodes are either spread evenly or split the gaps between
 * stations, and BoundedStationXNodes falls back to an even spread of kMaxNodeCount nodes when the
 * stations would give more. DefaultMeshPresets and the AsShown helpers supply the constructor's
 * opening values and the values its fields read back.
 */
#include "views/dialogs/mesh_construction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/checked_int.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"

namespace halvex {

namespace {

constexpr int kPresetLayers = 16;
constexpr double kPresetFactor = 1.1;
constexpr double kPresetDepthShare = 0.7;

double AsShown(double value, int digits, double min, double max) {
  // Formats with the field's digits and parses the text back within the range; when it reads back
  // as NoValue, the unrounded value is kept.
  const double shown = StrToFloatRange(FloatToStrAuto(digits, true, value), true, min, max);
  return IsNoValue(shown) ? value : shown;
}

}  // namespace

double MeshTotalDepth(double firstThickness, double factor, int layerCount) {
  double thickness = firstThickness;
  double depth = thickness;
  for (int i = 1; i < layerCount; ++i) {
    thickness *= factor;
    depth += thickness;
  }
  return depth;
}

arofdoubleM BuildZNodes(double firstThickness, double factor, int layerCount) {
  // Fewer than one layer gives only the surface node 0.
  if (layerCount < 1) return arofdoubleM{0.0};
  arofdoubleM nodes(static_cast<std::size_t>(layerCount) + 1);
  double thickness = firstThickness;
  // With a first thickness of 10, a factor of 1.1 and 3 layers, the nodes are 0, 10, 21 and 33.1,
  // matching MeshTotalDepth.
  nodes[1] = thickness;
  for (int i = 2; i <= layerCount; ++i) {
    thickness *= factor;
    nodes[i] = nodes[i - 1] + thickness;
  }
  return nodes;
}

arofdoubleM UniformXNodes(double first, double last, int count) {
  if (count <= 0) return {};
  if (count == 1) return arofdoubleM{first};
  arofdoubleM nodes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    nodes[i] = first + (last - first) * i / (count - 1);
  }
  return nodes;
}

int StationNodeCount(int stationCount, int intermediate) {
  if (stationCount <= 0) return 0;
  return CheckedAdd(stationCount, CheckedMul(stationCount - 1, intermediate));
}

arofdoubleM StationXNodes(const arofdoubleM& stations, int intermediate) {
  const int n = stations.Length();
  if (n == 0) return {};
  // A negative intermediate count is treated as 0.
  const int m = intermediate < 0 ? 0 : intermediate;
  arofdoubleM nodes(static_cast<std::size_t>(StationNodeCount(n, m)));
  for (int k = 0; k + 1 < n; ++k) {
    for (int j = 0; j <= m; ++j) {
      // With stations 0, 10 and 30 and m = 1, the nodes are 0, 5, 10, 20 and 30; gap k starts at
      // index (m + 1) * k.
      nodes[(m + 1) * k + j] =
          stations[k] + (stations[k + 1] - stations[k]) * j / (m + 1);
    }
  }
  // The loop fills each gap up to just before the next station, so the last station is written
  // here.
  nodes.back() = stations[n - 1];
  return nodes;
}

arofdoubleM BoundedStationXNodes(const arofdoubleM& stations, int intermediate) {
  const long long n = stations.Length();
  // Counted in long long and compared first, so a count too big for int never reaches
  // StationXNodes and its checked int arithmetic.
  const long long count = n + std::max(n - 1, 0LL) * std::max(intermediate, 0);
  if (count <= kMaxNodeCount) return StationXNodes(stations, intermediate);
  return UniformXNodes(stations.front(), stations.back(), kMaxNodeCount);
}

MeshPresets DefaultMeshPresets(const arofdoubleM& stations) {
  MeshPresets presets;
  // Without stations, MaxDepth stays 0 and so does FirstThickness.
  if (!stations.empty()) presets.MaxDepth = (stations.back() - stations.front()) / 3.0;
  double sum = 0.0;
  // Sum = 1 + 1.1 + ... + 1.1^15, about 35.95; a 3000 m profile gives MaxDepth 1000 and a first
  // thickness of 700 / 35.95, about 19.5.
  for (int i = 0; i < kPresetLayers; ++i) sum += std::pow(kPresetFactor, i);
  presets.LayerCount = kPresetLayers;
  presets.Factor = kPresetFactor;
  presets.FirstThickness = kPresetDepthShare * presets.MaxDepth / sum;
  return presets;
}

double FirstThicknessAsShown(double firstThickness) {
  return AsShown(firstThickness, 0, kMinFirstThickness, kMaxFirstThickness);
}

double FactorAsShown(double factor) {
  return AsShown(factor, 1, kMinThicknessFactor, kMaxThicknessFactor);
}

}  // namespace halvex
