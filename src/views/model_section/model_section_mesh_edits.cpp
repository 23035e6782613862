// Mesh edits of the model section: one column or row inserted or removed,
// the mesh halved or doubled in one direction, the nodes respaced. Every
// per-cell array is kept with exactly one entry per cell.

#include <utility>

#include "engine/base/array_utils.h"
#include "engine/numerics/interpolation.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

namespace {

// Grids are [column][row]; a subscript outside the grid raises before
// anything changes.
template <class Grid>
void EraseColumn(Grid& grid, int i) {
  (void)grid[i];
  grid.vector().erase(grid.vector().begin() + i);
}

template <class Grid>
void DuplicateColumn(Grid& grid, int k) {
  auto copy = grid[k];
  grid.vector().insert(grid.vector().begin() + k + 1, std::move(copy));
}

template <class Grid>
void EraseRow(Grid& grid, int j) {
  for (auto& column : grid) {
    (void)column[j];
    column.vector().erase(column.vector().begin() + j);
  }
}

template <class Grid>
void DuplicateRow(Grid& grid, int k) {
  for (auto& column : grid) {
    const auto copy = column[k];
    column.vector().insert(column.vector().begin() + k + 1, copy);
  }
}

// Index k with Nodes[k] < V <= Nodes[k + 1]; -1 when V is at or before the
// first node, the last index when V lies beyond the last node.
int IntervalBelow(const arofdoubleM& nodes, double v) {
  int k = -1;
  while (k < nodes.Length() - 1 && v > nodes[k + 1]) ++k;
  return k;
}

}  // namespace

// Applies Edit to every per-cell grid that is not a value layer; the
// inactive mode's grids exist only while that mode has data.
template <class Edit>
static void ForEachFlagGrid(ModelSectionData& s, Edit edit) {
  edit(s.FSelected);
  edit(s.FFixed);
  edit(s.FLimits);
  if (s.FHasOther) {
    edit(s.FOtherValues);
    edit(s.FOtherLimits);
  }
}

// After the mesh lost columns or rows the cursor stays on a cell of it.
static void KeepCursorInMesh(ModelSectionData& s) {
  if (s.FCursorIX > s.FColHigh) s.FCursorIX = s.FColHigh;
  if (s.FCursorIZ > s.FRowHigh) s.FCursorIZ = s.FRowHigh;
}

void ModelSectionData::RemoveXNode(int Index, bool Redraw) {
  if (Index < 1 || Index > FColHigh || FColHigh < 2) return;
  const arofdoubleM nodes = DeleteDoubleAt(FXNodes, Index);
  FXNodeLocked = DeleteBoolAt(FXNodeLocked, Index);
  for (ararofdoubleM& layer : FLayers) {
    arofdoubleM& left = layer[Index - 1];
    const arofdoubleM& right = layer[Index];
    for (int j = 0; j < left.Length(); ++j) left[j] = (left[j] + right[j]) / 2.0;
    EraseColumn(layer, Index);
  }
  ForEachFlagGrid(*this, [Index](auto& grid) { EraseColumn(grid, Index); });
  SetXNodes(0, nodes);
  UpdateRelief();
  KeepCursorInMesh(*this);
  if (Redraw) RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::RemoveZNode(int Index, bool Redraw) {
  if (Index < 1 || Index > FRowHigh || FRowHigh < 2) return;
  const arofdoubleM nodes = DeleteDoubleAt(FZNodes, Index);
  for (ararofdoubleM& layer : FLayers) {
    for (arofdoubleM& column : layer) column[Index - 1] = (column[Index - 1] + column[Index]) / 2.0;
    EraseRow(layer, Index);
  }
  ForEachFlagGrid(*this, [Index](auto& grid) { EraseRow(grid, Index); });
  SetZNodes(0, nodes);
  KeepCursorInMesh(*this);
  if (Redraw) RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::InsertXNode(bool Redraw, double X) {
  const int k = IntervalBelow(FXNodes, X);
  if (k < 0 || k >= FXNodes.Length() - 1) return;
  arofdoubleM nodes = FXNodes;
  nodes.vector().insert(nodes.vector().begin() + k + 1, X);
  (void)FXNodeLocked[k];  // one lock flag per node: raises before a change otherwise
  FXNodeLocked.vector().insert(FXNodeLocked.vector().begin() + k + 1, BoolByte{0});
  for (ararofdoubleM& layer : FLayers) DuplicateColumn(layer, k);
  ForEachFlagGrid(*this, [k](auto& grid) { DuplicateColumn(grid, k); });
  SetXNodes(0, nodes);
  UpdateRelief();
  if (Redraw) RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::InsertZNode(bool Redraw, double Z) {
  const int k = IntervalBelow(FZNodes, Z);
  if (k < 0 || k >= FZNodes.Length() - 1) return;
  arofdoubleM nodes = FZNodes;
  nodes.vector().insert(nodes.vector().begin() + k + 1, Z);
  for (ararofdoubleM& layer : FLayers) DuplicateRow(layer, k);
  ForEachFlagGrid(*this, [k](auto& grid) { DuplicateRow(grid, k); });
  SetZNodes(0, nodes);
  if (Redraw) RedrawModel();
  Fire(OnAfterChangingParameter);
}

// Rows are draped under the relief, so the displayed depth is turned into a
// mesh depth at the two x nodes around the pointer and interpolated there.
void ModelSectionData::InsertZNodeAtPointer(bool Redraw, double Z) {
  const int c = FCursorIX;
  if (c < 0 || c > FColHigh) return;
  const double z1 = DepthToNode(c, Z);
  const double z2 = DepthToNode(c + 1, Z);
  InsertZNode(Redraw, LinInterp2(FPointerX, FXNodes[c], FXNodes[c + 1], z1, z2));
}

void ModelSectionData::ThinX() {
  const arofdoubleM nodes = FXNodes;
  for (int i = 0; i + 1 < nodes.Length(); ++i) InsertXNode(false, (nodes[i] + nodes[i + 1]) / 2.0);
  UpdateRelief();
  RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::ThinZ() {
  const arofdoubleM nodes = FZNodes;
  for (int i = 0; i + 1 < nodes.Length(); ++i) InsertZNode(false, (nodes[i] + nodes[i + 1]) / 2.0);
  if (FHasRelief) UpdateRelief();
  RedrawModel();
  Fire(OnAfterChangingParameter);
}

// Each removal moves the next node down to index i, so the nodes removed
// are every second one, counted again from each locked node, which stays.
void ModelSectionData::ThickX() {
  for (int i = 0; i < FXNodes.Length(); ++i) {
    const bool last = i >= FXNodes.Length() - 1;
    if (FXNodeLocked[i] != 0 && !last) continue;
    if (FXNodeLocked[i] == 0) RemoveXNode(i, false);
    if (i >= FXNodes.Length() - 1) break;
  }
  UpdateRelief();
  RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::ThickZ() {
  for (int i = 1; i < FZNodes.Length(); ++i) {
    RemoveZNode(i, false);
    if (i >= FZNodes.Length() - 1) break;
  }
  UpdateRelief();
  RedrawModel();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::RedivideX() {
  SetXNodes(FXNodes.Length(), arofdoubleM{});
  UpdateRelief();
  ClearAndRedraw();
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::RedivideZ() {
  SetZNodes(FZNodes.Length(), arofdoubleM{});
  ClearAndRedraw();
  Fire(OnAfterChangingParameter);
}

}  // namespace halvex
