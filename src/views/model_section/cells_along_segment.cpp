#include "views/model_section/cells_along_segment.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/numerics/interpolation.h"

namespace halvex {

namespace {

// A straight piece of the stroke inside one column: z runs linearly from
// ZLo at XLo to ZHi at XHi.
struct Piece {
  double XLo, ZLo, XHi, ZHi;
};

// Row boundaries are straight inside a column (both ends are nodes), so the
// height of the stroke above or below one of them is linear along the
// piece, and the set of points inside a row is one interval whose ends are
// among the piece's ends and the two crossings with the row's boundaries.
bool PieceTouchesRow(const ModelSectionData& data, int column, int row, const Piece& p) {
  const double x1 = data.FXNodes[column];
  const double x2 = data.FXNodes[column + 1];
  const auto boundary = [&](int zNode, double x) {
    return LinInterp2(x, x1, x2, data.NodeDepth(column, zNode), data.NodeDepth(column + 1, zNode));
  };
  // Below the row's top (f >= 0) and above its bottom (g <= 0), at t.
  const double f0 = p.ZLo - boundary(row, p.XLo);
  const double f1 = p.ZHi - boundary(row, p.XHi);
  const double g0 = p.ZLo - boundary(row + 1, p.XLo);
  const double g1 = p.ZHi - boundary(row + 1, p.XHi);
  const double tolerance = 1e-9 * (1.0 + std::abs(p.ZLo) + std::abs(p.ZHi));
  std::array<double, 4> candidates{0.0, 1.0, 0.0, 1.0};
  if (f0 != f1) candidates[2] = std::clamp(f0 / (f0 - f1), 0.0, 1.0);
  if (g0 != g1) candidates[3] = std::clamp(g0 / (g0 - g1), 0.0, 1.0);
  return std::any_of(candidates.begin(), candidates.end(), [&](double t) {
    return f0 + (f1 - f0) * t >= -tolerance && g0 + (g1 - g0) * t <= tolerance;
  });
}

void AppendColumn(const ModelSectionData& data, int column, const Piece& piece,
                  DynArray<CellIndex>& cells) {
  const bool downwards = piece.ZLo <= piece.ZHi;
  for (int k = 0; k <= data.FRowHigh; ++k) {
    const int row = downwards ? k : data.FRowHigh - k;
    if (PieceTouchesRow(data, column, row, piece)) cells.push_back(CellIndex{column, row});
  }
}

double ZAt(double x, double xa, double za, double xb, double zb) {
  return xa == xb ? za : za + (zb - za) * (x - xa) / (xb - xa);
}

}  // namespace

DynArray<CellIndex> CellsAlongSegment(const ModelSectionData& Data, double XA, double ZA, double XB,
                                      double ZB) {
  DynArray<CellIndex> cells;
  if (Data.FColHigh < 0 || Data.FRowHigh < 0 || Data.FXNodes.Length() < Data.FColHigh + 2) {
    return cells;
  }
  const bool rightwards = XA <= XB;
  const double left = std::min(XA, XB);
  const double right = std::max(XA, XB);
  for (int k = 0; k <= Data.FColHigh; ++k) {
    const int column = rightwards ? k : Data.FColHigh - k;
    const double lo = std::max(left, Data.FXNodes[column]);
    const double hi = std::min(right, Data.FXNodes[column + 1]);
    if (lo > hi) continue;
    const bool vertical = XA == XB;
    // A stroke that only reaches a column's side does not enter it.
    if (lo == hi && !vertical) continue;
    Piece piece{lo, ZAt(lo, XA, ZA, XB, ZB), hi, ZAt(hi, XA, ZA, XB, ZB)};
    if (vertical) piece = Piece{lo, ZA, hi, ZB};
    AppendColumn(Data, column, piece, cells);
    if (vertical) break;
  }
  return cells;
}

}  // namespace halvex
