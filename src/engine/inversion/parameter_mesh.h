#pragma once
// The inversion parameters of a cell model. The mesh inversion does not fit
// every cell on its own: cells are grouped into parameters whose cells all
// carry one common value. This object builds that grouping from the cell
// model, the fixed-cell flags and the row groups (or, in the "Blocks" style,
// from touching cells of equal value), keeps the map between cells and
// parameters, averages the cells of each parameter and gathers the
// parameter vectors that the inversion numerics work on.
//
// The caller sets the inputs, then calls BuildParameterMesh; the outputs keep
// their contents until the next build. Sizes must agree (FixedCells, XNodes,
// ZNodes, OtherModel against Model); a mismatch raises IndexError.

#include "engine/base/arrays.h"
#include "engine/base/int_pair.h"
#include "engine/forward/inversion_style.h"

namespace halvex {

class ParameterMesh {
 public:
  // Inputs.
  ararofdoubleM Model;       // [column][row] cell values; fixes NC and NR
  ararofboolM FixedCells;    // [column][row]; a set flag keeps the cell out
  arofdoubleM XNodes;        // NC + 1 column boundaries
  arofdoubleM ZNodes;        // NR + 1 row boundaries (depth)
  Points RowGroups;          // per row: A = merge width, B = group id
  TInversionStyle InversionStyle = TInversionStyle::Smoothness;
  bool UseReference = false; // the averaged start model becomes the reference
  int FilterKind = 0;        // 0 "Own", 1 "Other"
  ararofdoubleM OtherModel;  // [column][row] values of the other field mode

  // Outputs.
  ararofintM CellParam;        // [row][column] parameter of each cell, -1 for none
  int ParamCount = 0;
  DynArray<Points> ParamCells; // per parameter its cells (A = column, B = row), row-major
  arofdoubleM ParamArea;       // per parameter the summed cell area
  arofintM ActiveIndex;        // per parameter its position in ActiveParams, or -1
  arofintM ActiveParams;       // the parameters that have cells, ascending
  arofdoubleM ParamValues;     // representative-cell values of Model
  arofdoubleM OtherParamValues;// the same from OtherModel (FilterKind not 0)
  arofdoubleM RefParamValues;  // the reference vector (UseReference)

  int ColumnCount() const { return Model.Length(); }
  int RowCount() const { return Model.empty() ? 0 : Model[0].Length(); }

  // Builds every output but the value vectors from the inputs; replaces
  // RowGroups by one group per row when it has not one entry per row.
  void BuildParameterMesh();
  // The "Blocks" labelling: cells that share an edge and hold the same value
  // to a thousandth form one parameter; numbered in column-major order of
  // their first cell. Sets CellParam and ParamCount.
  void LabelEqualValueBlocks();
  // Every cell of a parameter takes the area-weighted mean of its cells;
  // with UseReference the parameters are then gathered into RefParamValues.
  void AverageParameterCells();
  // ParamValues := the Model value of each parameter's representative cell.
  void GatherParameters();
  // OtherParamValues := the same from OtherModel, when FilterKind is not 0.
  void GatherAuxParameters();

  // The cell that stands for parameter k (by active index): its first cell.
  TIntPair RepresentativeCell(int k) const;

 private:
  void ResetRowGroupsIfMismatched();
  void LabelRowGroups();
  void ListParameterCells();
  void ListActiveParameters();
  arofdoubleM GatherFrom(const ararofdoubleM& values) const;
};

}  // namespace halvex
