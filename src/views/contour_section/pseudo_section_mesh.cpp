// The contour section's mesh, value range, levels, bounds and pixel mapping.

#include <algorithm>
#include <climits>
#include <cmath>
#include <charconv>
#include <string>

#include "engine/base/array_utils.h"
#include "views/rendering/color_ramp.h"
#include "engine/forward/mesh_drape.h"
#include "engine/text/number_text.h"
#include "engine/base/round_half_even.h"
#include "views/contour_section/pseudo_section_data.h"

namespace halvex {

namespace {

// Pixels per working unit; an extent of zero (or one that is not finite)
// puts every node on pixel 0 instead of dividing by zero.
// Stores are reused from one rebuild to the next; they grow with the grid
// and, at a rebuild (when no triangle refers to the old nodes any more),
// give memory back when a much smaller grid follows a large one.
template <class T>
void FitStore(std::vector<T>& store, std::size_t needed, bool mayShrink) {
  if (store.size() < needed) {
    store.resize(needed);
  } else if (mayShrink && store.size() > 4 * needed + 8192) {
    store.resize(needed);
    store.shrink_to_fit();
  }
}

double ScaleFor(int pixels, double extent) {
  if (!(extent > 0.0) || !std::isfinite(extent)) return 0.0;
  return pixels / extent;
}

}  // namespace

PseudoSectionData::PseudoSectionData() {
  FVertices.resize(1);
  FTriangles.resize(1);
  SetDefaults();
}

void PseudoSectionData::SetDefaults() {
  FShowColorBar = true;
  FLogScale = false;
  FMinContourColor = 0x0000FF;
  FMaxContourColor = 0xFF0000;
  FMidColors = arofintM{0x00FFFF, 0x008000};
  FMinIsolineColor = 0xFF0000;
  FMaxIsolineColor = 0x0000FF;
  FLevelCount = 15;
}

// ---- Mesh

void PseudoSectionData::PrepareMesh(bool Rebuild) {
  if (FGridMode) GridToMesh(FXNodes, FZNodes, FReliefShift, FGridValues, Rebuild);
  MeshPrepared(Rebuild);
}

void PseudoSectionData::WarnLargeGrid(int nx, int nz, int shownRows) {
  if (nx == warnedNx_ && nz == warnedNz_) return;
  // During an inversion the grid is redrawn after every iteration; a box
  // there would stop the run at each step.
  if (FSuppressMessages && FSuppressMessages()) return;
  warnedNx_ = nx;
  warnedNz_ = nz;
  if (!FShowMessage) return;
  const long long megabytes =
      (static_cast<long long>(nx) * nz * static_cast<long long>(kBytesPerNode) + (1 << 20) - 1) >> 20;
  std::string text = "Very large nodes number!\nThe grid of " + std::to_string(nx) + " x " +
                     std::to_string(nz) + " nodes would take about " + std::to_string(megabytes) +
                     " MB; the contour section holds at most " + std::to_string(FMaxNodes) +
                     " nodes, so ";
  text += shownRows >= 2 ? "it shows the upper " + std::to_string(shownRows) + " of the " +
                               std::to_string(nz) + " node rows."
                         : "it cannot show this grid.";
  FShowMessage(text);
}

void PseudoSectionData::GridToMesh(arofdoubleM XNodes, arofdoubleM ZNodes, arofdoubleM ReliefShift,
                                   ararofdoubleM Values, bool Rebuild) {
  const int nx = XNodes.Length();
  int nz = ZNodes.Length();
  if (ReliefShift.Length() != nx) ReliefShift = arofdoubleM(static_cast<std::size_t>(nx), 0.0);

  if (static_cast<long long>(nx) * nz > FMaxNodes) {
    const int fullNz = nz;
    while (static_cast<long long>(nx) * nz > FMaxNodes && nz >= 2) --nz;
    ZNodes.resize(static_cast<std::size_t>(nz));
    WarnLargeGrid(nx, fullNz, nz);
  }
  if (nx == 0 || nz == 0) return;

  const double smax = MaxOfArray(ReliefShift);
  const double smin = MinOfArray(ReliefShift);
  const double zlast = ZNodes[nz - 1];

  const std::size_t needed = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz) + 1;
  FitStore(FVertices, needed, Rebuild);
  int k = 0;
  for (int ix = 0; ix < nx; ++ix) {
    const arofdoubleM& column = Values[ix];
    for (int iz = 0; iz < nz; ++iz) {
      dVertex3d& v = FVertices[static_cast<std::size_t>(++k)];
      const double z = ZNodes[iz];
      v.X = v.DispX = XNodes[ix];
      v.Y = v.DispY = (iz == nz - 1 && FExtendBottom)
                          ? z + smax
                          : DrapedNodeDepth(ReliefShift[ix], z, zlast, smax, FReliefStretch);
      v.Value = column[iz];
      v.OnEdge = (ix == 0 || iz == 0 || ix == nx - 1 || iz == nz - 1) ? 1 : 0;
      v.Caption = FloatToStrAuto(0, true, v.Value);
    }
  }
  FVertexCount = k + 1;

