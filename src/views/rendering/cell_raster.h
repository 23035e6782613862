#pragma once
// Exact rasterising of selection shapes on the cell grid: one flag per cell,
// so the cells a selection takes never depend on a painter's edge rules.
// Shapes are given in cells (column, row); a cell is inside when its
// centre is.

#include <cstdint>
#include <vector>

#include "engine/base/dyn_array.h"
#include "views/section_data/section_types.h"

namespace halvex {

class CellMask {
 public:
  CellMask(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Contains(int column, int row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
  }
  // False outside the grid.
  bool At(int column, int row) const;
  // Cells outside the grid are ignored.
  void Set(int column, int row, bool value = true);
  int Count() const;

 private:
  int columns_;
  int rows_;
  std::vector<std::uint8_t> flags_;
};

// The rectangle spanned by the cells A and B, both corner cells inside.
void FillCellRect(CellMask& mask, CellIndex a, CellIndex b);
// The ellipse inscribed in the rectangle of FillCellRect: a cell is inside
// when its centre lies inside or on the ellipse.
void FillCellEllipse(CellMask& mask, CellIndex a, CellIndex b);
// The polygon through the centres of the outline's cells, filled by the
// even-odd rule, plus every cell its closed outline passes through.
void FillCellPolygon(CellMask& mask, const DynArray<CellIndex>& outline);
// The cells of Candidates connected to Seed through shared edges, Seed
// included when it is a candidate.
CellMask ConnectedCells(const CellMask& candidates, CellIndex seed);

}  // namespace halvex
