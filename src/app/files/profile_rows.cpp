/*
 * Reads one text row of a profile into a station or relief point, or gives the reason the row is
 * left out. Each reader first asks whether the line holds any number; a line with none is text
 * between rows. Otherwise the leading items are read through ReadRowValue, stopping at the first
 * item that is no number or is missing, and coordinates and values are checked against their
 * limits. The output is written only when no problem was found, so a refused row leaves the
 * station or point as it was.
 */
#include "app/files/profile_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/no_value.h"
#include "engine/text/line_parsers.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"

namespace halvex {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string NumberText(double value) { return FloatToStrAuto(6, true, value); }

// The first Count items of Line; fewer when the line has fewer.
std::vector<std::string_view> LeadingItems(std::string_view line, std::size_t count) {
  std::vector<std::string_view> items;
  // The callback answers false once Count items are held, so only the leading items are taken from
  // a long row.
  ForEachToken(line, [&items, count](std::string_view token) {
    items.push_back(token);
    return items.size() < count;
  });
  return items;
}

bool HasAnyNumber(std::string_view line) {
  bool found = false;
  ForEachToken(line, [&found](std::string_view token) {
    // A "*" reads as NoValue, so a line such as "* * *" counts as a row, not as text.
    found = ReadRowValue(token).has_value();
    return !found;
  });
  return found;
}

// Why Value cannot stand as the coordinate Name, empty when it can.
std::string CoordinateProblem(const char* name, double value) {
  if (IsNoValue(value)) return std::string(name) + " is not a number";
  if (std::fabs(value) > kMaxProfileCoordinate) {
    return std::string(name) + " " + NumberText(value) + " lies beyond " + NumberText(kMaxProfileCoordinate) +
           " m";
  }
  return {};
}

// The numbers of the first Count items, or the problem with the first
// item that is not one (or that is missing).
std::string ReadLeadingNumbers(std::string_view line, std::size_t count, const char* fields,
                               std::vector<double>& numbers) {
  const std::vector<std::string_view> items = LeadingItems(line, count);
  for (std::string_view item : items) {
    const std::optional<double> value = ReadRowValue(item);
    // The first item that is no number ends the reading, e.g. "12.5 abc 3" gives "\"abc\" is not a
    // number".
    if (!value) return Quoted(item) + " is not a number";
    numbers.push_back(*value);
  }
  // Reached only when every item present was a number: "5 7" with a count of 3 gives "it holds 2
  // items where 3 are needed (x, value and height)".
  if (items.size() < count) {
    return "it holds " + std::to_string(items.size()) + " item" + (items.size() == 1 ? "" : "s") +
           " where " + std::to_string(count) + " are needed (" + fields + ")";
  }
  return {};
}

// Why Value cannot stand as an observed value, empty when it can; a
// missing value ("*", "NAN") is a station without a measurement.
std::string ValueProblem(double value) {
  // NoValue passes unchecked, so a station with "*" for its value is taken.
  if (IsNoValue(value) || std::fabs(value) <= kMaxObservedValue) return {};
  return "the value " + NumberText(value) + " lies beyond " + NumberText(kMaxObservedValue) +
         ", where no misfit can be computed";
}

}  // namespace

std::optional<double> ReadRowValue(std::string_view token) {
  if (token == "*") return NoValue;
  const std::optional<double> value = ReadReal23(token);
  if (value && std::isinf(*value)) return std::nan("");
  return value;
}

RowReading ReadStationRow(std::string_view line, tstation& station) {
  RowReading reading;
  if (!HasAnyNumber(line)) {
    reading.isText = true;
    return reading;
  }
  std::vector<double> numbers;
  reading.problem = ReadLeadingNumbers(line, 3, "x, value and height", numbers);
  if (!reading.problem.empty()) return reading;
  // The checks run x, then height, then value, and only the first problem found is reported.
  reading.problem = CoordinateProblem("x", numbers[0]);
  if (reading.problem.empty()) reading.problem = CoordinateProblem("the height", numbers[2]);
  const double value = numbers[1];
  if (reading.problem.empty()) reading.problem = ValueProblem(value);
  if (!reading.problem.empty()) return reading;
  // The station is reset before filling, so nothing from a station read earlier carries over.
  station = tstation{};
  station.X = numbers[0];
  station.Observed = value;
  station.Depth = station.Elev = numbers[2];
  station.Calculated = 0.0;
  // The fourth item is the weight when it is a number; a word there begins
  // a comment.
  const std::vector<std::string_view> items = LeadingItems(line, 4);
  station.Weight = 1.0;
  if (items.size() == 4) {
    if (const std::optional<double> weight = ReadRowValue(items[3])) station.Weight = *weight;
  }
  return reading;
}

RowReading ReadReliefRow(std::string_view line, TComplexD& point) {
  RowReading reading;
  if (!HasAnyNumber(line)) {
    reading.isText = true;
    return reading;
  }
  std::vector<double> numbers;
  reading.problem = ReadLeadingNumbers(line, 2, "x and elevation", numbers);
  if (reading.problem.empty()) reading.problem = CoordinateProblem("x", numbers[0]);
  if (reading.problem.empty()) reading.problem = CoordinateProblem("the elevation", numbers[1]);
  if (reading.problem.empty()) point = TComplexD{numbers[0], numbers[1]};
  return reading;
}

RowReading ReadColumnRow(std::string_view line, int positionColumn, int valueColumn, tstation& station) {
  RowReading reading;
  if (!HasAnyNumber(line)) {
    reading.isText = true;
    return reading;
  }
  // The row must reach the later of the two columns: position 0 and value 2 need 3 items.
  const std::size_t count = static_cast<std::size_t>(std::max(positionColumn, valueColumn)) + 1;
  const std::vector<std::string_view> items = LeadingItems(line, count);
  if (items.size() < count) {
    reading.problem = "it holds " + std::to_string(items.size()) + " item" + (items.size() == 1 ? "" : "s") +
                      " where the columns named in the header need " + std::to_string(count);
    return reading;
  }
  const std::string_view positionItem = items[static_cast<std::size_t>(positionColumn)];
  const std::string_view valueItem = items[static_cast<std::size_t>(valueColumn)];
  const std::optional<double> x = ReadRowValue(positionItem);
  const std::optional<double> value = ReadRowValue(valueItem);
  // The position is checked before the value, and the coordinate limit only once both are numbers.
  if (!x) {
    reading.problem = "the position " + Quoted(positionItem) + " is not a number";
  } else if (!value) {
    reading.problem = "the value " + Quoted(valueItem) + " is not a number";
  } else {
    reading.problem = CoordinateProblem("x", *x);
  }
  // Value is dereferenced only when no problem was set, which means both ReadRowValue calls
  // succeeded.
  if (reading.problem.empty()) reading.problem = ValueProblem(*value);
  if (!reading.problem.empty()) return reading;
  // Only X and Observed are set; depth, height and weight keep the defaults of a fresh tstation.
  station = tstation{};
  station.X = *x;
  station.Observed = *value;
  return reading;
}

}  // namespace halvex