  FDataMax = FDataMin = FVertices[1].Value;
  for (int i = 2; i < FVertexCount; ++i) {
    FDataMax = std::max(FDataMax, FVertices[static_cast<std::size_t>(i)].Value);
    FDataMin = std::min(FDataMin, FVertices[static_cast<std::size_t>(i)].Value);
  }
  ApplyRangeRule();
  if (FRangeMin == FRangeMax) {
    // A constant field: widen the range to two decades around the value,
    // kept ascending also for a negative value.
    const double a = FRangeMin / 100.0;
    const double b = FRangeMax * 100.0;
    FRangeMin = std::min(a, b);
    FRangeMax = std::max(a, b);
  }

  if (!Rebuild) return;
  FXMin = XNodes[0];
  FXMax = XNodes[nx - 1];
  FYMin = ZNodes[0] + smin;
  FYMax = ZNodes[nz - 1] + smax;
  FXExtent = FXMax - FXMin;
  FYExtent = FYMax - FYMin;
  FYScale = ScaleFor(FMetaHeight, FYExtent);
  FXScale = ScaleFor(FMetaWidth, FXExtent);
  BuildTriangles(nx, nz);
}

void PseudoSectionData::BuildTriangles(int nx, int nz) {
  const long long count = 2LL * (nx - 1) * (nz - 1);
  // The store follows the grid, which the node limit keeps within memory.
  FitStore(FTriangles, static_cast<std::size_t>(count) + 1, true);
  const int rows = nz - 1;
  for (int ix = 0; ix + 1 < nx; ++ix) {
    for (int iz = 0; iz + 1 < nz; ++iz) {
      const int a = NodeIndex(ix, iz, nz), b = NodeIndex(ix, iz + 1, nz);
      const int c = NodeIndex(ix + 1, iz + 1, nz), d = NodeIndex(ix + 1, iz, nz);
      const int t = 2 * (rows * ix + iz) + 1;
      TTriangleRec& lower = FTriangles[static_cast<std::size_t>(t)];
      TTriangleRec& upper = FTriangles[static_cast<std::size_t>(t) + 1];
      const bool left = ix == 0, bottom = iz == nz - 2, right = ix == nx - 2, top = iz == 0;

      lower.Vertex = {a, b, c};
      lower.Neighbor = {left ? 0 : t - 2 * rows + 1, bottom ? 0 : t + 3, t + 1};
      lower.SharedEdge = {1, 2, 0};
      lower.OnBorder = {left ? 1 : 0, bottom ? 1 : 0, 0};

      upper.Vertex = {a, c, d};
      upper.Neighbor = {t, right ? 0 : t + 2 * rows, top ? 0 : t - 2};
      upper.SharedEdge = {2, 0, 1};
      upper.OnBorder = {0, right ? 1 : 0, top ? 1 : 0};
    }
  }
  FTriangleCount = static_cast<int>(count);
}

// ---- Range and levels

bool PseudoSectionData::UserLimitsInForce() const {
  return FUseUserLimits && !IsNoValue(FUserMin) && !IsNoValue(FUserMax) && FUserMax > FUserMin &&
         (FUserMin > 0.0 || !FLogScale);
}

