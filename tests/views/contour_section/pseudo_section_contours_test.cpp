// Band polygons, isoline tracing and the XYZ text of the contour section,
// without a widget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "views/contour_section/pseudo_section_fixtures.h"
#include "views/contour_section/pseudo_section_xyz.h"

namespace halvex::test {
namespace {

// One shape handed to a drawing sink: its pixel points in drawing order and the colour value the
// pass gave it. With OneTriangle's colours that value is the band index; for isolines it is the
// level's isoline colour.
struct Drawn {
  std::vector<QPoint> points;
  std::int32_t color;
};

// One triangle c0 = (0, 0), c1 = (1000, 0), c2 = (0, 1000) with every edge
// on the border, one picture pixel per working unit, and band k coloured k.
PseudoSectionData OneTriangle(double z0, double z1, double z2, std::vector<double> levels) {
  PseudoSectionData s;
  // Slot 0 of FVertices and FTriangles stays unused because the mesh numbers vertices and
  // triangles from 1. Three corners therefore need four vertex slots, and one triangle needs two
  // triangle slots.
  s.FVertices.resize(4);
  const double xy[3][2] = {{0, 0}, {1000, 0}, {0, 1000}};
  const double z[3] = {z0, z1, z2};
  for (int i = 0; i < 3; ++i) {
    s.FVertices[static_cast<std::size_t>(i) + 1].X = xy[i][0];
    s.FVertices[static_cast<std::size_t>(i) + 1].Y = xy[i][1];
    s.FVertices[static_cast<std::size_t>(i) + 1].Value = z[i];
  }
  s.FVertexCount = 4;
  s.FTriangles.resize(2);
  s.FTriangles[1].Vertex = {1, 2, 3};
  s.FTriangles[1].OnBorder = {1, 1, 1};
  s.FTriangleCount = 1;
  s.FLevels = arofdoubleM(std::move(levels));
  // n levels split the value range into n + 1 bands. Setting colour k = k lets each expectation
  // read the band index straight from a shape's colour.
  s.FBandColors = arofintM(static_cast<std::size_t>(s.FLevels.Length()) + 1);
  for (int k = 0; k < s.FBandColors.Length(); ++k) s.FBandColors[k] = k;
  // With both scales at 1, every expected point below is a corner or a linear crossing in working
  // units.
  s.FXScale = s.FYScale = 1.0;
  return s;
}

// Collects, in order, the polygons FillTriangle hands to its sink for triangle t alone.
std::vector<Drawn> Fill(const PseudoSectionData& s, int t) {
  std::vector<Drawn> out;
  s.FillTriangle(t, [&](const std::vector<QPoint>& p, std::int32_t c) { out.push_back({p, c}); });
  return out;
}

TEST(ContourBands, OneTriangleIsCutIntoOnePolygonPerBandItSpans) {
  {
    SCOPED_TRACE("levels beside the values: one band");
    // Both levels lie outside the corner values 1..3. The whole triangle therefore sits in band 1,
    // between them, and comes back as its three corners.
    const std::vector<Drawn> d = Fill(OneTriangle(1, 2, 3, {0.5, 3.5}), 1);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].color, 1);
    EXPECT_EQ(d[0].points, (std::vector<QPoint>{{0, 0}, {1000, 0}, {0, 1000}}));
  }
  {
    SCOPED_TRACE("one level: below it the lowest corner, above it the two others");
    // Level 5 is halfway along edge 0 (0 to 10, from (0,0) to (1000,0)), giving x = 500. On edge 2
    // (20 at (0,1000) down to 0 at (0,0)) it is a quarter of the way, giving y = 250. Band 0 is
    // the low corner followed by eight boundary points. Band 1 runs that boundary back and then
    // adds the two upper corners.
    const std::vector<Drawn> d = Fill(OneTriangle(0, 10, 20, {5}), 1);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].color, 0);
    ASSERT_EQ(d[0].points.size(), 9u);
    EXPECT_EQ(d[0].points.front(), QPoint(0, 0));
    EXPECT_EQ(d[0].points[1], QPoint(500, 0)) << "border crossing of edge 0, exactly";
    EXPECT_EQ(d[0].points[8], QPoint(0, 250)) << "border crossing of edge 2, exactly";
    EXPECT_EQ(d[1].color, 1);
    ASSERT_EQ(d[1].points.size(), 10u);
    EXPECT_EQ(d[1].points[0], QPoint(0, 250));
    EXPECT_EQ(d[1].points[8], QPoint(1000, 0));
    EXPECT_EQ(d[1].points[9], QPoint(0, 1000));
  }
  {
    SCOPED_TRACE("two levels on both sides of the middle corner");
    // Level 15 crosses edge 1 halfway, at (500, 500), and edge 2 three quarters of the way up, at
    // (0, 750). Band 1 is eight lower-boundary points, then the corner (1000,0), then eight
    // upper-boundary points, for 17 in all.
    const std::vector<Drawn> d = Fill(OneTriangle(0, 10, 20, {5, 15}), 1);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].color, 1);
    ASSERT_EQ(d[1].points.size(), 17u);
    EXPECT_EQ(d[1].points[7], QPoint(500, 0)) << "end of the lower boundary";
    EXPECT_EQ(d[1].points[8], QPoint(1000, 0)) << "the middle corner between the boundaries";
    EXPECT_EQ(d[1].points[9], QPoint(500, 500)) << "start of the upper boundary on edge 1";
    EXPECT_EQ(d[1].points[16], QPoint(0, 750));
    EXPECT_EQ(d[2].color, 2);
    ASSERT_EQ(d[2].points.size(), 9u);
    EXPECT_EQ(d[2].points[8], QPoint(0, 1000)) << "only the top corner is left";
  }
}

