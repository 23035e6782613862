#include "engine/inversion/flatness_filter.h"

#include <cmath>

namespace halvex {

namespace {

struct Bounds {
  TIntPair topLeft;
  TIntPair bottomRight;
};

// The top-left and bottom-right cells of a parameter: a later cell replaces
// the top-left one when neither its column nor its row is greater, and the
// bottom-right one when neither is smaller. For a rectangular block these
// are its corners.
Bounds BoundingCells(const Points& cells) {
  Bounds b{cells[0], cells[cells.Length() - 1]};
  for (int i = 1; i < cells.Length(); ++i) {
    const TIntPair cell = cells[i];
    if (cell.A >= 0 && cell.B >= 0 && cell.A <= b.topLeft.A && cell.B <= b.topLeft.B) b.topLeft = cell;
    if (cell.A >= b.bottomRight.A && cell.B >= b.bottomRight.B) b.bottomRight = cell;
  }
  return b;
}

// Appends the link to neighbour q with weight sqrt(fraction) * factor when q
// starts a new run, or adds the plain fraction * factor to the run's link.
// Cells facing no neighbour (-1) leave the run open.
void ExtendRun(TFlatLinkList& links, const ParameterMesh& mesh, int k, int q, int& previous, double fraction,
               double factor) {
  if (q != previous) {
    links.push_back(TFlatLink{k, mesh.ActiveIndex[q], std::sqrt(fraction) * factor});
    previous = q;
  } else {
    links.back().W += fraction * factor;
  }
}

}  // namespace

DirectionWeights DirectionWeightsFor(double flatnessRatio) {
  if (flatnessRatio > 1.0) return {1.0, 1.0 / flatnessRatio};
  if (flatnessRatio < 1.0) return {flatnessRatio, 1.0};
  return {1.0, 1.0};
}

void FlatnessFilter::BuildFlatnessFilter(const ParameterMesh& mesh,
                                         const std::function<void(std::string_view)>& status) {
  if (status) status(kStatusText);
  const DirectionWeights factors = DirectionWeightsFor(FlatnessRatio);
  FlatnessLinks = TFlatLinks(static_cast<std::size_t>(mesh.ParamCount));
  DynArray<int> ownLinkCounts(static_cast<std::size_t>(mesh.ParamCount), 0);
  for (int k = 0; k < mesh.ParamCount; ++k) {
    const Bounds b = BoundingCells(mesh.ParamCells[mesh.ActiveParams[k]]);
    LinkAbove(mesh, k, b.topLeft, b.bottomRight, factors.above);
    LinkLeft(mesh, k, b.topLeft, b.bottomRight, factors.left);
    ownLinkCounts[k] = FlatnessLinks[k].Length();
  }
  Mirror(ownLinkCounts);
}

void FlatnessFilter::LinkAbove(const ParameterMesh& mesh, int k, TIntPair topLeft, TIntPair bottomRight,
                               double weight) {
  const int r0 = topLeft.B;
  if (r0 <= 0) return;
  const arofdoubleM& x = mesh.XNodes;
  const double blockWidth = std::fabs(x[topLeft.A] - x[bottomRight.A + 1]);
  int previous = -1;
  for (int c = topLeft.A; c <= bottomRight.A; ++c) {
    const int q = mesh.CellParam[r0 - 1][c];
    if (q < 0 || mesh.CellParam[r0][c] < 0) continue;
    ExtendRun(FlatnessLinks[k], mesh, k, q, previous, std::fabs(x[c] - x[c + 1]) / blockWidth, weight);
  }
}

void FlatnessFilter::LinkLeft(const ParameterMesh& mesh, int k, TIntPair topLeft, TIntPair bottomRight,
                              double weight) {
  const int c0 = topLeft.A;
  if (c0 <= 0) return;
  const arofdoubleM& z = mesh.ZNodes;
  const double blockHeight = std::fabs(z[topLeft.B] - z[bottomRight.B + 1]);
  int previous = -1;
  for (int r = topLeft.B; r <= bottomRight.B; ++r) {
    const int q = mesh.CellParam[r][c0 - 1];
    if (q < 0 || mesh.CellParam[r][c0] < 0) continue;
    ExtendRun(FlatnessLinks[k], mesh, k, q, previous, std::fabs(z[r] - z[r + 1]) / blockHeight, weight);
  }
}

// Each parameter's own links are mirrored into its neighbours' lists, in
// parameter order; only own links are mirrored, so that no pair is counted
// twice and the weights stay symmetric.
void FlatnessFilter::Mirror(const DynArray<int>& ownLinkCounts) {
  for (int k = 0; k < FlatnessLinks.Length(); ++k) {
    for (int i = 0; i < ownLinkCounts[k]; ++i) {
      const TFlatLink link = FlatnessLinks[k][i];
      FlatnessLinks[link.Q].push_back(TFlatLink{link.Q, k, link.W});
    }
  }
}

}  // namespace halvex
