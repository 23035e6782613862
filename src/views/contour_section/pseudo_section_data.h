#pragma once
// The data of the contour section and every algorithm on it that needs no
// widget: the node grid draped under the relief and cut into triangles, the
// value range, the contour levels with their colours, the bounds and the
// mapping of working coordinates to picture pixels. The widget
// (TPseudoSection2d) adds the chart, the picture and the menu on top.

#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/arrays.h"
#include "engine/base/no_value.h"

namespace halvex {

// A mesh node. X and Y are working coordinates (the axis transform of the
// display coordinates DispX and DispY), Y being depth, positive downwards.
struct dVertex3d {
  double X = 0.0;
  double Y = 0.0;
  double Value = 0.0;
  std::uint8_t OnEdge = 0;
  double DispX = 0.0;
  double DispY = 0.0;
  std::string Caption;
};

// A triangle of the mesh; edge i joins Vertex[i] and Vertex[(i + 1) mod 3].
// Node and triangle numbers are 1-based; neighbour 0 means the border.
struct TTriangleRec {
  std::array<std::int32_t, 3> Vertex{};
  std::array<std::int32_t, 3> Neighbor{};
  std::array<std::uint8_t, 3> SharedEdge{};
  std::array<std::int32_t, 3> OnBorder{};
  std::array<std::uint8_t, 3> Visited{};
};

// A picture pixel: P rounded as the system rounds (to the nearest integer,
// ties to the even one). Results beyond a range no drawing surface has use
// for are clamped, so the rounding cannot overflow; NaN gives 0. Every
// point of the picture passes here, so it is done inline: within the range
// the floor and the fraction are exact.
inline int PicturePixel(double p) {
  constexpr double kPixelLimit = 1.0e8;
  if (std::isnan(p)) return 0;
  const double x = std::clamp(p, -kPixelLimit, kPixelLimit);
  int below = static_cast<int>(x);  // towards zero
  if (below > x) --below;
  const double fraction = x - below;
  if (fraction > 0.5 || (fraction == 0.5 && (below & 1) != 0)) ++below;
  return below;
}

class PseudoSectionData {
 public:
  // The mesh stores, the grid-point markers and the recorded picture are
  // sized from the grid; this much memory is what they may take together.
  static constexpr std::size_t kMemoryBudget = std::size_t{512} << 20;
  // What one node costs: itself, its two triangles, its marker and its
  // share of the picture (about one and a half band polygons and a piece of
  // isoline per triangle).
  static constexpr std::size_t kBytesPerNode =
      sizeof(dVertex3d) + 2 * sizeof(TTriangleRec) + 64 + 2 * 240;
  // The largest grid the budget allows; a larger one loses its deepest rows
  // and the user is told so.
  static constexpr long long kMaxNodes = static_cast<long long>(kMemoryBudget / kBytesPerNode);

  PseudoSectionData();
  virtual ~PseudoSectionData() = default;

  void SetDefaults();

  // ---- Mesh
  // Builds the mesh from the grid fields (FGridMode must be set); Rebuild
  // false keeps the triangles, bounds and scales and refreshes only the node
  // values, their captions and the range.
  void PrepareMesh(bool Rebuild);
  void GridToMesh(arofdoubleM XNodes, arofdoubleM ZNodes, arofdoubleM ReliefShift,
                  ararofdoubleM Values, bool Rebuild);
  static int NodeIndex(int ix, int iz, int nz) { return nz * ix + iz + 1; }

  // ---- Range and levels
  // Sets FRangeMin/FRangeMax from the user limits when they are in force,
  // else from the data range, which then also becomes the user limits.
  void ApplyRangeRule();
  bool UserLimitsInForce() const;
  void ComputeLevels();

  // ---- Bounds, scales and pixels
  void GetDisplayBounds(double& XMin, double& XMax, double& YMin, double& YMax) const;
  void GetWorkBounds(double& XMin, double& XMax, double& YMin, double& YMax) const;
  void UpdateScales(double& XMin, double& XMax, double& YMin, double& YMax);
  // Working coordinates to picture pixels, clamped to the integer range.
  int XToPixel(double X) const { return PicturePixel((X - FXMin) * FXScale); }
  int YToPixel(double Y) const { return PicturePixel((Y - FYMin) * FYScale); }
  // The pixel of a working point; false (and no pixel) for a point that is
  // not finite, which a drawing skips.
  bool PixelOf(double X, double Y, QPoint& pixel) const {
    if (!std::isfinite(X) || !std::isfinite(Y)) return false;
    pixel = QPoint(XToPixel(X), YToPixel(Y));
    return true;
  }

  // ---- Drawing without a device: polygons and polylines in picture pixels
  // with colours (red in the lowest byte) go to these sinks.
  using PolygonSink = std::function<void(const std::vector<QPoint>& points, std::int32_t color)>;
  // Band fill of every triangle, in ascending order.
  void FillTriangles(const PolygonSink& fill) const;
  void FillTriangle(int T, const PolygonSink& fill) const;
  // The isolines of every level, smoothed, each as one polyline.
  void DrawIsolines(const PolygonSink& polyline);