// On a real mesh, every interior edge crossed by a level must give both triangles at least one
// identical non-corner point. Without this, bands of neighbouring triangles could leave gaps or
// overlap.
TEST(ContourBands, NeighbouringTrianglesShareTheirBoundaryPointOnTheCommonEdge) {
  PseudoSectionData s;
  WriteGrid(s, 5, 4, [](int ix, int iz) { return TwoBumps(ix / 4.0, iz / 3.0); });
  s.FMetaWidth = 4000;
  s.FMetaHeight = 3000;
  s.FLevelCount = 5;
  s.PrepareMesh(true);
  s.ComputeLevels();
  int sharedEdges = 0;
  for (int t = 1; t <= s.FTriangleCount; ++t) {
    for (int e = 0; e < 3; ++e) {
      const int n = s.FTriangles[static_cast<std::size_t>(t)].Neighbor[e];
      if (n < t) continue;  // each pair once, border edges never
      bool crossed = false;
      // An edge with no level between its end values adds no curve points, so there would be
      // nothing to compare.
      for (const double level : s.FLevels) crossed = crossed || s.EdgeCrossed(t, e, level);
      if (!crossed) continue;
      std::set<std::pair<int, int>> mine;
      for (const Drawn& d : Fill(s, t)) {
        for (const QPoint& p : d.points) mine.insert({p.x(), p.y()});
      }
      int common = 0;
      for (const Drawn& d : Fill(s, n)) {
        for (const QPoint& p : d.points) {
          // Corners are shared anyway; count curve points only.
          bool corner = false;
          // A point counts as a corner when it equals the pixel of one of triangle n's vertices.
          for (int v : s.FTriangles[static_cast<std::size_t>(n)].Vertex) {
            corner = corner || p == QPoint(s.XToPixel(s.FVertices[static_cast<std::size_t>(v)].X),
                                           s.YToPixel(s.FVertices[static_cast<std::size_t>(v)].Y));
          }
          if (!corner && mine.count({p.x(), p.y()})) ++common;
        }
      }
      EXPECT_GT(common, 0) << "triangles " << t << " and " << n;
      ++sharedEdges;
    }
  }
  // Makes sure the loop actually compared enough crossed edges.
  EXPECT_GT(sharedEdges, 5);
}

// Collects each line DrawIsolines emits, together with its colour.
std::vector<Drawn> Isolines(PseudoSectionData& s) {
  std::vector<Drawn> out;
  s.DrawIsolines([&](const std::vector<QPoint>& p, std::int32_t c) { out.push_back({p, c}); });
  return out;
}

TEST(ContourIsolines, ALevelFromBorderToBorderIsOneOpenLineEndingOnTheCrossings) {
  PseudoSectionData s;
  // With x = 10 ix and z = 5 iz, the value is x + 0.6 z.
  WriteGrid(s, 3, 2, [](int ix, int iz) { return 10.0 * ix + 3.0 * iz; });
  s.FMetaWidth = 200;  // 10 pixels per metre
  s.FMetaHeight = 50;
  s.PrepareMesh(true);
  s.FLevels = arofdoubleM{12.0};
  s.FIsolineColors = arofintM{0x123456};
  const std::vector<Drawn> lines = Isolines(s);
  // A level that runs across the whole section gives exactly one line, coloured with that level's
  // isoline colour.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, 0x123456);
  // The value 12 is reached at x = 9 on the bottom edge and x = 12 on the top.
  EXPECT_EQ(lines[0].points.front(), QPoint(90, 50));
  EXPECT_EQ(lines[0].points.back(), QPoint(120, 0));
  EXPECT_GT(lines[0].points.size(), 6u) << "smoothed, not straight segments";
}

