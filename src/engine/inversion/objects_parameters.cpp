/*
 * Maps each rectangular body to five numbers between its bounds and back again.
 * ComputeObjectBounds derives the physical range of width, height, centre, top depth and value
 * from the station spacing, the section axes and the value bounds. ObjectsRunRefusal checks those
 * ranges before a run. PackObjectParams reads the bodies into normalised values, and UnpackObject
 * rebuilds four-corner rectangles from them, moved by the ground shift. Normalising divides by Hi
 * - Lo, so every range must be finite and non-zero, which the refusal checks.
 */
#include "engine/inversion/objects_parameters.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/checked_int.h"
#include "engine/base/errors.h"
#include "engine/forward/ground_shift.h"

namespace halvex {
namespace {

// Valid kinds run from 0 to kObjectParams - 1. Anything else throws IndexError.
void RequireKind(int kind) {
  if (kind < 0 || kind >= kObjectParams) throw IndexError(kind, kObjectParams);
}

// A NaN, infinite or zero range would make normalising give NaN or infinity. A reversed range (hi
// below lo) passes, because only its size matters here.
bool RangeUsable(double lo, double hi) {
  const double range = hi - lo;
  return std::isfinite(range) && range != 0.0;
}

}  // namespace

// Takes gaps between consecutive stations in the given order. Example: stations at 0, 10 and 30
// give (10 + 20) / 2 = 15. With a single station this is 0 / 0, so ObjectsRunRefusal checks the
// station count first.
double MeanStationSpacing(const arofdoubleM& StationX) {
  double sum = 0.0;
  for (int i = 0; i + 1 < StationX.Length(); ++i) sum += std::fabs(StationX[i + 1] - StationX[i]);
  return sum / (StationX.Length() - 1);
}

ObjectParamBounds ComputeObjectBounds(const arofdoubleM& StationX, const ObjectsSectionInputs& Section,
                                      double LowerValue, double UpperValue) {
  const double spacing = MeanStationSpacing(StationX);
  ObjectParamBounds b;
  // Width and height range from one mean spacing to half of the section's extent. Example: an x
  // axis from 0 to 200 with spacing 15 gives widths from 15 to 100.
  b.Lo[ObjectParam::Width] = spacing;
  b.Hi[ObjectParam::Width] = std::fabs(Section.XAxisMaximum - Section.XAxisMinimum) / 2.0;
  b.Lo[ObjectParam::Height] = spacing;
  b.Hi[ObjectParam::Height] = std::fabs(Section.DepthAxisMaximum - Section.DepthAxisMinimum) / 2.0;
  b.Lo[ObjectParam::Centre] = Section.XAxisMinimum;
  b.Hi[ObjectParam::Centre] = Section.XAxisMaximum;
  b.Lo[ObjectParam::TopDepth] = Section.FirstZNode;
  b.Hi[ObjectParam::TopDepth] = Section.DepthAxisMaximum;
  b.Lo[ObjectParam::Value] = LowerValue;
  b.Hi[ObjectParam::Value] = UpperValue;
  return b;
}

std::string ObjectsRunRefusal(const arofdoubleM& StationX, const ObjectsSectionInputs& Section,
                              double LowerValue, double UpperValue) {
  if (StationX.Length() < 2) return "The \"Objects\" inversion needs at least two stations.";
  const double spacing = MeanStationSpacing(StationX);
  if (!std::isfinite(spacing) || spacing <= 0.0) {
    return "The \"Objects\" inversion needs stations at more than one position.";
  }
  const ObjectParamBounds b = ComputeObjectBounds(StationX, Section, LowerValue, UpperValue);
  // Covers only the four geometric kinds below Value. The value range gets its own message below.
  for (int k = 0; k < ObjectParam::Value; ++k) {
    if (!RangeUsable(b.Lo[static_cast<std::size_t>(k)], b.Hi[static_cast<std::size_t>(k)])) {
      return "The \"Objects\" inversion needs the section to show a range of distances and depths.";
    }
  }
  if (!RangeUsable(LowerValue, UpperValue)) {
    return "The \"Objects\" inversion needs a lower value bound different from the upper one.";
  }
  return {};
}

double ObjectsParameters::NormalizeObjectParam(int Kind, double V) const {
  RequireKind(Kind);
  const auto k = static_cast<std::size_t>(Kind);
  // No clamping happens here: a body outside its bounds packs to a value outside [0, 1]. Example:
  // centre bounds 0 to 200 and a centre of 50 give 0.25.
  return (V - Bounds.Lo[k]) / (Bounds.Hi[k] - Bounds.Lo[k]);
}

double ObjectsParameters::ObjectParamScale(int Kind) const {
  RequireKind(Kind);
  const auto k = static_cast<std::size_t>(Kind);
  return 1.0 / (Bounds.Hi[k] - Bounds.Lo[k]);
}

double ObjectsParameters::DenormalizeObjectParam(int Kind, double T) const {
  RequireKind(Kind);
  const auto k = static_cast<std::size_t>(Kind);
  // This is the inverse of NormalizeObjectParam. Example: 0.25 over bounds 0 to 200 gives 50.
  return Bounds.Lo[k] + T * (Bounds.Hi[k] - Bounds.Lo[k]);
}

void ObjectsParameters::PackObjectParams(const tbodies& Bodies, arofdoubleM& ParamValues) const {
  ParamValues = arofdoubleM(static_cast<std::size_t>(CheckedMul(Bodies.Length(), kObjectParams)));
  for (int b = 0; b < Bodies.Length(); ++b) {
    const tbody& body = Bodies[b];
    // Reads corners 0, 1 and 3 in the order UnpackObject writes them, so the body must have at
    // least four vertices. Corner 2 is never read.
    const arofcomplexM& v = body.Vertices;
    const int first = b * kObjectParams;
    ParamValues[first + ObjectParam::Width] = NormalizeObjectParam(ObjectParam::Width, v[1].re - v[0].re);
    ParamValues[first + ObjectParam::Height] = NormalizeObjectParam(ObjectParam::Height, v[3].im - v[0].im);
    ParamValues[first + ObjectParam::Centre] =
        NormalizeObjectParam(ObjectParam::Centre, (v[0].re + v[1].re) / 2.0);
    ParamValues[first + ObjectParam::TopDepth] = NormalizeObjectParam(ObjectParam::TopDepth, v[0].im);
    ParamValues[first + ObjectParam::Value] = NormalizeObjectParam(ObjectParam::Value, body.Value);
  }
}

void ObjectsParameters::UnpackObject(int K, const arofdoubleM& Params, tbodies& Bodies) const {
  const int first = CheckedMul(K, kObjectParams);
  auto param = [&](int kind) { return DenormalizeObjectParam(kind, Params[first + kind]); };
  const double width = param(ObjectParam::Width);
  const double height = param(ObjectParam::Height);
  const double centre = param(ObjectParam::Centre);
  const double top = param(ObjectParam::TopDepth);
  tbody& body = Bodies[K];
  // The body widens symmetrically about its centre.
  const double left = centre - width / 2.0;
  const double right = centre + width / 2.0;
  // The same shift is added to every corner's depth, so the rectangle keeps its width and height
  // and moves only vertically.
  const double shift = AboveSurfacePenalty(left, right, top);
  body.Vertices = arofcomplexM{{left, top + shift},
                               {right, top + shift},
                               {right, top + height + shift},
                               {left, top + height + shift}};
  body.Value = param(ObjectParam::Value);
}

double ObjectsParameters::AboveSurfacePenalty(double XA, double XB, double Z) const {
  return GroundDepthShift(Section.HasRelief, Section.XNodes, Section.ReliefShift, XA, XB, Z);
}

}  // namespace halvex