  // Level crossings shared by the band fill and the isolines.
  static double LinearInterp(double Ca, double Za, double Cb, double Zb, double L) {
    return Ca + (L - Za) * (Cb - Ca) / (Zb - Za);
  }
  static bool LevelStrictlyBetween(double L, double Za, double Zb) {
    return (Za < Zb) ? (Za < L && L < Zb) : (Zb < L && L < Za);
  }
  // The crossing of level L on edge Edge of triangle T (working coordinates).
  TComplexD EdgeCrossing(int T, int Edge, double L) const;
  bool EdgeCrossed(int T, int Edge, double L) const;

  // The node limit in force; tests lower it.
  long long FMaxNodes = kMaxNodes;
  // Message seam for the node-limit warning; the widget shows a box.
  std::function<void(const std::string& text)> FShowMessage;
  // While it answers true (an inversion is running) no message is shown.
  std::function<bool()> FSuppressMessages;

  // ---- Fields
  bool FRenderFill = true;
  int FMetaWidth = 4000;
  int FMetaHeight = 3000;
  std::vector<dVertex3d> FVertices;
  std::vector<TTriangleRec> FTriangles;
  std::int32_t FMinContourColor = 0x0000FF;
  std::int32_t FMaxContourColor = 0xFF0000;
  std::int32_t FMinIsolineColor = 0xFF0000;
  std::int32_t FMaxIsolineColor = 0x0000FF;
  arofintM FMidColors{0x00FFFF, 0x008000};
  int FLevelCount = 15;
  double FRangeMax = 0.0, FRangeMin = 0.0;
  double FUserMax = NoValue, FUserMin = NoValue;
  double FDataMax = 0.0, FDataMin = 0.0;
  bool FUseUserLimits = false;
  bool FShowIsolines = true;
  bool FLogScale = false;
  bool FShowColorBar = true;
  arofintM FIsolineColors;
  arofintM FBandColors;
  arofintM FPalette;
  arofdoubleM FLevels;
  double FYMin = 0.0, FYMax = 0.0, FXMax = 0.0, FXMin = 0.0;
  double FXExtent = 0.0, FYExtent = 0.0;
  int FTriangleCount = 0;
  int FVertexCount = 1;
  std::string FUnitLabel;
  double FXScale = 0.0, FYScale = 0.0;
  arofdoubleM FMeshXNodes, FMeshReliefShift;
  arofboolM FMeshXNodeLocked;
  bool FGridMode = false;
  arofdoubleM FXNodes;
  arofdoubleM FZNodes;
  arofdoubleM FReliefShift;
  ararofdoubleM FGridValues;
  double FReliefStretch = 0.0;
  bool FExtendBottom = true;

 protected:
  // Called by PrepareMesh after the mesh changed; the widget refreshes its
  // grid-point markers.
  virtual void MeshPrepared(bool /*Rebuild*/) {}

 private:
  void WarnLargeGrid(int nx, int nz, int shownRows);
  void BuildTriangles(int nx, int nz);
  void RoundLevels();
  // Whether the levels are numbers in ascending order (ties allowed): then
  // the level a value reaches can be searched for instead of scanned.
  bool LevelsAscending() const;
  void NudgeValuesOffLevels();
  // Traces level L through the triangles listed in Crossed (ascending), the
  // only ones whose values lie on both sides of it.
  void TraceLevel(double L, const std::vector<int>& crossed, const PolygonSink& polyline);
  bool TraceStep(int& T, int& E, TComplexD& P, double L);
  // Buffers a band fill reuses from one triangle to the next.
  struct BandScratch {
    std::vector<QPoint> polygon;
    std::vector<QPoint> boundary;
    bool levelsAscending = false;
  };
  void FillTriangle(int T, const PolygonSink& fill, BandScratch& scratch) const;
  // First: the first level at or above the lowest value (N for none);
  // Last: the last level at or below the highest (0 for none).
  void LevelRange(int& First, int& Last, double Za, double Zb, double Zc, bool ascending) const;
  bool NextCrossing(int T, int Edge, double L, TComplexD& P) const;
  std::array<TComplexD, 8> BuildBandPolygon(int T, int EdgeA, int EdgeB, double L) const;
  // The corners (0..2) at the ends of edge E, which contains corner M: Mid
  // the other corner of E, Top the third one; Flag when Mid follows M.
  static void EdgeEndpoints(int M, int E, int& Mid, bool& Flag, int& Top);

  // The grid shape of the last node-limit message: it is shown once per shape.
  int warnedNx_ = -1, warnedNz_ = -1;
};

// Decimals of a colour-bar label for Level with Spacing to its neighbour.
int LevelLabelDecimals(double level, double spacing);

// A label of the colour bar: level Level (index into the levels), its text
// and the top of the text in pixels.
struct ColorBarLabel {
  int Level = 0;
  int TextTop = 0;
  std::string Text;
};

// The labels of a colour bar of Height pixels from Top, one band row per
// band with the highest band at the top, for text TextHeight pixels high.
// A label that would overlap the one above it is left out.
std::vector<ColorBarLabel> ColorBarLabels(const arofdoubleM& levels, int top, int height,
                                          double textHeight);

// The smoothed curve through the crossing points of one isoline, as the
// working points of one polyline (open lines end exactly in their first and
// last point; closed lines close smoothly).
std::vector<TComplexD> SmoothIsoline(const arofcomplexM& points, bool closed);

}  // namespace halvex
