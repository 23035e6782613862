// Band fill of the contour section: every triangle is cut into the bands
// between the levels its values span. The band borders are sampled from the
// same quadratic Bezier pieces the isolines are drawn with, so bands and
// isolines meet without gaps, and neighbouring triangles share the point
// where their halves of one piece meet.

#include <algorithm>
#include <cmath>

#include "views/contour_section/pseudo_section_data.h"

namespace halvex {

namespace {

// Bezier parameters 0.5, 0.3, 0.2, 0 as the weights t^2 and (1 - t)^2.
constexpr double kT2[4] = {0.25, 0.09, 0.04, 0.0};
constexpr double kOneMinusT2[4] = {0.25, 0.49, 0.64, 1.0};

TComplexD Midpoint(const TComplexD& a, const TComplexD& b) {
  return TComplexD{(a.re + b.re) / 2.0, (a.im + b.im) / 2.0};
}

// Q + t2 (Outer - Q) + u2 (Joint - Q): a sample of the piece with control
// point Q between the joints Outer and Joint.
TComplexD PieceSample(const TComplexD& q, const TComplexD& outer, const TComplexD& joint, double t2,
                      double u2) {
  return TComplexD{q.re + t2 * (outer.re - q.re) + u2 * (joint.re - q.re),
                   q.im + t2 * (outer.im - q.im) + u2 * (joint.im - q.im)};
}

}  // namespace

bool PseudoSectionData::EdgeCrossed(int T, int Edge, double L) const {
  const TTriangleRec& tri = FTriangles[static_cast<std::size_t>(T)];
  const double za = FVertices[static_cast<std::size_t>(tri.Vertex[Edge])].Value;
  const double zb = FVertices[static_cast<std::size_t>(tri.Vertex[(Edge + 1) % 3])].Value;
  return LevelStrictlyBetween(L, za, zb);
}

TComplexD PseudoSectionData::EdgeCrossing(int T, int Edge, double L) const {
  const TTriangleRec& tri = FTriangles[static_cast<std::size_t>(T)];
  const dVertex3d& a = FVertices[static_cast<std::size_t>(tri.Vertex[Edge])];
  const dVertex3d& b = FVertices[static_cast<std::size_t>(tri.Vertex[(Edge + 1) % 3])];
  return TComplexD{LinearInterp(a.X, a.Value, b.X, b.Value, L),
                   LinearInterp(a.Y, a.Value, b.Y, b.Value, L)};
}

void PseudoSectionData::FillTriangles(const PolygonSink& fill) const {
  BandScratch scratch;
  scratch.levelsAscending = LevelsAscending();
  for (int t = 1; t <= FTriangleCount; ++t) FillTriangle(t, fill, scratch);
}

void PseudoSectionData::FillTriangle(int T, const PolygonSink& fill) const {
  BandScratch scratch;
  scratch.levelsAscending = LevelsAscending();
  FillTriangle(T, fill, scratch);
}

void PseudoSectionData::LevelRange(int& First, int& Last, double Za, double Zb, double Zc,
                                   bool ascending) const {
  const double lo = std::min({Za, Zb, Zc});
  const double hi = std::max({Za, Zb, Zc});
  const int n = FLevels.Length();
  if (ascending && !std::isnan(lo) && !std::isnan(hi)) {
    // Levels in order: a search ends where the scans below end.
    const double* levels = FLevels.data();
    First = static_cast<int>(std::lower_bound(levels, levels + n, lo) - levels);
    Last = std::max(0, static_cast<int>(std::upper_bound(levels, levels + n, hi) - levels) - 1);
    return;
  }
  First = n;
  for (int j = 0; j < n; ++j) {
    if (FLevels[j] >= lo) {
      First = j;
      break;
    }
  }
  Last = n - 1;
  while (Last > 0 && FLevels[Last] > hi) --Last;
}

bool PseudoSectionData::NextCrossing(int T, int Edge, double L, TComplexD& P) const {
  const TTriangleRec& tri = FTriangles[static_cast<std::size_t>(T)];
  const int n = tri.Neighbor[Edge];
  if (n == 0) return false;
  const int s = tri.SharedEdge[Edge];
  const int e1 = s == 0 ? 1 : 0;
  const int e2 = s == 2 ? 1 : 2;
  P = EdgeCrossing(n, EdgeCrossed(n, e1, L) ? e1 : e2, L);
  return true;
}

std::array<TComplexD, 8> PseudoSectionData::BuildBandPolygon(int T, int EdgeA, int EdgeB,
                                                             double L) const {
  const TComplexD qa = EdgeCrossing(T, EdgeA, L);
  const TComplexD qb = EdgeCrossing(T, EdgeB, L);
  TComplexD pa, pb;
  const bool hasA = NextCrossing(T, EdgeA, L, pa);
  const bool hasB = NextCrossing(T, EdgeB, L, pb);
  const TComplexD m0 = hasA ? Midpoint(pa, qa) : qa;
  const TComplexD m1 = Midpoint(qa, qb);
  const TComplexD m2 = hasB ? Midpoint(qb, pb) : qb;
  std::array<TComplexD, 8> s;
  for (int k = 0; k < 4; ++k) {
    s[static_cast<std::size_t>(k)] = PieceSample(qa, m0, m1, kT2[k], kOneMinusT2[k]);
    s[static_cast<std::size_t>(7 - k)] = PieceSample(qb, m2, m1, kT2[k], kOneMinusT2[k]);
  }
  // On the border of the mesh the curve ends exactly in the crossing.
  if (!hasA) s[0] = qa;
  if (!hasB) s[7] = qb;
  return s;
}

void PseudoSectionData::EdgeEndpoints(int M, int E, int& Mid, bool& Flag, int& Top) {
  // Edge E contains corner M; its other corner is the middle vertex.
  Mid = (E == M) ? (M + 1) % 3 : E;
  Top = 3 - M - Mid;
  Flag = Mid == (M + 1) % 3;
}

void PseudoSectionData::FillTriangle(int T, const PolygonSink& fill, BandScratch& scratch) const {
  const TTriangleRec& tri = FTriangles[static_cast<std::size_t>(T)];
  std::array<const dVertex3d*, 3> c{};
  for (int i = 0; i < 3; ++i) c[i] = &FVertices[static_cast<std::size_t>(tri.Vertex[i])];
  const double z0 = c[0]->Value, z1 = c[1]->Value, z2 = c[2]->Value;
  const int n = FLevels.Length();
  if (n == 0) return;

  // Each point is mapped to its pixel once: a band border is the top of one
  // polygon and the bottom of the next. A point that is not finite (a depth
  // of 0 or less on a logarithmic axis) keeps its polygon from being drawn
  // rather than have it drawn distorted.
  std::array<QPoint, 3> corner{};
  std::array<bool, 3> cornerFinite{};
  for (int i = 0; i < 3; ++i) cornerFinite[i] = PixelOf(c[i]->X, c[i]->Y, corner[i]);
  std::vector<QPoint>& q = scratch.polygon;
  q.clear();
  bool finite = true;
  auto addCorner = [&](int i) {
    if (cornerFinite[i]) q.push_back(corner[i]);
    else finite = false;
  };
  auto flush = [&](int band) {
    if (finite && q.size() >= 3) fill(q, FBandColors[band]);
    q.clear();
    finite = true;
  };
  auto whole = [&](int band) {
    for (int i = 0; i < 3; ++i) addCorner(i);
    flush(band);
  };

  if (z0 < FLevels[0] && z1 < FLevels[0] && z2 < FLevels[0]) return whole(0);
  if (z0 > FLevels[n - 1] && z1 > FLevels[n - 1] && z2 > FLevels[n - 1]) return whole(n);
  int first = 0, last = 0;
  LevelRange(first, last, z0, z1, z2, scratch.levelsAscending);
  if (z0 == z1 && z1 == z2) return whole(first);

  const int m = (z0 <= z1 && z0 <= z2) ? 0 : (z1 <= z2 ? 1 : 2);
  // The border below the band being filled, as pixels: first the lowest
  // corner alone, then the boundary of the level below.
  std::vector<QPoint>& boundary = scratch.boundary;
  boundary.clear();
  bool boundaryFinite = cornerFinite[m];
  if (boundaryFinite) boundary.push_back(corner[m]);
  int e0 = (m + 1) % 3;
  int e = e0;
  bool pending = false, switched = false, flag = false;
  int midCorner = 0, topCorner = 0;
  std::array<QPoint, 8> s;
  for (int j = first; j <= last; ++j) {
    const double level = FLevels[j];
    for (int edge = 0; edge < 3; ++edge) {
      if (!EdgeCrossed(T, edge, level)) {
        e = edge;
        break;
      }
    }
    if (e != e0) {
      EdgeEndpoints(m, e, midCorner, flag, topCorner);
      pending = switched = true;
      e0 = e;
    }
    static constexpr int kFrom[3] = {1, 2, 0};
    static constexpr int kTo[3] = {2, 0, 1};
    const std::array<TComplexD, 8> sw = BuildBandPolygon(T, kFrom[e], kTo[e], level);
    bool sFinite = true;
    for (std::size_t k = 0; k < 8; ++k) sFinite = PixelOf(sw[k].re, sw[k].im, s[k]) && sFinite;
    q.insert(q.end(), boundary.begin(), boundary.end());
    finite = boundaryFinite && sFinite;
    if (!pending) {
      q.insert(q.end(), s.rbegin(), s.rend());
    } else {
      pending = false;
      if (flag) addCorner(midCorner);
      q.insert(q.end(), s.begin(), s.end());
      if (!flag) addCorner(midCorner);
    }
    flush(j);
    boundary.assign(s.begin(), s.end());
    boundaryFinite = sFinite;
  }
  q.insert(q.end(), boundary.begin(), boundary.end());
  finite = boundaryFinite;
  if (switched) {
    addCorner(topCorner);
  } else {
    addCorner((m + 1) % 3);
    addCorner((m + 2) % 3);
  }
  flush(last + 1);
}

}  // namespace halvex
