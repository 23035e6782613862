#pragma once
// The rows of numbers that carry a profile into the program: stations
// (position, value, height, weight) and relief points (position,
// elevation). A row is taken whole or left out whole, with the reason, so
// a word typed into a row never moves the numbers after it into other
// columns, and a number the computation cannot use never reaches it.

#include <optional>
#include <string>
#include <string_view>

#include "app/project/station.h"
#include "engine/base/arrays.h"

namespace halvex {

// Positions, heights and relief elevations beyond this many metres (a
// hundred thousand kilometres, past any map grid's coordinates) are no
// survey: their squares in the field's formulas leave the number range.
inline constexpr double kMaxProfileCoordinate = 1e8;

// An observed anomaly beyond this (in nT or mGal; the Earth's whole field
// is below 1e5 nT and its gravity 1e6 mGal) is no measurement, and its
// square would make the misfit of an inversion infinite.
inline constexpr double kMaxObservedValue = 1e9;

// A token of a data or relief row as the project file writes it: "*" is
// NoValue, "NAN" and infinities read as not a number (no measurement).
std::optional<double> ReadRowValue(std::string_view token);

// A row read, or why it was left out (Problem not empty). A line with no
// number at all is text between the rows: neither taken nor a problem.
struct RowReading {
  bool isText = false;
  std::string problem;
};

// A station row: x, value and height must be the first three items, the
// weight (default 1) the fourth when it is a number; later items are
// comments. The value may be missing ("*", "NAN"); x and height must be
// numbers of at most kMaxProfileCoordinate.
RowReading ReadStationRow(std::string_view line, tstation& station);

// A relief row: x and elevation, the first two items, both numbers of at
// most kMaxProfileCoordinate; later items are comments.
RowReading ReadReliefRow(std::string_view line, TComplexD& point);

// A row of a column data file: the numbers in the columns PositionColumn
// and ValueColumn (item indexes), every item up to the later of them a
// number; items after it are not looked at.
RowReading ReadColumnRow(std::string_view line, int positionColumn, int valueColumn,
                         tstation& station);

}  // namespace halvex
