// Cell values, the half-space value, the colour scale and the palette.

#include <algorithm>
#include <cmath>

#include "views/rendering/color_ramp.h"
#include "engine/base/round_half_even.h"
#include "engine/numerics/sym_log.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

// Clamps V in place, so callers see the clamped number.
void ModelSectionData::ClampValue(double& V) {
  if (V < kMinValue) V = kMinValue;
  if (V > kMaxValue) V = kMaxValue;
}

// An overlay shows the model through every cell that it holds at the
// half-space value.
double ModelSectionData::CellValue(int IX, int IZ) const {
  const double v = FLayers[FCurrentLayer][IX][IZ];
  return v == FHalfSpaceValue ? FLayers[0][IX][IZ] : v;
}

bool ModelSectionData::SetCellValue(int IX, int IZ, double& V) {
  // V is clamped in the caller's variable too.
  ClampValue(V);
  if (FFixed[IX][IZ] != 0) {
    // A fixed cell's inversion limits always contain its value.
    TComplexD& limits = FLimits[IX][IZ];
    // Example: limits 10..100 with V = 5 widen to 5..100.
    if (limits.re > V) limits.re = V;
    if (limits.im < V) limits.im = V;
  }
  double& stored = FLayers[FCurrentLayer][IX][IZ];
  // The comparison runs after clamping, so a value clamped to what is already stored reports no
  // change.
  const bool changed = stored != V;
  stored = V;
  return changed;
}

void ModelSectionData::GetModelGrid(ararofdoubleM& G) const {
  // Column-major, with FColHigh + 1 columns of FRowHigh + 1 rows. Values come through CellValue,
  // so overlays show the model wherever they hold the half-space value.
  G = ararofdoubleM(static_cast<std::size_t>(FColHigh + 1),
                    arofdoubleM(static_cast<std::size_t>(FRowHigh + 1), 0.0));
  for (int c = 0; c <= FColHigh; ++c) {
    for (int r = 0; r <= FRowHigh; ++r) G[c][r] = CellValue(c, r);
  }
}

void ModelSectionData::SetHalfSpaceValue(double V) {
  if (FPreviewMode) return;
  ClampValue(V);
  for (auto& layer : FLayers) {
    for (auto& column : layer) {
      for (double& value : column) {
        // Cells still at the old half-space value follow it to the new one, so they keep reading
        // as half-space.
        if (value == FHalfSpaceValue) value = V;
      }
    }
  }
  FHalfSpaceValue = V;
  // The scale is only widened to include the new value, never narrowed.
  FScaleMin = std::min(FHalfSpaceValue, FScaleMin);
  FScaleMax = std::max(FHalfSpaceValue, FScaleMax);
  Fire(OnAfterChangingParameter);
}

void ModelSectionData::SetScale(int Mode, double A, double B, double F) {
  if (Mode == 0) {
    // Mode 0 spans a factor F on either side of the half-space value: 100 with F = 10 gives 10 to
    // 1000.
    FScaleMin = FHalfSpaceValue / F;
    FScaleMax = FHalfSpaceValue * F;
  } else if (Mode == 1) {
    if (!(A < B)) return;
    // Explicit limits must be ordered and, on a logarithmic scale, positive. Otherwise the scale
    // stays as it is, as it does for any other mode.
    if (FScaleMode == ScaleMode::Logarithmic && !(A > 0.0)) return;
    FScaleMin = A;
    FScaleMax = B;
  } else {
    return;
  }
  ClampValue(FScaleMin);
  ClampValue(FScaleMax);
}

// The linear range of the signed logarithm: three decades below the larger
// limit, so values near zero still get distinct colours.
void ModelSectionData::ComputeSymLogC() {
  double eMax = -100.0;
  double eMin = -100.0;
  if (FScaleMax != 0.0) eMax = std::ceil(std::log10(std::fabs(FScaleMax)));
  if (FScaleMin != 0.0) eMin = std::ceil(std::log10(std::fabs(FScaleMin)));
  // Example: limits 0.2 and 5000 give exponents 0 and 4, so C = 10^(4-3) = 10. A zero limit counts
  // as exponent -100.
  FSymLogC = std::pow(10.0, std::max(eMax, eMin) - 3.0);
}

double ModelSectionData::ClampToScale(double V) const {
  if (V < FScaleMin) return FScaleMin;
  if (V > FScaleMax) return FScaleMax;
  return V;
}

ModelSectionData::Color ModelSectionData::ValueToColor(double V) const {
  const double v = ClampToScale(V);
  const double n = FPaletteSteps;
  const double top = FScaleMax;
  const double bottom = FScaleMin;
  double k = 0.0;
  switch (FScaleMode) {
    case ScaleMode::Linear:
      // k is 0 at FScaleMax and n at FScaleMin, matching the palette's order: with limits 0..100
      // and 100 steps, a value of 25 gives k = 75.
      k = (top - v) * n / (top - bottom);
      break;
    case ScaleMode::Logarithmic:
      k = std::log(top / v) * n / std::log(top / bottom);
      break;
    case ScaleMode::SignedLogarithmic:
      k = (SymLog(top, FSymLogC) - SymLog(v, FSymLogC)) * n /
          (SymLog(top, FSymLogC) - SymLog(bottom, FSymLogC));
      break;
    default:
      return static_cast<Color>(FPalette[0]);
  }
  // An empty range or a logarithmic scale that reaches zero has no palette
  // position: such values take the maximum colour.
  if (!std::isfinite(k)) return static_cast<Color>(FPalette[0]);
  // k is clamped to 0..n and rounded half to even to pick the entry.
  return static_cast<Color>(FPalette[RoundHalfEvenInt(std::clamp(k, 0.0, n))]);
}

double ModelSectionData::ScaleDistancePercent(double A, double B) const {
  const double a = ClampToScale(A);
  const double b = ClampToScale(B);
  switch (FScaleMode) {
    case ScaleMode::Linear:
      // The distance is a percentage of the scale's span, measured in the scale's own terms. The
      // 1e-10 floor keeps an empty span from dividing by zero.
      return std::fabs(a - b) / std::max(1e-10, std::fabs(FScaleMax - FScaleMin)) * 100.0;
    case ScaleMode::Logarithmic:
      // Example: on a scale of 1..1000, the values 10 and 100 are 33.3 percent apart.
      return std::fabs(std::log(a / b)) /
             std::max(1e-10, std::fabs(std::log(FScaleMax / FScaleMin))) * 100.0;
    case ScaleMode::SignedLogarithmic:
      return std::fabs(SymLog(a, FSymLogC) - SymLog(b, FSymLogC)) /
             std::max(1e-10, std::fabs(SymLog(FScaleMax, FSymLogC) - SymLog(FScaleMin, FSymLogC))) *
             100.0;
    default:
      return 0.0;
  }
}

void ModelSectionData::RebuildPalette() {
  // The key order max, mid, mid, min puts the maximum colour at entry 0 and the minimum at entry
  // FPaletteSteps.
  const arofintM keys{static_cast<std::int32_t>(FMaxColor), FMidColors[0], FMidColors[1],
                      static_cast<std::int32_t>(FMinColor)};
  BuildColorRamp(FPaletteSteps, keys, FPalette);
}

}  // namespace halvex
