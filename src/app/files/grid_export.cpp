/*
 * Turns the model section into the text files that gridding and contouring programs read: a node
 * table with one value column per field mode present, a blanking outline and a colour level table.
 * BuildBlankingPolygon traces the ground, an optional slanted cut at each side, the mesh bottom
 * and the bounding box, placing the cuts through FirstBottomCrossing and SegmentIntersection. The
 * polygon holds negated depths and BlankingText adds Elevation, so its y values match the node
 * table's Z of Elevation minus depth.
 */
#include "app/files/grid_export.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/project/node_grid.h"
#include "app/files/text_file.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"
#include "views/section_data/model_section_data.h"
#include "views/contour_section/pseudo_section_data.h"

namespace halvex {
namespace {

std::string NodeCoordinate(double value) { return FloatToStrAuto(1, true, value); }

// A colour as the gridding programs read it: "R<red> G<green> B<blue>".
std::string ColorText(std::int32_t color) {
  // Bytes are taken from the low end: 0x0080FF gives red 255, green 128, blue 0, written "R255
  // G128 B0".
  const auto bits = static_cast<std::uint32_t>(color);
  return "\"R" + std::to_string(bits & 0xFFu) + " G" + std::to_string((bits >> 8) & 0xFFu) + " B" +
         std::to_string((bits >> 16) & 0xFFu) + "\"";
}

// Result of FirstBottomCrossing: found stays false when no bottom segment is met, and segment k is
// the bottom stretch from x node k to k + 1.
struct CutPoint {
  bool found = false;
  TComplexD point;
  int segment = 0;
};

// The first bottom segment, from the left, that the line From-To meets.
CutPoint FirstBottomCrossing(const ModelSectionData& view, TComplexD From, TComplexD To) {
  const arofdoubleM& x = view.FXNodes;
  const int bottom = view.FZNodes.Length() - 1;
  for (int k = 0; k + 1 < x.Length(); ++k) {
    TComplexD q;
    if (SegmentIntersection(From, To, {x[k], view.NodeDepth(k, bottom)},
                            {x[k + 1], view.NodeDepth(k + 1, bottom)}, q)) {
      return {true, q, k};
    }
  }
  return {};
}

}  // namespace

std::string NodeGridText(const ModelSectionData& view, double Elevation, const ararofdoubleM* Mag,
                         const ararofdoubleM* Grav) {
  std::string text = "X   Z   ";
  if (Mag) text += "susceptibility ";
  if (Grav) text += "density";
  text += kLineEnd;
  // Each node grid is built once before the loop; for a null mode it stays empty and is never
  // indexed, since the same null test guards its column.
  const ararofdoubleM magNodes = Mag ? ModelNodeGrid(*Mag) : ararofdoubleM();
  const ararofdoubleM gravNodes = Grav ? ModelNodeGrid(*Grav) : ararofdoubleM();
  const int n = view.FXNodes.Length();
  const int m = view.FZNodes.Length();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      text += NodeCoordinate(view.FXNodes[i]) + ' ' +
              NodeCoordinate(Elevation - view.NodeDepth(i, j)) + ' ';
      if (Mag) text += ' ' + FormatReal23(magNodes[i][j]);
      // Each line holds what its header names: a gravity-only project has
      // its densities in the first value column.
      if (Grav) text += ' ' + FormatReal23(gravNodes[i][j]);
      text += kLineEnd;
    }
  }
  return text;
}

bool SegmentIntersection(TComplexD P1, TComplexD P2, TComplexD P3, TComplexD P4, TComplexD& Q) {
  const double den = (P1.re - P2.re) * (P4.im - P3.im) - (P1.im - P2.im) * (P4.re - P3.re);
  if (!(std::fabs(den) >= 1e-15)) return false;  // parallel, degenerate or not a number
  // t runs along P1-P2 and u along P3-P4; for (0,0)-(2,2) against (0,2)-(2,0), den is 8, t = u =
  // 0.5 and Q = (1,1).
  const double t = ((P1.re - P3.re) * (P4.im - P3.im) - (P1.im - P3.im) * (P4.re - P3.re)) / den;
  const double u = ((P1.re - P2.re) * (P1.im - P3.im) - (P1.im - P2.im) * (P1.re - P3.re)) / den;
  if (!(t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)) return false;
  Q = {P1.re + t * (P2.re - P1.re), P1.im + t * (P2.im - P1.im)};
  return true;
}

