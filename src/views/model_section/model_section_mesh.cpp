// The mesh of the model section: nodes, relief drape, node moves, the node
// searches of the node tools and the cell under a model point.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/array_utils.h"
#include "engine/numerics/interpolation.h"
#include "engine/forward/mesh_drape.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

void ModelSectionData::SetXNodes(int Count, const arofdoubleM& Nodes) {
  if (Nodes.empty()) {
    RedivideXNodes(Count);
  } else {
    FXNodes = Nodes;
  }
  FXRange = FXMax - FXMin;
  FColHigh = FXNodes.Length() - 2;
  Fire(OnChangingGrid);
  RefreshCellCount();
}

// Node 0, every locked node and the last node of the lock list keep their
// places; the nodes between two consecutive kept ones are spaced evenly.
void ModelSectionData::RedivideXNodes(int Count) {
  FXNodes.resize(static_cast<std::size_t>(std::max(Count, 0)));
  const int last = FXNodeLocked.Length() - 1;
  if (FXNodes.empty() || last < 1) return;
  int anchor = 0;
  for (int k = 1; k <= last; ++k) {
    if (k < last && FXNodeLocked[k] == 0) continue;
    const double xa = FXNodes[anchor];
    const double xb = FXNodes[k];
    for (int j = anchor + 1; j < k; ++j) {
      FXNodes[j] = xa + (xb - xa) * (j - anchor) / (k - anchor);
    }
    anchor = k;
  }
}

void ModelSectionData::SetZNodes(int Count, const arofdoubleM& Nodes) {
  if (Nodes.empty()) {
    FZNodes.resize(static_cast<std::size_t>(std::max(Count, 0)));
    const double span = FZBottom - FZTop - FReliefMax;
    // A single node sits at the top instead of dividing by zero.
    const int intervals = std::max(Count - 1, 1);
    for (int i = 0; i < FZNodes.Length(); ++i) FZNodes[i] = FZTop + i * span / intervals;
  } else {
    FZNodes = Nodes;
  }
  FZRange = FZBottom - FZTop;
  FRowHigh = FZNodes.Length() - 2;
  Fire(OnChangingGrid);
  RefreshCellCount();
}

void ModelSectionData::UpdateRelief() {
  FReliefShift = arofdoubleM(FXNodes.size(), 0.0);
  FHasRelief = !FReliefX.empty();
  if (FHasRelief) {
    const arofdoubleM elevation = InterpArray(FXNodes, FReliefX, FReliefZ);
    const double highest = MaxOfArray(FReliefZ, 0);
    for (int i = 0; i < FReliefShift.Length(); ++i) FReliefShift[i] = highest - elevation[i];
  }
  FReliefMax = FReliefShift.empty() ? 0.0
                                    : *std::max_element(FReliefShift.begin(), FReliefShift.end());
}

double ModelSectionData::NodeDepth(int IX, int IZ) const {
  const double z = FZNodes[IZ];
  if (!FHasRelief) return z;
  return DrapedNodeDepth(FReliefShift[IX], z, FZNodes.back(), FReliefMax, FReliefStretch);
}

// The inverse of the drape: below the depth where the stretched rows meet
// the flat level (M + zLast / s), rows lie flat at M + z; above it they are
// stretched linearly from the ground.
double ModelSectionData::DepthToNode(int IX, double Z) const {
  if (!FHasRelief) return Z;
  const double zLast = FZNodes.back();
  const double shift = FReliefShift[IX];
  const double s = FReliefStretch;
  if (s > 1.0 && Z >= FReliefMax + zLast / s) return Z - FReliefMax;
  return zLast * (Z - shift) / (zLast + s * (FReliefMax - shift));
}

void ModelSectionData::GetReliefShift(arofdoubleM& A) const { A = FReliefShift; }

void ModelSectionData::GetZNodes(arofdoubleM& A) const { A = FZNodes; }

bool ModelSectionData::MoveXNode(int I, double X) {
  const int lastNode = FColHigh + 1;
  if (I < 0 || I > lastNode) return false;
  if (I > 0 && X <= FXNodes[I - 1]) return false;
  if (I != lastNode && X >= FXNodes[I + 1]) return false;
  FXNodes[I] = X;
  if (FHasRelief) UpdateRelief();
  if (I >= 1 && I <= FColHigh) {
    RedrawAroundXNode(I);
  } else {
    SetXNodes(0, FXNodes);
    RedrawModel();
  }
  Fire(OnChangingGrid);
  RefreshCellCount();
  return true;
}

bool ModelSectionData::MoveZNode(int I, double Z) {
  if (I < 0 || I > FRowHigh) return false;
  const int c = FCursorIX;
  const double z = LinInterp2(FPointerX, FXNodes[c], FXNodes[c + 1], DepthToNode(c, Z),
                              DepthToNode(c + 1, Z));
  if (I > 0 && z <= FZNodes[I - 1]) return false;
  if (I != FRowHigh + 1 && z >= FZNodes[I + 1]) return false;
  FZNodes[I] = z;
  if (I >= 1) {
    RedrawAroundZNode(I);
  } else {
    SetZNodes(0, FZNodes);
    RedrawModel();
  }
  Fire(OnChangingGrid);
  RefreshCellCount();
  return true;
}

