/*
 * Finds the stations lying exactly on a body vertex: each vertex's coordinate bit patterns go into
 * a hash set, then each station's (X, Depth) pair is looked up, so indices come out ascending.
 */
#include "engine/forward/corner_stations.h"

#include <bit>
#include <cstdint>
#include <unordered_set>

#include "engine/base/errors.h"

namespace halvex {
namespace {

struct Corner {
  std::uint64_t x;
  std::uint64_t z;
  bool operator==(const Corner&) const = default;
};

struct CornerHash {
  std::size_t operator()(const Corner& c) const {
    // x is multiplied before the xor so that points (a, b) and (b, a) usually hash apart.
    return std::hash<std::uint64_t>()(c.x * 0x9E3779B97F4A7C15ull ^ c.z);
  }
};

// -0.0 and 0.0 are the same place.
std::uint64_t KeyOf(double v) { return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v); }

}  // namespace

std::vector<int> StationsOnCorners(const tbodies& bodies, const arofdoubleM& X, const arofdoubleM& Depth) {
  // A shorter Depth would be read past its end below.
  if (Depth.Length() < X.Length()) throw IndexError(X.Length() - 1, Depth.Length());
  std::unordered_set<Corner, CornerHash> corners;
  for (const tbody& body : bodies) {
    for (const TComplexD& v : body.Vertices) corners.insert(Corner{KeyOf(v.re), KeyOf(v.im)});
  }
  std::vector<int> on;
  for (int s = 0; s < X.Length(); ++s) {
    if (corners.contains(Corner{KeyOf(X[s]), KeyOf(Depth[s])})) on.push_back(s);
  }
  return on;
}

}  // namespace halvex
