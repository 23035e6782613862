#pragma once
// The map between the values of an axis and pixels of the chart: linear,
// plain logarithmic (natural log) or LinLog. Pure code over the limits and
// the pixel ends, like a scale map of a plotting library.

namespace halvex {

struct AxisScale {
  // Inputs.
  double IMinimum = 0.0;
  double IMaximum = 0.0;
  int IStartPos = 0;  // left end of a horizontal axis, top end of a vertical one
  int IEndPos = 0;
  bool Horizontal = true;
  bool Inverted = false;
  bool Logarithmic = false;
  bool LinLog = false;  // a logarithmic axis using the LinLog transform
  double C = 1.0;       // LinLogConstant

  // Derived by Recompute.
  double IRange = 0.0;
  double IAxisSize = 0.0;
  double PixelsPerUnit = 0.0;
  double LogMin = 0.0;
  double LogMax = 0.0;
  double LogRange = 0.0;
  double LogScale = 0.0;

  void Recompute();

  // The transform of the axis: ln, LinLog or the identity.
  double Transform(double value) const;
  double InverseTransform(double t) const;

  // Value to pixel, fractional and rounded (ties to even, kept within the
  // integer range so that huge or invalid values cannot overflow).
  double CalcPosValueF(double value) const;
  int CalcPosValue(double value) const;

  // Pixel (integer or fractional) to value; the two ends give the limits
  // drawn there exactly.
  double CalcPosPoint(double pixel) const;

  // The length in pixels that a value spans (0 for values <= 0).
  int ValueToPixelLength(double value) const;

  double Center() const { return (IStartPos + IEndPos) / 2.0; }
  double LimitAtStart() const;
  double LimitAtEnd() const;
};

}  // namespace halvex
