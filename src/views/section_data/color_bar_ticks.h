#pragma once
// The axis of the model section's colour bar as plain computations: the tick
// search, the rows of the ticks and the texts of their labels. The widget
// only draws what these return.

#include <cstdint>
#include <string>

#include "engine/base/arrays.h"

namespace halvex {

struct ColorBarTick {
  double Value = 0.0;     // the scale value of the tick
  int Row = 0;            // chart row of the major tick
  bool HasMinor = false;  // a minor tick halfway to the previous tick
  int MinorRow = 0;
  std::string Label;       // fixed-point text of Value
  bool LabelShown = false;  // false where it would overlap the previous label
  int LabelTop = 0;         // chart row of the label's top
};

// The cursor marker beside the bar.
struct ColorBarMarker {
  int Row = 0;      // row of the cursor value on the bar
  int TipRow = 0;   // row the triangle points at
  bool AtEnd = false;  // the value is at or beyond an end of the scale (drawn red)
};

// Tick values of a linear range on a bar Height pixels high whose labels are
// LabelHeight pixels high: the multiples inside [Min, Max] of the step of the
// 1-2-5 family whose labels fill about 70 % of the bar; one tick at the
// middle when fewer than three labels fit; none for an empty range.
arofdoubleM ColorBarTickCount(int Height, int LabelHeight, double Min, double Max);

// Decimals that show a tick label distinctly: the larger of those needed by
// each of two neighbouring ticks and by their difference, at least 0.
int TickDecimals(double value, double next);

// The ticks of a bar from Top to Top + Height, largest value first, for the
// scale Min..Max in Mode (0 linear, 1 logarithmic, 2 signed logarithmic with
// constant C); no ticks for another mode.
DynArray<ColorBarTick> ColorBarAxisTicks(int Top, int Height, int LabelHeight, double Max,
                                         double Min, std::uint8_t Mode, double C);

// Value in fixed-point notation with the given decimals ("." as the point).
std::string FixedText(double value, int decimals);

}  // namespace halvex