int ModelSectionData::NearestXNode(int& Dist, double X) const {
  int nearest = -1;
  double best = kNoDistance;
  for (int i = 0; i < FXNodes.Length(); ++i) {
    const double d = std::fabs(FXNodes[i] - X);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  // The tools that remove or drag a line leave locked nodes alone.
  const bool lockedForTool = FTool == Tool::RemoveColRow || FTool == Tool::ResizeColRow;
  if (nearest >= 0 && lockedForTool && FXNodeLocked[nearest] != 0) nearest = -1;
  Dist = nearest < 0 ? kNoDistance : std::abs(XToPixel(FXNodes[nearest]) - XToPixel(X));
  return nearest;
}

int ModelSectionData::NearestZNode(int& Dist, double Z) const {
  const int c = FCursorIX;
  int nearest = -1;
  double nearestDepth = 0.0;
  double best = HUGE_VAL;
  for (int j = 0; j < FZNodes.Length(); ++j) {
    const double depth = LinInterp2(FPointerX, FXNodes[c], FXNodes[c + 1], NodeDepth(c, j),
                                    NodeDepth(c + 1, j));
    const double d = std::fabs(depth - Z);
    if (d < best) {
      best = d;
      nearest = j;
      nearestDepth = depth;
    }
  }
  Dist = nearest < 0 ? kNoDistance : std::abs(ZToPixel(nearestDepth) - ZToPixel(Z));
  return nearest;
}

int ModelSectionData::FindNearMeshLine(int& Kind, double X, double Z) {
  Kind = -1;
  int dx = kNoDistance;
  int dz = kNoDistance;
  const int nx = NearestXNode(dx, X);
  const int nz = NearestZNode(dz, Z);
  int result = -1;
  // A crossing, where both lines are equally near, picks neither.
  if (nx != -1 && dx < dz && dx < 3) {
    Kind = 0;
    result = nx;
  } else if (nz != -1 && dx > dz && dz < 3) {
    Kind = 1;
    result = nz;
  }
  PointerShape shape = PointerShape::Arrow;
  if (Kind != -1 && FTool == Tool::RemoveColRow) {
    shape = PointerShape::Cross;
  } else if (Kind == 0 && FTool == Tool::ResizeColRow) {
    shape = PointerShape::SplitHorizontal;
  } else if (Kind == 0 && FTool == Tool::AddColRow) {
    shape = PointerShape::SizeWestEast;
  } else if (Kind == 1 && FTool == Tool::ResizeColRow) {
    shape = PointerShape::SplitVertical;
  } else if (Kind == 1 && FTool == Tool::AddColRow) {
    shape = PointerShape::SizeNorthSouth;
  }
  SetPointerShape(shape);
  return result;
}

void ModelSectionData::HitTest(int X, int Y, const PixelRect& plot, const PixelRect& picture) {
  FHitArea = HitArea::Other;
  if (std::max(picture.Left, plot.Left) < X && X <= std::min(picture.Right, plot.Right) &&
      std::max(picture.Top, plot.Top) <= Y && Y <= std::min(picture.Bottom, plot.Bottom)) {
    FHitArea = HitArea::ModelPicture;
  } else if (X < plot.Left && plot.Top <= Y && Y <= plot.Bottom) {
    FHitArea = HitArea::DepthAxis;
  } else if (plot.Left <= X && X <= plot.Right && Y > plot.Bottom) {
    FHitArea = HitArea::DistanceAxis;
  } else if (FShowColorBar) {
    const int barLeft = plot.Right + FColorBarGap;
    if (barLeft <= X && X <= barLeft + FColorBarWidth && plot.Top <= Y && Y <= plot.Bottom) {
      FHitArea = HitArea::ColorBar;
    }
  }
}

// Answers only over the model picture of a model with two or more columns.
// A point left or right of the mesh answers true with no cell (-1, -1); a
// point above or below every row answers false.
bool ModelSectionData::FindCellAt(int& IX, int& IZ, double X, double Z) const {
  if (FHitArea != HitArea::ModelPicture || FColHigh <= 0) return false;
  IX = ColumnHolding(X);
  IZ = -1;
  if (IX < 0) return true;
  IZ = RowHolding(IX, X, Z);
  return IZ >= 0;
}

bool ModelSectionData::CellHolding(int& IX, int& IZ, double X, double Z) const {
  IX = ColumnHolding(X);
  IZ = IX < 0 ? -1 : RowHolding(IX, X, Z);
  if (IZ < 0) IX = -1;
  return IZ >= 0;
}

// A point on a boundary belongs to the column on its left and the row above
// it.
int ModelSectionData::ColumnHolding(double X) const {
  for (int i = 0; i <= FColHigh; ++i) {
    if (FXNodes[i] <= X && X <= FXNodes[i + 1]) return i;
  }
  return -1;
}

int ModelSectionData::RowHolding(int IX, double X, double Z) const {
  const double x1 = FXNodes[IX];
  const double x2 = FXNodes[IX + 1];
  for (int j = 0; j <= FRowHigh; ++j) {
    const double top = LinInterp2(X, x1, x2, NodeDepth(IX, j), NodeDepth(IX + 1, j));
    const double bottom = LinInterp2(X, x1, x2, NodeDepth(IX, j + 1), NodeDepth(IX + 1, j + 1));
    if (top <= Z && Z <= bottom) return j;
  }
  return -1;
}

}  // namespace halvex