void PseudoSectionData::ApplyRangeRule() {
  if (UserLimitsInForce()) {
    FRangeMax = FUserMax;
    FRangeMin = FUserMin;
    return;
  }
  FRangeMax = FDataMax;
  FRangeMin = FDataMin;
  FUserMax = FDataMax;
  FUserMin = FDataMin;
}

void PseudoSectionData::ComputeLevels() {
  const int n = FLevelCount;
  if (n <= 0 || FTriangleCount < 3 || FVertexCount < 3) return;
  const bool logMode = FLogScale && FRangeMin > 0.0;
  double a = logMode ? std::log(FRangeMin) : FRangeMin;
  double b = logMode ? std::log(FRangeMax) : FRangeMax;
  if (std::fabs(a - b) < 1e-7) {
    if (logMode) {
      b = std::log(std::exp(b) * 10.0);
      a = std::log(std::exp(a) / 10.0);
    } else {
      b = 2.0 * b;
      a = a / 2.0;
    }
    if (a == b) b = 1.0;
  }
  const auto size = static_cast<std::size_t>(n);
  FLevels = arofdoubleM(size, 0.0);
  FBandColors = arofintM(size + 1, 0);
  FIsolineColors = arofintM(size, 0);
  for (int i = 0; i < n; ++i) {
    const double level = a + (b - a) * (i + 1) / (n + 1);
    FLevels[i] = logMode ? std::exp(level) : level;
  }
  RoundLevels();
  for (int i = 1; i + 1 < n; ++i) {
    if (FLevels[i - 1] < 0.0 && FLevels[i + 1] > 0.0) FLevels[i] = 0.0;
  }

  BuildColorRamp(200, arofintM{FMinContourColor, FMidColors[0], FMidColors[1], FMaxContourColor},
                 FPalette);
  for (int k = 0; k <= n; ++k) FBandColors[k] = FPalette[RoundHalfEvenInt(200.0 * k / n)];
  BuildColorRamp(200, arofintM{FMinIsolineColor, FMaxIsolineColor}, FPalette);
  for (int k = 0; k < n; ++k) FIsolineColors[k] = FPalette[RoundHalfEvenInt(200.0 * k / (n + 1))];

  NudgeValuesOffLevels();
}

void PseudoSectionData::RoundLevels() {
  // Each level goes to the decade of the smaller of its magnitude and its
  // spacing, taken from the unrounded levels.
  const arofdoubleM raw = FLevels;
  const int n = raw.Length();
  for (int i = 0; i < n; ++i) {
    if (raw[i] == 0.0) continue;
    double spacing = 0.0;
    if (i + 1 < n) spacing = raw[i + 1] - raw[i];
    else if (i > 0) spacing = raw[i] - raw[i - 1];
    double exponent = std::log10(std::fabs(raw[i]));
    if (spacing > 0.0) exponent = std::min(exponent, std::log10(spacing));
    const double d = std::pow(10.0, std::floor(exponent));
    if (!(d > 0.0) || !std::isfinite(d)) continue;
    FLevels[i] = RoundHalfEvenToDouble(raw[i] / d) * d;
  }
}

bool PseudoSectionData::LevelsAscending() const {
  for (int j = 0; j < FLevels.Length(); ++j) {
    if (std::isnan(FLevels[j]) || (j > 0 && FLevels[j] < FLevels[j - 1])) return false;
  }
  return true;
}

void PseudoSectionData::NudgeValuesOffLevels() {
  // No node may lie exactly on a level: the band fill and the tracing rely
  // on every level crossing an edge strictly between its ends or not at all.
  // Each level in turn moves a value that equals it, so a value moved onto
  // a later level moves again.
  const auto nudge = [](double& value) { value = value + (1e-20 + value / 100000.0); };
  const int n = FLevels.Length();
  const double* levels = FLevels.data();
  const bool ascending = LevelsAscending();
  for (int i = 1; i < FVertexCount; ++i) {
    double& value = FVertices[static_cast<std::size_t>(i)].Value;
    if (!ascending) {
      for (int j = 0; j < n; ++j) {
        if (value == levels[j]) nudge(value);
      }
      continue;
    }
    // Levels in order: the next level the value can equal is found by a
    // search from the one after the last that moved it.
    const double* from = levels;
    for (;;) {
      const double* at = std::lower_bound(from, levels + n, value);
      if (at == levels + n || !(*at == value)) break;
      nudge(value);
      from = at + 1;
    }
  }
}

