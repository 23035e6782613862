#include "app/project/row_groups.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

bool RowExists(const Points& groups, int row) { return row >= 0 && row < groups.Length(); }

// Ids start at 0 and never jump up by more than one from a row to the
// next; a step down stays as it is. Ids read from a file may lie anywhere
// in the integer range, so the steps are taken in 64 bits; false, with
// nothing changed, when the result would leave the 32-bit range.
bool CloseIdGaps(Points& groups) {
  if (groups.empty()) return true;
  std::vector<std::int32_t> closed(groups.size());
  std::int64_t id = 0;
  for (int k = 1; k < groups.Length(); ++k) {
    const std::int64_t step = std::int64_t{groups[k].B} - groups[k - 1].B;
    id += std::min<std::int64_t>(step, 1);
    if (id < std::numeric_limits<std::int32_t>::min()) return false;
    closed[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(id);
  }
  for (int k = 0; k < groups.Length(); ++k) groups[k].B = closed[static_cast<std::size_t>(k)];
  return true;
}

// Every entry with the id of Row takes Row's width, whatever it is: a width
// read from a file may lie beyond what the grid offers.
void ShareGroupWidth(Points& groups, int row) {
  const TIntPair owner = groups[row];
  for (TIntPair& group : groups) {
    if (group.B == owner.B) group.A = owner.A;
  }
}

}  // namespace

void InitRowGroups(Points& groups, int rowCount) {
  if (groups.Length() == rowCount) return;
  groups.clear();
  for (int r = 0; r < rowCount; ++r) groups.push_back(TIntPair{1, r});
}

bool SetGroupWidth(Points& groups, int row, int width) {
  if (width < kMinGroupWidth || width > kMaxGroupWidth || !RowExists(groups, row)) return false;
  const std::int32_t id = groups[row].B;
  for (TIntPair& group : groups) {
    if (group.B == id) group.A = width;
  }
  return true;
}

bool SetLayerId(Points& groups, int row, int id) {
  if (row <= 0 || !RowExists(groups, row)) return false;
  if (id < 0 || id > groups.Length() - 1) return false;
  if (row + 1 < groups.Length() && groups[row + 1].B < id) return false;
  Points moved = groups;
  moved[row].B = id;
  if (!CloseIdGaps(moved)) return false;
  ShareGroupWidth(moved, row);
  groups = std::move(moved);
  return true;
}

bool SetWidthsFrom(Points& groups, int row, int width) {
  if (!SetGroupWidth(groups, row, width)) return false;
  for (int k = row; k < groups.Length(); ++k) groups[k].A = width;
  return true;
}

bool SetHeightsFrom(Points& groups, int row, int height) {
  if (height < kMinGroupHeight || height > kMaxGroupHeight || !RowExists(groups, row)) return false;
  const std::int32_t start = groups[row].B;
  for (int k = row; k < groups.Length(); ++k) groups[k].B = start + (k - row) / height;
  // One width per group, as the blocks are built: each group takes the
  // width of its first row.
  for (int k = 1; k < groups.Length(); ++k) {
    if (groups[k].B == groups[k - 1].B) groups[k].A = groups[k - 1].A;
  }
  return true;
}

std::optional<QSize> SmoothnessEllipseSize(double ratio) {
  if (!(ratio >= 0.001 && ratio <= 100.0)) return std::nullopt;
  if (ratio > 1.0) return QSize(20, RoundHalfEvenInt(20.0 / ratio));
  return QSize(RoundHalfEvenInt(20.0 * ratio), 20);
}

}  // namespace halvex
