#pragma once
// Small cell models for the parameter mesh and flatness link tests.

#include <utility>
#include <vector>

#include "engine/inversion/parameter_mesh.h"

namespace halvex::testing {

using Grid = std::vector<std::vector<int>>;  // [row][column]
using Cell = std::pair<int, int>;            // (column, row)

// A model of unit cells (nodes 0, 1, 2, ...), every cell holding value.
inline ParameterMesh UnitMesh(int columns, int rows, double value = 1.0) {
  ParameterMesh mesh;
  mesh.Model = ararofdoubleM(static_cast<std::size_t>(columns), arofdoubleM(static_cast<std::size_t>(rows), value));
  mesh.FixedCells = ararofboolM(static_cast<std::size_t>(columns), arofboolM(static_cast<std::size_t>(rows), 0));
  for (int c = 0; c <= columns; ++c) mesh.XNodes.push_back(c);
  for (int r = 0; r <= rows; ++r) mesh.ZNodes.push_back(r);
  return mesh;
}

// A model from its rows (easier to read in a test than [column][row]).
inline ParameterMesh MeshFromRows(const std::vector<std::vector<double>>& rows) {
  ParameterMesh mesh = UnitMesh(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) mesh.Model[static_cast<std::ptrdiff_t>(c)][static_cast<std::ptrdiff_t>(r)] = rows[r][c];
  return mesh;
}

inline void Fix(ParameterMesh& mesh, const std::vector<Cell>& cells) {
  for (const auto& [c, r] : cells) mesh.FixedCells[c][r] = 1;
}

inline Points RowGroupsOf(const std::vector<std::pair<int, int>>& widthAndId) {
  Points groups;
  for (const auto& [width, id] : widthAndId) groups.push_back(TIntPair{width, id});
  return groups;
}

inline Grid CellGrid(const ParameterMesh& mesh) {
  Grid grid;
  for (const auto& row : mesh.CellParam) grid.push_back(row.vector());
  return grid;
}

}  // namespace halvex::testing
