#pragma once
// The shadow of a legend, title or mark frame.

#include <algorithm>

#include "chart/look/tcolor.h"

namespace halvex {

struct TChartShadow {
  TColor Color = clGray;
  int HorizSize = 0;
  int Transparency = 0;  // percent
  int VertSize = 0;

  int Size() const { return std::max(HorizSize, VertSize); }
  void SetSize(int size) { HorizSize = VertSize = size; }
  bool Visible() const { return HorizSize != 0 || VertSize != 0; }

  friend bool operator==(const TChartShadow&, const TChartShadow&) = default;
};

}  // namespace halvex
