// Isolines of the contour section: each level is traced through the
// triangles from crossing to crossing, first the lines that start on the
// border of the mesh, then the closed ones inside it, and drawn as a chain
// of quadratic Bezier pieces with the crossings as control points.

#include <algorithm>
#include <cmath>

#include "views/contour_section/pseudo_section_data.h"

namespace halvex {

namespace {

// Bezier parameters 0, 0.2, 0.5, 0.7, 0.8, 1 as the weights (1 - t)^2 and t^2.
constexpr double kOneMinusT2[6] = {1.0, 0.64, 0.25, 0.09, 0.04, 0.0};
constexpr double kT2[6] = {0.0, 0.04, 0.25, 0.49, 0.64, 1.0};

TComplexD Midpoint(const TComplexD& a, const TComplexD& b) {
  return TComplexD{(a.re + b.re) / 2.0, (a.im + b.im) / 2.0};
}

void AppendPoint(std::vector<TComplexD>& out, const TComplexD& p) {
  if (out.empty() || !(out.back() == p)) out.push_back(p);
}

// The piece with control point C from A to B: C + (1 - t)^2 (A - C) + t^2 (B - C).
void AppendPiece(std::vector<TComplexD>& out, const TComplexD& a, const TComplexD& c,
                 const TComplexD& b) {
  for (int k = 0; k < 6; ++k) {
    AppendPoint(out, TComplexD{c.re + kOneMinusT2[k] * (a.re - c.re) + kT2[k] * (b.re - c.re),
                               c.im + kOneMinusT2[k] * (a.im - c.im) + kT2[k] * (b.im - c.im)});
  }
}

}  // namespace

std::vector<TComplexD> SmoothIsoline(const arofcomplexM& traced, bool closed) {
  std::vector<TComplexD> out;
  std::vector<TComplexD> p(traced.begin(), traced.end());
  if (closed) {
    // The trace of a loop ends with its starting crossing twice; the last
    // entry becomes the second crossing, so the pieces close the loop.
    if (p.size() < 3) return out;
    p.back() = p[1];
    const std::size_t n = p.size();
    for (std::size_t k = 0; k + 2 < n; ++k) {
      AppendPiece(out, Midpoint(p[k], p[k + 1]), p[k + 1], Midpoint(p[k + 1], p[k + 2]));
    }
    return out;
  }
  const std::size_t n = p.size();
  if (n == 0) return out;
  if (n <= 2) {
    AppendPoint(out, p.front());
    AppendPoint(out, p.back());
    return out;
  }
  // Open lines end exactly on the border and run straight to the first
  // and from the last midpoint, as the band borders do.
  AppendPoint(out, p[0]);
  for (std::size_t k = 0; k + 2 < n; ++k) {
    AppendPiece(out, Midpoint(p[k], p[k + 1]), p[k + 1], Midpoint(p[k + 1], p[k + 2]));
  }
  AppendPoint(out, p[n - 1]);
  return out;
}

bool PseudoSectionData::TraceStep(int& T, int& E, TComplexD& P, double L) {
  TTriangleRec& tri = FTriangles[static_cast<std::size_t>(T)];
  tri.Visited[E] = 1;
  static constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  for (const int edge : kOthers[E]) {
    if (tri.Visited[edge] || !EdgeCrossed(T, edge, L)) continue;
    P = EdgeCrossing(T, edge, L);
    tri.Visited[edge] = 1;
    if (tri.Neighbor[edge] == 0) return false;
    E = tri.SharedEdge[edge];
    T = tri.Neighbor[edge];
    return true;
  }
  return false;
}

void PseudoSectionData::TraceLevel(double L, const std::vector<int>& crossed,
                                   const PolygonSink& polyline) {
  // Only triangles whose values reach below and above the level can hold
  // a piece of its line; a line never enters any other.
  for (const int t : crossed) FTriangles[static_cast<std::size_t>(t)].Visited = {};
  // Lines reaching the border are traced first, from the border, so the
  // interior pass only finds the lines that close on themselves.
  std::vector<QPoint> pixels;
  for (const bool closed : {false, true}) {
    for (const int t : crossed) {
      for (int i = 0; i < 3; ++i) {
        const TTriangleRec& tri = FTriangles[static_cast<std::size_t>(t)];
        if ((tri.OnBorder[i] == 1) == closed || tri.Visited[i] || !EdgeCrossed(t, i, L)) continue;
        TComplexD p = EdgeCrossing(t, i, L);
        arofcomplexM points{p};
        FTriangles[static_cast<std::size_t>(t)].Visited[i] = 1;
        int tt = t, e = i;
        bool more = true;
        while (more) {
          more = TraceStep(tt, e, p, L);
          points.push_back(p);
        }
        pixels.clear();
        // A point that is not finite breaks the line instead of being drawn.
        for (const TComplexD& w : SmoothIsoline(points, closed)) {
          QPoint px;
          if (PixelOf(w.re, w.im, px)) {
            pixels.push_back(px);
            continue;
          }
          if (pixels.size() >= 2) polyline(pixels, -1);
          pixels.clear();
        }
        if (pixels.size() >= 2) polyline(pixels, -1);
      }
    }
  }
}

void PseudoSectionData::DrawIsolines(const PolygonSink& polyline) {
  // The triangles each level crosses, found in one pass over the triangles:
  // the levels strictly inside a triangle's value range are looked up among
  // the levels sorted by value (the list of levels itself need not be).
  // A level that is not a number crosses nothing.
  const int n = FLevels.Length();
  std::vector<int> byValue;
  for (int j = 0; j < n; ++j) {
    if (!std::isnan(FLevels[j])) byValue.push_back(j);
  }
  std::stable_sort(byValue.begin(), byValue.end(),
                   [this](int a, int b) { return FLevels[a] < FLevels[b]; });
  std::vector<double> sorted;
  sorted.reserve(byValue.size());
  for (const int j : byValue) sorted.push_back(FLevels[j]);
  std::vector<std::vector<int>> crossed(static_cast<std::size_t>(std::max(n, 0)));
  for (int t = 1; t <= FTriangleCount; ++t) {
    const TTriangleRec& tri = FTriangles[static_cast<std::size_t>(t)];
    const double a = FVertices[static_cast<std::size_t>(tri.Vertex[0])].Value;
    const double b = FVertices[static_cast<std::size_t>(tri.Vertex[1])].Value;
    const double c = FVertices[static_cast<std::size_t>(tri.Vertex[2])].Value;
    const double lo = std::min({a, b, c});
    const double hi = std::max({a, b, c});
    for (auto k = std::upper_bound(sorted.begin(), sorted.end(), lo) - sorted.begin();
         k < static_cast<std::ptrdiff_t>(sorted.size()) && sorted[static_cast<std::size_t>(k)] < hi;
         ++k) {
      crossed[static_cast<std::size_t>(byValue[static_cast<std::size_t>(k)])].push_back(t);
    }
  }
  for (int j = 0; j < n; ++j) {
    const std::int32_t color = FIsolineColors[j];
    TraceLevel(FLevels[j], crossed[static_cast<std::size_t>(j)],
               [&](const std::vector<QPoint>& points, std::int32_t) { polyline(points, color); });
  }
}

}  // namespace halvex
