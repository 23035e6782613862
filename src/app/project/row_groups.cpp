#include "app/project/row_groups.h"

#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

bool RowExists(const Points& groups, int row) { return row >= 0 && row < groups.Length(); }

// Ids start at 0 and never jump by more than one from a row to the next.
void CloseIdGaps(Points& groups) {
  if (groups.empty()) return;
  const std::int32_t first = groups[0].B;
  for (TIntPair& group : groups) group.B -= first;
  for (int j = 0; j + 1 < groups.Length(); ++j) {
    const std::int32_t d = groups[j + 1].B - groups[j].B;
    if (d <= 1) continue;
    for (int k = j + 1; k < groups.Length(); ++k) groups[k].B -= d - 1;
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
  groups[row].B = id;
  CloseIdGaps(groups);
  return SetGroupWidth(groups, row, groups[row].A);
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
