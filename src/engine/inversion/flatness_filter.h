#pragma once
// The neighbour links that carry the model term of the smoothing inversion
// styles: for every parameter a weighted link to each parameter that touches
// it from above and from the left, mirrored so that every neighbourhood is
// known from both sides with one weight (the model-term operator built on
// the links is then symmetric).
//
// A link's weight grows with the length of the shared boundary, as a
// fraction of the block's width (above) or height (left): the first cell of
// a run of cells facing one neighbour enters through the square root of its
// fraction, every further cell adds its plain fraction. FlatnessRatio trades
// vertical against horizontal smoothing: above 1 it weakens the links to the
// left (strong lateral variation), below 1 those above (a layered earth).

#include <functional>
#include <string_view>

#include "engine/inversion/flat_link.h"
#include "engine/inversion/parameter_mesh.h"

namespace halvex {

class FlatnessFilter {
 public:
  static constexpr std::string_view kStatusText = "Constructing flatness filter";

  double FlatnessRatio = 1.0;  // the "Smoothness ratio"
  TFlatLinks FlatnessLinks;    // one list per parameter, by active index

  // Rebuilds FlatnessLinks from a built parameter mesh (its CellParam,
  // ParamCells, ActiveParams, ActiveIndex, XNodes and ZNodes). Reports
  // kStatusText through status first, when one is given.
  void BuildFlatnessFilter(const ParameterMesh& mesh,
                           const std::function<void(std::string_view)>& status = {});

 private:
  void LinkAbove(const ParameterMesh& mesh, int k, TIntPair topLeft, TIntPair bottomRight, double weight);
  void LinkLeft(const ParameterMesh& mesh, int k, TIntPair topLeft, TIntPair bottomRight, double weight);
  void Mirror(const DynArray<int>& ownLinkCounts);
};

// The factors of the links to the parameter above and on the left for a
// flatness ratio: the direction that the ratio favours keeps factor 1.
struct DirectionWeights {
  double above = 1.0;
  double left = 1.0;
};
DirectionWeights DirectionWeightsFor(double flatnessRatio);

}  // namespace halvex
