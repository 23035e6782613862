// Exact rasterising of the selection shapes on the cell grid.

#include "views/rendering/cell_raster.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "engine/base/errors.h"

namespace halvex {

CellMask::CellMask(int columns, int rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      flags_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

bool CellMask::At(int column, int row) const {
  if (!Contains(column, row)) return false;
  return flags_[static_cast<std::size_t>(column) * rows_ + row] != 0;
}

void CellMask::Set(int column, int row, bool value) {
  if (!Contains(column, row)) return;
  flags_[static_cast<std::size_t>(column) * rows_ + row] = value ? 1 : 0;
}

int CellMask::Count() const {
  return static_cast<int>(std::count(flags_.begin(), flags_.end(), std::uint8_t{1}));
}

void FillCellRect(CellMask& mask, CellIndex a, CellIndex b) {
  const int left = std::max(std::min(a.IX, b.IX), 0);
  const int right = std::min(std::max(a.IX, b.IX), mask.Columns() - 1);
  const int top = std::max(std::min(a.IZ, b.IZ), 0);
  const int bottom = std::min(std::max(a.IZ, b.IZ), mask.Rows() - 1);
  for (int c = left; c <= right; ++c) {
    for (int r = top; r <= bottom; ++r) mask.Set(c, r);
  }
}

// In half-cell units the rectangle runs from 2*left to 2*right and a cell
// centre lies at 2c + 1; with the centre's offsets dx, dz from the middle,
// (dx/width)^2 + (dz/height)^2 <= 1 is tested exactly in integers.
void FillCellEllipse(CellMask& mask, CellIndex a, CellIndex b) {
  const long long left = std::min(a.IX, b.IX);
  const long long right = std::max(a.IX, b.IX) + 1LL;
  const long long top = std::min(a.IZ, b.IZ);
  const long long bottom = std::max(a.IZ, b.IZ) + 1LL;
  const long long width = right - left;
  const long long height = bottom - top;
  const long long w2 = width * width;
  const long long h2 = height * height;
  for (long long c = std::max(left, 0LL); c < std::min(right, static_cast<long long>(mask.Columns())); ++c) {
    const long long dx = 2 * c + 1 - (left + right);
    for (long long r = std::max(top, 0LL); r < std::min(bottom, static_cast<long long>(mask.Rows())); ++r) {
      const long long dz = 2 * r + 1 - (top + bottom);
      if (dx * dx * h2 + dz * dz * w2 <= w2 * h2) mask.Set(static_cast<int>(c), static_cast<int>(r));
    }
  }
}

namespace {

// Every cell a straight line from A to B passes through (Bresenham), both
// ends included; a cell exactly on the line is always among them.
void MarkLine(CellMask& mask, CellIndex a, CellIndex b) {
  long long x = a.IX;
  long long z = a.IZ;
  const long long dx = std::llabs(static_cast<long long>(b.IX) - a.IX);
  const long long dz = -std::llabs(static_cast<long long>(b.IZ) - a.IZ);
  const int sx = a.IX < b.IX ? 1 : -1;
  const int sz = a.IZ < b.IZ ? 1 : -1;
  long long err = dx + dz;
  for (;;) {
    mask.Set(static_cast<int>(x), static_cast<int>(z));
    if (x == b.IX && z == b.IZ) break;
    const long long e2 = 2 * err;
    if (e2 >= dz) {
      err += dz;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      z += sz;
    }
  }
}

}  // namespace

// Scan line per row through the cell centres: the crossings of the row with
// the polygon's edges, then even-odd parity along it. A crossing of an edge
// from integer vertices at an integer row is a quotient of small integers,
// so comparing it with a cell column in double precision is exact.
void FillCellPolygon(CellMask& mask, const DynArray<CellIndex>& outline) {
  const int n = outline.Length();
  if (n == 0) return;
  std::vector<double> crossings;
  for (int r = 0; r < mask.Rows(); ++r) {
    crossings.clear();
    for (int i = 0; i < n; ++i) {
      const CellIndex p = outline[i];
      const CellIndex q = outline[(i + 1) % n];
      if ((p.IZ > r) == (q.IZ > r)) continue;
      crossings.push_back(p.IX + static_cast<double>(r - p.IZ) * (q.IX - p.IX) / (q.IZ - p.IZ));
    }
    std::sort(crossings.begin(), crossings.end());
    std::size_t passed = 0;
    for (int c = 0; c < mask.Columns(); ++c) {
      while (passed < crossings.size() && crossings[passed] <= c) ++passed;
      if ((crossings.size() - passed) % 2 == 1) mask.Set(c, r);
    }
  }
  for (int i = 0; i < n; ++i) MarkLine(mask, outline[i], outline[(i + 1) % n]);
}

CellMask ConnectedCells(const CellMask& candidates, CellIndex seed) {
  CellMask reached(candidates.Columns(), candidates.Rows());
  if (!candidates.At(seed.IX, seed.IZ)) return reached;
  std::deque<CellIndex> pending{seed};
  reached.Set(seed.IX, seed.IZ);
  while (!pending.empty()) {
    const CellIndex p = pending.front();
    pending.pop_front();
    for (const CellIndex step : {CellIndex{-1, 0}, CellIndex{1, 0}, CellIndex{0, -1}, CellIndex{0, 1}}) {
      const CellIndex q{p.IX + step.IX, p.IZ + step.IZ};
      if (!candidates.At(q.IX, q.IZ) || reached.At(q.IX, q.IZ)) continue;
      reached.Set(q.IX, q.IZ);
      pending.push_back(q);
    }
  }
  return reached;
}

}  // namespace halvex