arofcomplexM BuildBlankingPolygon(const ModelSectionData& view, double CuttingAngle) {
  const arofdoubleM& X = view.FXNodes;
  const arofdoubleM& S = view.FReliefShift;
  const int n = X.Length();
  const int m = view.FZNodes.Length();
  // Fewer than two x nodes, no z node, or a relief shift array shorter than the x nodes gives an
  // empty outline.
  if (n < 2 || m < 1 || S.Length() < n) return {};
  auto B = [&](int k) { return view.NodeDepth(k, m - 1); };
  double minS = S[0], maxB = B(0);
  for (int k = 0; k < n; ++k) {
    minS = std::min(minS, S[k]);
    maxB = std::max(maxB, B(k));
  }
  const double minX = X[0], maxX = X[n - 1];

  int iR = n - 1, iL = 0;
  CutPoint right, left;
  if (CuttingAngle != 0.0) {
    // width(d) equals d times the tangent of the angle: at 45 degrees a depth of 100 gives h of
    // about 141.4 and a width of 100, so each cut slopes inward from its ground end down to depth
    // maxB.
    const double cosine = std::cos(CuttingAngle * std::numbers::pi / 180.0);
    auto width = [&](double d) {
      const double h = d / cosine;
      return std::sqrt(h * h - d * d);
    };
    right = FirstBottomCrossing(view, {X[n - 1], S[n - 1]},
                                {X[n - 1] - width(maxB - S[n - 1]), maxB});
    left = FirstBottomCrossing(view, {X[0], S[0]}, {X[0] + width(maxB - S[0]), maxB});
    // A cut line that misses the mesh bottom (too steep, or a right angle)
    // leaves that side of the outline uncut rather than undefined.
    if (right.found) iR = right.segment;
    // Only the bottom nodes between the cuts are kept: a right cut on segment k keeps node k, and
    // a left cut on segment k starts from node k + 1.
    if (left.found) iL = left.segment + 1;
  }

  arofcomplexM polygon;
  auto add = [&polygon](double x, double y) { polygon.push_back({x, y}); };
  add(X[0], S[0]);
  for (int k = 0; k < n; ++k) add(X[k], S[k]);
  add(X[n - 1], S[n - 1]);
  if (right.found) add(right.point.re, right.point.im);
  for (int k = iR; k >= iL; --k) add(X[k], B(k));
  if (left.found) add(left.point.re, left.point.im);
  add(minX, minS);
  add(minX, minS);
  add(minX, maxB);
  add(maxX, maxB);
  add(maxX, minS);
  add(minX, minS);
  add(X[0], S[0]);
  // After the flip y is a negative depth; BlankingText then adds Elevation.
  for (int k = 0; k < polygon.Length(); ++k) polygon[k].im = -polygon[k].im;
  return polygon;
}

std::string BlankingText(const arofcomplexM& Polygon, double Elevation) {
  std::string text = std::to_string(Polygon.Length()) + ",1" + kLineEnd;
  for (int k = 0; k < Polygon.Length(); ++k) {
    text += FormatReal23(Polygon[k].re) + ' ' + FormatReal23(Polygon[k].im + Elevation) + kLineEnd;
  }
  return text;
}

std::string LevelText(const PseudoSectionData& contour) {
  std::string text = std::string("LVL2") + kLineEnd +
                     "'Level Flags LColor LStyle LWidth FFGColor FBGColor FPattern FMode" + kLineEnd;
  const std::string style = contour.FShowIsolines ? "\"Solid\"" : "\"Invisible\"";
  for (int k = 0; k < contour.FLevels.Length(); ++k) {
    // A level without a colour of its own gets colour 0, and its band colour fills both fill
    // colour fields.
    const std::int32_t line = k < contour.FIsolineColors.Length() ? contour.FIsolineColors[k] : 0;
    const std::int32_t band = k < contour.FBandColors.Length() ? contour.FBandColors[k] : 0;
    text += FormatReal23(contour.FLevels[k]) + " 0 " + ColorText(line) + ' ' + style + " 0 " +
            ColorText(band) + ' ' + ColorText(band) + " \"Solid\" 2" + kLineEnd;
  }
  return text;
}

}  // namespace halvex
