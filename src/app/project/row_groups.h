#pragma once
// Editing rules of the row groups of the inversion mesh (one entry per model
// row: A = column merge width, B = group id counted from 0). The program
// set-up dialog's grid edits them only through these functions, so the ids
// start at 0 and never rise by more than one from a row to the next. A
// group is a run of rows of one id, and its rows share one width. Rows
// below a group may take a lower id again: the engine makes a new group
// wherever the id changes, and so do these rules.

#include <QSize>

#include <optional>

#include "engine/base/int_pair.h"

namespace halvex {

inline constexpr int kMinGroupWidth = 1;
inline constexpr int kMaxGroupWidth = 19;
inline constexpr int kMinGroupHeight = 1;
inline constexpr int kMaxGroupHeight = 9;

// One entry per row (A 1, B the row) unless Groups already has RowCount
// entries, which are then kept as they are.
void InitRowGroups(Points& groups, int rowCount);

// Every row of the group of Row gets Width; false (nothing changed) for a
// width outside 1 .. 19 or a row that does not exist.
bool SetGroupWidth(Points& groups, int row, int width);

// Moves Row into group Id. Refused for the first row (its id is fixed), for
// an id below 0 or past the last entry, and for an id larger than the next
// row's. The ids are then renumbered from 0 without upward gaps (a lower id
// than the row above's stays lower: the engine starts a new group there)
// and a row that joined a group takes the group's width (one that stays
// alone keeps its own). The id the row holds changes nothing. Ids read
// from a file may be so far apart that the renumbering leaves the integer
// range: refused too.
bool SetLayerId(Points& groups, int row, int id);

// "Set widths": the group of Row gets Width, then every row from Row to the
// last; false for a width outside 1 .. 19.
bool SetWidthsFrom(Points& groups, int row, int width);

// "Set heights": the rows from Row to the last are put into groups of
// Height rows each, counted on from the id of Row, and every group takes
// the width of its first row; false for a height outside 1 .. 9. Ids a
// file put so high that the count would pass the integer range are
// renumbered from 0 first.
bool SetHeightsFrom(Points& groups, int row, int height);

// The ellipse that pictures the smoothness ratio R (horizontal to vertical):
// 20 pixels on its long side; none for R outside 0.001 .. 100.
std::optional<QSize> SmoothnessEllipseSize(double ratio);

}  // namespace halvex
