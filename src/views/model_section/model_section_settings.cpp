// The settings line of the model section: its look as 21 numbers.

#include <cmath>
#include <cstdint>

#include "engine/text/line_parsers.h"
#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

namespace {

// Twenty integers (fifteen read as 32-bit values, five as bytes), then the one floating-point
// number FSymLogC; SettingsFromString needs all of them.
constexpr int kSettingsCount = 21;

// Each number goes after a space, so the finished line starts with one and its fields are
// separated by single spaces.
void AppendNumber(std::string& line, long long value) {
  line += ' ';
  line += std::to_string(value);
}

// Colours are written as their signed 32-bit value, which keeps each one inside the range
// ReadInt32 accepts when the line is read back.
long long AsSigned32(ModelSectionData::Color color) {
  return static_cast<std::int32_t>(color);
}

// Numbers 1 to 15 are 32-bit integers.
bool ReadInt32(double x, std::int32_t& out) {
  // Half-way values go to the even neighbour: 2.5 reads as 2 and 3.5 as 4. NaN fails both
  // comparisons below and is refused.
  const double r = RoundHalfEvenToDouble(x);
  if (!(r >= INT32_MIN && r <= INT32_MAX)) return false;
  out = static_cast<std::int32_t>(r);
  return true;
}

// Numbers 16 to 20 keep the lowest byte of their integer.
bool ReadByte(double x, std::uint8_t& out) {
  const double r = RoundHalfEvenToDouble(x);
  // Any value in the range of long long is taken and only its low byte survives, so -1 reads as
  // 255 and 257 as 1.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
  out = static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<long long>(r)) & 0xFFu);
  return true;
}

}  // namespace

// The 21 numbers go out in the order SettingsFromString's switch reads them back, so moving one
// here needs the same move there.
std::string ModelSectionData::SettingsToString() const {
  const ChartMargins margins = GetChartMargins();
  std::string line;
  AppendNumber(line, AsSigned32(FMaxColor));
  AppendNumber(line, AsSigned32(FMinColor));
  AppendNumber(line, FMidColors[0]);
  AppendNumber(line, FMidColors[1]);
  AppendNumber(line, margins.Left);
  AppendNumber(line, margins.Right);
  AppendNumber(line, margins.Top);
  AppendNumber(line, margins.Bottom);
  AppendNumber(line, AsSigned32(FGridColor));
  AppendNumber(line, AsSigned32(FBorderColor));
  AppendNumber(line, AsSigned32(FSelectionColor));
  AppendNumber(line, AsSigned32(FFixedColor));
  AppendNumber(line, FObjectDiffPercent);
  AppendNumber(line, FWandPercent);
  AppendNumber(line, FAlterPercent);
  AppendNumber(line, FSelectionColorDefault ? 1 : 0);
  AppendNumber(line, FShowObjectBorders ? 1 : 0);
  AppendNumber(line, FShowMesh ? 1 : 0);
  AppendNumber(line, FShowColorBar ? 1 : 0);
  AppendNumber(line, FScaleMode);
  line += ' ';
  line += FloatToStrAuto(0, true, FSymLogC);
  return line;
}

// Fields are set one by one in line order, so a short or damaged line
// changes exactly the fields before its first missing or bad number.
bool ModelSectionData::SettingsFromString(std::string_view S, bool /*Flag*/) {
  const arofdoubleM numbers = ParseFloatLine(S, 0);
  for (int i = 0; i < kSettingsCount; ++i) {
    if (i >= numbers.Length()) return false;
    const double x = numbers[i];
    // The last number is stored as parsed, without rounding or a range check.
    if (i == 20) {
      FSymLogC = x;
      continue;
    }
    std::int32_t value = 0;
    std::uint8_t byte = 0;
    // Indices 0 to 14 fill value and 15 to 19 fill byte. A refused number returns false before its
    // field is touched.
    if (i < 15 ? !ReadInt32(x, value) : !ReadByte(x, byte)) return false;
    const auto color = static_cast<Color>(value);
    // The current margins are fetched on each pass, so setting one margin keeps the other three.
    ChartMargins margins = GetChartMargins();
    switch (i) {
      case 0: FMaxColor = color; break;
      case 1: FMinColor = color; break;
      case 2: FMidColors[0] = value; break;
      case 3: FMidColors[1] = value; break;
      case 4: margins.Left = value; SetChartMargins(margins); break;
      case 5: margins.Right = value; SetChartMargins(margins); break;
      case 6: margins.Top = value; SetChartMargins(margins); break;
      case 7: margins.Bottom = value; SetChartMargins(margins); break;
      case 8: FGridColor = color; break;
      case 9: FBorderColor = color; break;
      case 10: FSelectionColor = color; break;
      case 11: FFixedColor = color; break;
      case 12: FObjectDiffPercent = value; break;
      case 13: FWandPercent = value; break;
      case 14: FAlterPercent = value; break;
      case 15: FSelectionColorDefault = byte != 0; break;
      case 16: FShowObjectBorders = byte != 0; break;
      case 17: FShowMesh = byte != 0; break;
      case 18: FShowColorBar = byte != 0; break;
      // Index 19 is the scale mode. Index 20 never reaches the switch.
      default: FScaleMode = byte; break;
    }
  }
  // Reached only once all 21 numbers are stored. The palette is then rebuilt from the new maximum,
  // middle and minimum colours.
  RebuildPalette();
  return true;
}

}  // namespace halvex
