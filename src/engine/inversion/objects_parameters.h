#pragma once
// The five parameters of a body of the "Objects" style: width, height,
// horizontal centre, top depth and value, each normalised to [0, 1] between
// bounds that a run takes from the stations, the section as shown and the
// value bounds of the field mode. Unpacking rebuilds a body as an
// axis-parallel rectangle and pushes it below the ground.
//
// Corners of a body: V0 top-left, V1 top-right, V2 bottom-right,
// V3 bottom-left (x along the profile, depth positive down).

#include <array>
#include <string>
#include <utility>

#include "engine/base/arrays.h"
#include "engine/forward/body.h"
#include "engine/inversion/objects_section.h"

namespace halvex {

inline constexpr int kObjectParams = 5;

// Parameter k of body b is entry 5 b + k.
namespace ObjectParam {
inline constexpr int Width = 0;
inline constexpr int Height = 1;
inline constexpr int Centre = 2;
inline constexpr int TopDepth = 3;
inline constexpr int Value = 4;
}  // namespace ObjectParam

struct ObjectParamBounds {
  std::array<double, kObjectParams> Lo{};
  std::array<double, kObjectParams> Hi{};
};

// Sum of the distances between consecutive stations over their number
// less one; 0 / 0 (not a number) for a single station.
double MeanStationSpacing(const arofdoubleM& StationX);

// Width and height from the mean station spacing to half the range of the
// distance and depth axes as shown; centre over the distance axis; top
// depth from the first row boundary to the depth axis maximum; value
// between the field mode's bounds.
ObjectParamBounds ComputeObjectBounds(const arofdoubleM& StationX, const ObjectsSectionInputs& Section,
                                      double LowerValue, double UpperValue);

// Why these inputs cannot be inverted, or empty when they can: a single
// station, or stations all at one place, leave the width and height without
// a lower bound; a bound whose range is empty (a section that shows no
// range, equal value bounds) would divide the normalisation by zero.
std::string ObjectsRunRefusal(const arofdoubleM& StationX, const ObjectsSectionInputs& Section,
                              double LowerValue, double UpperValue);

class ObjectsParameters {
 public:
  ObjectsParameters() = default;
  ObjectsParameters(const ObjectParamBounds& bounds, ObjectsSectionInputs section)
      : Bounds(bounds), Section(std::move(section)) {}

  ObjectParamBounds Bounds;
  ObjectsSectionInputs Section;

  // t = (v - lo) / (hi - lo) and back; the scale is 1 / (hi - lo).
  // Kind is 0..4; another raises IndexError.
  double NormalizeObjectParam(int Kind, double V) const;
  double ObjectParamScale(int Kind) const;
  double DenormalizeObjectParam(int Kind, double T) const;

  // The normalised parameters of every body, five per body in body order.
  void PackObjectParams(const tbodies& Bodies, arofdoubleM& ParamValues) const;
  // Body K rebuilt from entries 5K .. 5K + 4 of Params: a rectangle of the
  // width and height about the centre with its top at the top depth, moved
  // down below the ground, with the value.
  void UnpackObject(int K, const arofdoubleM& Params, tbodies& Bodies) const;
  // How far an upper edge from XA to XB at depth Z must move down so that it
  // is not above the section's ground.
  double AboveSurfacePenalty(double XA, double XB, double Z) const;
};

}  // namespace halvex