TEST(ContourIsolines, ALevelAroundAPeakIsOneClosedLineAndALevelAboveAllIsNone) {
  PseudoSectionData s;
  // The peak 10 sits at x = 10 on the middle row; every other node is 0. Level 5 is reached
  // halfway along each edge from the peak, at x = 5 or x = 15, which at 10 pixels per metre is
  // pixels 50 and 150. Level 20 lies above every value and draws nothing.
  WriteGrid(s, 3, 3, [](int ix, int iz) { return ix == 1 && iz == 1 ? 10.0 : 0.0; });
  s.FMetaWidth = 200;
  s.FMetaHeight = 100;
  s.PrepareMesh(true);
  s.FLevels = arofdoubleM{5.0, 20.0};
  s.FIsolineColors = arofintM{1, 2};
  const std::vector<Drawn> lines = Isolines(s);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, 1);
  EXPECT_EQ(lines[0].points.front(), lines[0].points.back()) << "the loop closes";
  EXPECT_GT(lines[0].points.size(), 12u);
  for (const QPoint& p : lines[0].points) {
    EXPECT_GT(p.x(), 40);
    EXPECT_LT(p.x(), 160);
  }
}

TEST(ContourIsolines, SmoothingEndsOpenLinesOnTheirPointsAndJoinsClosedOnes) {
  const arofcomplexM two{{0, 0}, {10, 0}};
  // A two-point line has no corner to round, so it comes back unchanged.
  EXPECT_EQ(SmoothIsoline(two, false), (std::vector<TComplexD>{{0, 0}, {10, 0}}));

  const arofcomplexM bend{{0, 0}, {10, 0}, {10, 10}};
  // Each inner point acts as the control point of a curve between the midpoints of its two
  // segments. Here (5,0), (10,0) and (10,5) at t = 0.5 give 0.25·(5,0) + 0.5·(10,0) + 0.25·(10,5)
  // = (8.75, 1.25).
  const std::vector<TComplexD> open = SmoothIsoline(bend, false);
  EXPECT_EQ(open.front(), (TComplexD{0, 0}));
  EXPECT_EQ(open.back(), (TComplexD{10, 10}));
  // The curve cuts the corner through the Bezier point at t = 0.5.
  EXPECT_NE(std::find(open.begin(), open.end(), TComplexD{8.75, 1.25}), open.end());

  // A traced loop ends with its start twice.
  const arofcomplexM loop{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}};
  // A closed line starts and ends on the midpoint of its first segment, (5,0) here, instead of on
  // a corner.
  const std::vector<TComplexD> closed = SmoothIsoline(loop, true);
  EXPECT_EQ(closed.front(), closed.back());
  EXPECT_EQ(closed.front(), (TComplexD{5, 0}));
}

// A fingerprint of everything a drawing pass hands to its sink: the order
// of the shapes, their colours and every pixel of their points.
struct Fingerprint {
  std::size_t shapes = 0;
  // Folds the eight bytes of each value into the hash, lowest byte first, by xor and then
  // multiply. The result changes with the order of the values as well as with the values
  // themselves.
  std::uint64_t hash = 1469598103934665603ull;
  void Add(std::int64_t v) {
    for (int b = 0; b < 8; ++b) {
      hash ^= static_cast<std::uint64_t>(v >> (8 * b)) & 0xFF;
      hash *= 1099511628211ull;
    }
  }
  void Shape(const std::vector<QPoint>& points, std::int32_t color) {
    ++shapes;
    Add(color);
    Add(static_cast<std::int64_t>(points.size()));
    // Puts x in the upper half and xors y into the lower half, so a point and its mirror (y, x)
    // add different values.
    for (const QPoint& p : points) Add((static_cast<std::int64_t>(p.x()) << 32) ^ p.y());
  }
};

