#include "engine/inversion/parameter_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/checked_int.h"
#include "engine/base/no_value.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

// A value at a resolution of a thousandth: the nearest integer to 1000 v,
// ties to the even one. A missing value (NoValue or NaN) gets the key of NoValue, so all missing
// cells compare equal to each other.
double ThousandthsKey(double value) {
  return RoundHalfEvenToDouble(1000.0 * (std::isnan(value) ? NoValue : value));
}

double CellArea(const arofdoubleM& xNodes, const arofdoubleM& zNodes, int c, int r) {
  return (xNodes[c + 1] - xNodes[c]) * (zNodes[r + 1] - zNodes[r]);
}

}  // namespace

void ParameterMesh::BuildParameterMesh() {
  ResetRowGroupsIfMismatched();
  const int columns = ColumnCount();
  const int rows = RowCount();
  CellParam = ararofintM(static_cast<std::size_t>(rows), arofintM(static_cast<std::size_t>(columns), -1));
  ParamCells.clear();
  if (FitsBlocks(InversionStyle)) {
    LabelEqualValueBlocks();
  } else {
    LabelRowGroups();
  }
  ListParameterCells();
  ListActiveParameters();
}

void ParameterMesh::ResetRowGroupsIfMismatched() {
  const int rows = RowCount();
  if (RowGroups.Length() == rows) return;
  RowGroups = Points(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) RowGroups[r] = TIntPair{1, r};
}

// Consecutive rows with one group id form a group; within it, every block of
// W columns (W = the merge width of the group's first row) is one parameter.
// Raw ids run group by group from the top and block by block from the left;
// they are then renumbered in order of use, so a block whose cells are all
// fixed, or a group without free cells, leaves no gap.
void ParameterMesh::LabelRowGroups() {
  const int columns = ColumnCount();
  const int rows = RowCount();
  std::vector<int> used;  // raw ids in order of first use; ascending
  int base = 0;
  for (int r0 = 0; r0 < rows;) {
    int r1 = r0;
    while (r1 + 1 < rows && RowGroups[r1 + 1].B == RowGroups[r0].B) ++r1;
    // A width below 1 lies outside the data model; one column per block is
    // the safe reading and avoids a division by zero.
    const int width = std::max(1, static_cast<int>(RowGroups[r0].A));
    int lastBlock = -1;
    for (int c = 0; c < columns; ++c) {
      for (int r = r0; r <= r1; ++r) {
        if (FixedCells[c][r] != 0) continue;
        const int id = CheckedAdd(base, c / width);
        CellParam[r][c] = id;
        lastBlock = std::max(lastBlock, c / width);
        if (used.empty() || used.back() != id) used.push_back(id);
      }
    }
    if (lastBlock >= 0) base = CheckedAdd(base, lastBlock + 1);
    r0 = r1 + 1;
  }
  std::vector<int> newIndex(static_cast<std::size_t>(base), -1);
  for (std::size_t k = 0; k < used.size(); ++k) newIndex[static_cast<std::size_t>(used[k])] = static_cast<int>(k);
  for (auto& row : CellParam)
    for (auto& id : row)
      if (id != -1) id = newIndex[static_cast<std::size_t>(id)];
  ParamCount = CheckedLength(used.size());
}

// Flood fill over a grid of keys with an explicit stack (a recursive fill
// would overflow the call stack on large meshes). Fixed-cell flags are not
// consulted: in this style every cell belongs to a block.
void ParameterMesh::LabelEqualValueBlocks() {
  const int columns = ColumnCount();
  const int rows = RowCount();
  const std::size_t cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  // Column-major grids: cell (c, r) at c * rows + r.
  std::vector<double> keys(cellCount);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) keys[static_cast<std::size_t>(c) * rows + r] = ThousandthsKey(Model[c][r]);
  std::vector<int> labels(cellCount, -1);
  std::vector<std::size_t> pending;
  int blocks = 0;
  for (std::size_t start = 0; start < cellCount; ++start) {
    if (labels[start] != -1) continue;
    labels[start] = blocks;
    pending.push_back(start);
    while (!pending.empty()) {
      const std::size_t cell = pending.back();
      pending.pop_back();
      const std::size_t c = cell / static_cast<std::size_t>(rows);
      const std::size_t r = cell % static_cast<std::size_t>(rows);
      auto visit = [&](std::size_t next) {
        if (labels[next] == -1 && keys[next] == keys[start]) {
          labels[next] = blocks;
          pending.push_back(next);
        }
      };
      if (c > 0) visit(cell - rows);
      if (c + 1 < static_cast<std::size_t>(columns)) visit(cell + rows);
      if (r > 0) visit(cell - 1);
      if (r + 1 < static_cast<std::size_t>(rows)) visit(cell + 1);
    }
    blocks = CheckedAdd(blocks, 1);
  }
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) CellParam[r][c] = labels[static_cast<std::size_t>(c) * rows + r];
  ParamCount = blocks;
}

void ParameterMesh::ListParameterCells() {
  ParamCells = DynArray<Points>(static_cast<std::size_t>(ParamCount));
  ParamArea = arofdoubleM(static_cast<std::size_t>(ParamCount), 0.0);
  for (int r = 0; r < CellParam.Length(); ++r) {
    for (int c = 0; c < CellParam[r].Length(); ++c) {
      const int p = CellParam[r][c];
      if (p == -1) continue;
      ParamCells[p].push_back(TIntPair{c, r});
      ParamArea[p] += CellArea(XNodes, ZNodes, c, r);
    }
  }
}

void ParameterMesh::ListActiveParameters() {
  ActiveIndex = arofintM(static_cast<std::size_t>(ParamCount), -1);
  ActiveParams.clear();
  for (int p = 0; p < ParamCount; ++p) {
    if (ParamCells[p].empty()) continue;
    ActiveIndex[p] = ActiveParams.Length();
    ActiveParams.push_back(p);
  }
  ParamCount = ActiveParams.Length();
}

void ParameterMesh::AverageParameterCells() {
  for (const int p : ActiveParams) {
    const Points& cells = ParamCells[p];
    double weightedSum = 0.0;
    double totalWeight = 0.0;
    for (const TIntPair& cell : cells) {
      const double w = std::fabs(XNodes[cell.A + 1] - XNodes[cell.A]) * std::fabs(ZNodes[cell.B + 1] - ZNodes[cell.B]);
      weightedSum += Model[cell.A][cell.B] * w;
      totalWeight += w;
    }
    if (totalWeight == 0.0) continue;
    const double mean = weightedSum / totalWeight;
    for (const TIntPair& cell : cells) Model[cell.A][cell.B] = mean;
  }
  if (UseReference) {
    GatherParameters();
    RefParamValues = ParamValues;
  }
}

void ParameterMesh::GatherParameters() { ParamValues = GatherFrom(Model); }

void ParameterMesh::GatherAuxParameters() {
  if (FilterKind != 0) OtherParamValues = GatherFrom(OtherModel);
}

TIntPair ParameterMesh::RepresentativeCell(int k) const { return ParamCells[ActiveParams[k]][0]; }

arofdoubleM ParameterMesh::GatherFrom(const ararofdoubleM& values) const {
  arofdoubleM gathered(static_cast<std::size_t>(ParamCount));
  for (int k = 0; k < ParamCount; ++k) {
    const TIntPair cell = RepresentativeCell(k);
    gathered[k] = values[cell.A][cell.B];
  }
  return gathered;
}

}  // namespace halvex
