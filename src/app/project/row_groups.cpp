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

// The rows of Row's group: the run of equal ids around it. An id that comes
// back further down starts a group of its own, as the blocks are built.
std::pair<int, int> GroupRun(const Points& groups, int row) {
  const std::int32_t id = groups[row].B;
  int first = row;
  int last = row;
  while (first > 0 && groups[first - 1].B == id) --first;
  while (last + 1 < groups.Length() && groups[last + 1].B == id) ++last;
  return {first, last};
}

void SetRunWidth(Points& groups, int row, std::int32_t width) {
  const auto [first, last] = GroupRun(groups, row);
  for (int k = first; k <= last; ++k) groups[k].A = width;
}

// A row that joined a group takes the group's width (that of its first
// row, which the blocks are built with); a row alone keeps its own. A width
// read from a file may lie beyond what the grid offers and is kept.
void JoinGroupWidth(Points& groups, int row) {
  const auto [first, last] = GroupRun(groups, row);
  const int owner = first < row ? first : (last > row ? row + 1 : row);
  SetRunWidth(groups, row, groups[owner].A);
}

// Ids from Row down in groups of Height rows, counted on from Row's id;
// false, with nothing changed, when they would pass the integer range.
bool CountHeightsFrom(Points& groups, int row, int height) {
  const std::int64_t start = groups[row].B;
  if (start + (groups.Length() - 1 - row) / height > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  for (int k = row; k < groups.Length(); ++k) {
    groups[k].B = static_cast<std::int32_t>(start + (k - row) / height);
  }
  return true;
}

}  // namespace

void InitRowGroups(Points& groups, int rowCount) {
  if (groups.Length() == rowCount) return;
  groups.clear();
  for (int r = 0; r < rowCount; ++r) groups.push_back(TIntPair{1, r});
}

bool SetGroupWidth(Points& groups, int row, int width) {
  if (width < kMinGroupWidth || width > kMaxGroupWidth || !RowExists(groups, row)) return false;
  SetRunWidth(groups, row, width);
  return true;
}

bool SetLayerId(Points& groups, int row, int id) {
  if (row <= 0 || !RowExists(groups, row)) return false;
  if (id < 0 || id > groups.Length() - 1) return false;
  if (row + 1 < groups.Length() && groups[row + 1].B < id) return false;
  // The id the row holds: no group changes, not even the widths a file
  // gave the rows of one group.
  if (groups[row].B == id) return true;
  Points moved = groups;
  moved[row].B = id;
  if (!CloseIdGaps(moved)) return false;
  JoinGroupWidth(moved, row);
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
  Points counted = groups;
  // Ids a file put at the end of the integer range are renumbered from 0
  // first (the groups stay as they are), so the count on from them fits.
  if (!CountHeightsFrom(counted, row, height) &&
      !(CloseIdGaps(counted) && CountHeightsFrom(counted, row, height))) {
    return false;
  }
  // One width per group, as the blocks are built: each group takes the
  // width of its first row.
  for (int k = 1; k < counted.Length(); ++k) {
    if (counted[k].B == counted[k - 1].B) counted[k].A = counted[k - 1].A;
  }
  groups = std::move(counted);
  return true;
}

std::optional<QSize> SmoothnessEllipseSize(double ratio) {
  if (!(ratio >= 0.001 && ratio <= 100.0)) return std::nullopt;
  if (ratio > 1.0) return QSize(20, RoundHalfEvenInt(20.0 / ratio));
  return QSize(RoundHalfEvenInt(20.0 * ratio), 20);
}

}  // namespace halvex