// ---- Bounds, scales and pixels

void PseudoSectionData::GetDisplayBounds(double& XMin, double& XMax, double& YMin,
                                         double& YMax) const {
  if (FVertexCount < 2) return;
  XMin = XMax = FVertices[1].DispX;
  YMin = YMax = FVertices[1].DispY;
  for (int i = 2; i < FVertexCount; ++i) {
    const dVertex3d& v = FVertices[static_cast<std::size_t>(i)];
    XMin = std::min(XMin, v.DispX);
    XMax = std::max(XMax, v.DispX);
    YMin = std::min(YMin, v.DispY);
    YMax = std::max(YMax, v.DispY);
  }
}

void PseudoSectionData::GetWorkBounds(double& XMin, double& XMax, double& YMin,
                                      double& YMax) const {
  if (FVertexCount < 2) return;
  // A node without a working coordinate (a depth of 0 or less on a
  // logarithmic axis) is not drawn, so it must not stretch the picture.
  const auto extend = [](double value, double& lo, double& hi, bool& any) {
    if (!std::isfinite(value)) return;
    lo = any ? std::min(lo, value) : value;
    hi = any ? std::max(hi, value) : value;
    any = true;
  };
  bool anyX = false, anyY = false;
  for (int i = 1; i < FVertexCount; ++i) {
    const dVertex3d& v = FVertices[static_cast<std::size_t>(i)];
    extend(v.X, XMin, XMax, anyX);
    extend(v.Y, YMin, YMax, anyY);
  }
}

void PseudoSectionData::UpdateScales(double& XMin, double& XMax, double& YMin, double& YMax) {
  if (FVertexCount < 3) return;
  GetWorkBounds(XMin, XMax, YMin, YMax);
  FXMin = XMin;
  FXMax = XMax;
  FYMin = YMin;
  FYMax = YMax;
  FXExtent = FXMax - FXMin;
  FYExtent = FYMax - FYMin;
  FXScale = ScaleFor(FMetaWidth, FXExtent);
  FYScale = ScaleFor(FMetaHeight, FYExtent);
}

int LevelLabelDecimals(double level, double spacing) {
  if (level == 0.0) return 0;
  double exponent = std::log10(std::fabs(level));
  // Levels that rounding made equal have no spacing to go by.
  if (spacing > 0.0) exponent = std::min(exponent, std::log10(spacing));
  if (!std::isfinite(exponent)) return 0;
  return std::clamp(static_cast<int>(-std::floor(exponent)), 0, 15);
}

std::vector<ColorBarLabel> ColorBarLabels(const arofdoubleM& levels, int top, int height,
                                          double textHeight) {
  std::vector<ColorBarLabel> labels;
  const int n = levels.Length();
  const double rowHeight = static_cast<double>(height) / (n + 1);
  double lastBottom = -10.0;
  for (int i = 1; i <= n; ++i) {
    const int k = n - i;
    const double boundary = top + i * rowHeight;
    const double textTop = boundary - textHeight / 2.0;
    if (textTop < lastBottom) continue;  // the label above wins
    lastBottom = boundary + textHeight / 2.0;
    const double spacing =
        k > 0 ? levels[k] - levels[k - 1] : (n > 1 ? levels[1] - levels[0] : 0.0);
    // to_chars keeps the decimal point whatever the user's C locale.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, levels[k], std::chars_format::fixed,
                                      LevelLabelDecimals(levels[k], spacing));
    labels.push_back(ColorBarLabel{k, RoundHalfEvenInt(textTop), std::string(text, result.ptr)});
  }
  return labels;
}

}  // namespace halvex