// The drawings of a few grids must stay exactly what the plain band fill
// and tracing made of them when these figures were taken: bands meeting
// isolines pixel for pixel is what the view is judged by, and a faster
// pass must not move a single point.
TEST(ContourDrawing, BandsAndIsolinesOfKnownGridsAreUnchanged) {
  // Each grid carries the shape count and hash expected from the band pass and from the isoline
  // pass.
  struct Case {
    const char* name;
    int nx, nz, levels;
    bool logLevels, logDepth;
    std::function<double(int, int)> value;
    std::size_t bandShapes;
    std::uint64_t bandHash;
    std::size_t lineShapes;
    std::uint64_t lineHash;
  };
  const auto bumps = [](int ix, int iz) { return TwoBumps(ix / 32.0, iz / 18.0); };
  const Case cases[] = {
      {"two bumps", 33, 19, 12, false, false, bumps,  //
       1813, 0xfd66d4ddc52edab8ull, 13, 0x6bc02a372ec55de7ull},
      {"logarithmic levels", 25, 14, 9, true, false,
       [](int ix, int iz) { return std::exp(TwoBumps(ix / 24.0, iz / 13.0) / 8.0); },  //
       996, 0x2a7aed654c8e13f3ull, 10, 0x115fcb6f4046fcecull},
      // Whole numbers on a range of 0..16: plateaus of equal values and
      // nodes lying on levels, which the levels move off.
      {"plateaus on levels", 21, 11, 15, false, false,
       [](int ix, int iz) {
         return std::clamp(std::round(TwoBumps(ix / 20.0, iz / 10.0) / 2.5), 0.0, 16.0);
       },
       959, 0x393d579fee8c0290ull, 18, 0x471b88ed86f586b6ull},
      {"logarithmic depth axis", 29, 15, 10, false, true, bumps,  //
       1301, 0xab62274ac47b5509ull, 12, 0x27d21eacb43a8cd4ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PseudoSectionData s;
    WriteGrid(s, c.nx, c.nz, c.value);
    // A sine-shaped relief and a stretch of 0.7 drape the nodes, so the mesh is not a flat
    // rectangle.
    s.FReliefShift = arofdoubleM(static_cast<std::size_t>(c.nx));
    for (int ix = 0; ix < c.nx; ++ix) s.FReliefShift[ix] = 6.0 + 6.0 * std::sin(ix / 5.0);
    s.FReliefStretch = 0.7;
    s.FMetaWidth = 6400;
    s.FMetaHeight = 3600;
    s.FLevelCount = c.levels;
    s.FLogScale = c.logLevels;
    s.PrepareMesh(true);
    s.ComputeLevels();
    if (c.logDepth) {
      // As a logarithmic depth axis makes them; the top row has no logarithm.
      for (int i = 1; i < s.FVertexCount; ++i) {
        dVertex3d& v = s.FVertices[static_cast<std::size_t>(i)];
        v.Y = std::log10(v.DispY);
      }
    }
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // Recomputes the bounds and pixel scales from the current Y values, which the logarithmic case
    // has just replaced.
    s.UpdateScales(x0, x1, y0, y1);
    Fingerprint bands, lines;
    s.FillTriangles([&](const std::vector<QPoint>& p, std::int32_t k) { bands.Shape(p, k); });
    s.DrawIsolines([&](const std::vector<QPoint>& p, std::int32_t k) { lines.Shape(p, k); });
    EXPECT_EQ(bands.shapes, c.bandShapes);
    EXPECT_EQ(bands.hash, c.bandHash);
    EXPECT_EQ(lines.shapes, c.lineShapes);
    EXPECT_EQ(lines.hash, c.lineHash);
  }
}

TEST(ContourXyz, NodesAreWrittenColumnByColumnInFixedWidthScientificNotation) {
  struct Case {
    double x;
    const char* text;
  } const cases[] = {
      {1.0, " 1.00000000000000E+0000"},
      {-2.5e-7, "-2.50000000000000E-0007"},
      {0.0, " 0.00000000000000E+0000"},
      {123456.789, " 1.23456789000000E+0005"},
      {1e-300, " 1.00000000000000E-0300"},
  };
  // Each number is 23 characters: a sign or space, one digit, the point, 14 decimals, "E", the
  // exponent sign and four exponent digits.
  for (const Case& c : cases) EXPECT_EQ(XyzNumber(c.x), c.text);

  PseudoSectionData s;
  // Three columns by two rows give six node lines; each value is 10 ix + iz.
  WriteGrid(s, 3, 2, [](int ix, int iz) { return 10.0 * ix + iz; });
  s.PrepareMesh(true);
  const std::string text = ContourXyzText(s);
  std::vector<std::string> lines;
  // Splits on CRLF. Only text followed by a CRLF becomes a line, giving the header plus six nodes.
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "X -Y  Z");
  // Nodes go down each column in turn. lines[2] is column 0, row 1: x = 0, negated depth -5, value
  // 1. lines[3] begins column 1 at depth 0.
  EXPECT_EQ(lines[2], XyzNumber(0) + " " + XyzNumber(-5) + " " + XyzNumber(1));
  EXPECT_EQ(lines[3], XyzNumber(10) + " " + XyzNumber(-0.0) + " " + XyzNumber(10));
  EXPECT_EQ(lines[6], XyzNumber(20) + " " + XyzNumber(-5) + " " + XyzNumber(21));
  // 9 is the 7-character header plus CRLF. Each node line is three 23-character numbers, two
  // spaces and CRLF.
  EXPECT_EQ(text.size(), 9 + 6 * (3 * 23 + 2 + 2));
}

}  // namespace
}  // namespace halvex::test
