// The contour section's mesh, value range and levels, without a widget.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "views/rendering/color_ramp.h"
#include "engine/forward/mesh_drape.h"
#include "views/contour_section/pseudo_section_fixtures.h"

namespace halvex::test {
namespace {

TEST(ContourMesh, ThreeByTwoGridNumbersNodesByColumnAndLinksTriangles) {
  PseudoSectionData s;
  WriteGrid(s, 3, 2, [](int ix, int iz) { return 10.0 * ix + iz; });
  s.PrepareMesh(true);

  // Node (ix, iz) gets index ix·nz + iz + 1, so six nodes need seven slots. Node 4 is (1,1), with
  // value 11.
  ASSERT_EQ(s.FVertexCount, 7);
  const int expected[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  for (int k = 1; k <= 6; ++k) {
    const dVertex3d& v = s.FVertices[k];
    EXPECT_EQ(v.DispX, 10.0 * expected[k - 1][0]) << k;
    EXPECT_EQ(v.DispY, 5.0 * expected[k - 1][1]) << k;
    EXPECT_EQ(v.Value, 10.0 * expected[k - 1][0] + expected[k - 1][1]) << k;
    EXPECT_EQ(v.OnEdge, 1) << "every node of a 3 x 2 grid lies on its edge";
  }
  EXPECT_EQ(s.FVertices[4].Caption, "11");

  ASSERT_EQ(s.FTriangleCount, 4);
  using V = std::array<std::int32_t, 3>;
  // Each cell with top-left node a becomes {a, a+1, a+nz+1} and {a, a+nz+1, a+nz}. Cell 0 has a =
  // 1; cell 1 has a = 3.
  EXPECT_EQ(s.FTriangles[1].Vertex, (V{1, 2, 4}));
  EXPECT_EQ(s.FTriangles[2].Vertex, (V{1, 4, 3}));
  EXPECT_EQ(s.FTriangles[3].Vertex, (V{3, 4, 6}));
  EXPECT_EQ(s.FTriangles[4].Vertex, (V{3, 6, 5}));
  // Triangle 2's edge 1 (4-3) is triangle 3's edge 0 (3-4).
  EXPECT_EQ(s.FTriangles[2].Neighbor[1], 3);
  EXPECT_EQ(s.FTriangles[2].SharedEdge[1], 0);
  EXPECT_EQ(s.FTriangles[3].Neighbor[0], 2);
  EXPECT_EQ(s.FTriangles[3].SharedEdge[0], 1);
  // Edge e runs from Vertex[e] to Vertex[(e+1) % 3]. Triangle 1's edges 1-2 (left column) and 2-4
  // (bottom row) lie on the border. Its diagonal 4-1 is interior.
  EXPECT_EQ(s.FTriangles[1].OnBorder, (V{1, 1, 0})) << "left and bottom on the border";
  EXPECT_EQ(s.FTriangles[2].OnBorder, (V{0, 0, 1})) << "top on the border";
  // Neighbour 0 means there is no triangle across that edge.
  EXPECT_EQ(s.FTriangles[1].Neighbor[0], 0);
}

TEST(ContourMesh, EveryInteriorEdgeIsSharedBothWaysAndBorderEdgesHaveNoNeighbour) {
  PseudoSectionData s;
  WriteGrid(s, 5, 4, [](int ix, int iz) { return ix + iz; });
  s.PrepareMesh(true);
  // Four by three cells, two triangles each.
  ASSERT_EQ(s.FTriangleCount, 2 * 4 * 3);
  int borderEdges = 0;
  for (int t = 1; t <= s.FTriangleCount; ++t) {
    const TTriangleRec& tri = s.FTriangles[t];
    for (int e = 0; e < 3; ++e) {
      const int n = tri.Neighbor[e];
      if (n == 0) {
        EXPECT_EQ(tri.OnBorder[e], 1) << t << "/" << e;
        ++borderEdges;
        continue;
      }
      EXPECT_EQ(tri.OnBorder[e], 0);
      ASSERT_GE(n, 1);
      ASSERT_LE(n, s.FTriangleCount);
      const TTriangleRec& other = s.FTriangles[n];
      const int se = tri.SharedEdge[e];
      EXPECT_EQ(other.Neighbor[se], t) << t << "/" << e;
      EXPECT_EQ(other.SharedEdge[se], e);
      // The shared edge joins the same two nodes, in the opposite direction.
      EXPECT_EQ(other.Vertex[se], tri.Vertex[(e + 1) % 3]);
      EXPECT_EQ(other.Vertex[(se + 1) % 3], tri.Vertex[e]);
    }
  }
  // The perimeter has 4 cell edges along the top and bottom and 3 along each side, giving 14.
  EXPECT_EQ(borderEdges, 2 * (4 + 3));
}

TEST(ContourMesh, NodesAreDrapedUnderTheReliefAndTheBottomRowLiesFlatWhenExtended) {
  for (const bool extend : {true, false}) {
    PseudoSectionData s;
    WriteGrid(s, 3, 3, [](int, int) { return 1.0; });
    s.FReliefShift = arofdoubleM{0.0, 4.0, 8.0};
    s.FReliefStretch = 0.5;
    s.FExtendBottom = extend;
    s.PrepareMesh(true);
    for (int ix = 0; ix < 3; ++ix) {
      for (int iz = 0; iz < 3; ++iz) {
        const double z = 5.0 * iz;
        // When extended, the bottom row lies at its depth 10 plus the largest shift 8 in every
        // column. All other nodes follow DrapedNodeDepth with column shift 4 ix.
        const double expected = (iz == 2 && extend)
                                    ? z + 8.0
                                    : DrapedNodeDepth(4.0 * ix, z, 10.0, 8.0, 0.5);
        EXPECT_DOUBLE_EQ(s.FVertices[PseudoSectionData::NodeIndex(ix, iz, 3)].DispY, expected)
            << extend << " " << ix << "," << iz;
      }
    }
  }
  // A relief of the wrong length counts as flat ground.
  PseudoSectionData s;
  WriteGrid(s, 3, 2, [](int, int) { return 1.0; });
  s.FReliefShift = arofdoubleM{3.0};
  s.PrepareMesh(true);
  // Node 2 is (0,1). With the one-entry relief ignored, it keeps its plain depth of 5.
  EXPECT_EQ(s.FVertices[2].DispY, 5.0);
}

TEST(ContourMesh, LargeModelGridsAreShownWhole) {
  // The node grids of models of 200 x 40 and 400 x 60 cells.
  for (const auto& [nx, nz] : {std::pair{201, 41}, std::pair{401, 61}}) {
    PseudoSectionData s;
    std::vector<std::string> messages;
    s.FShowMessage = [&](const std::string& text) { messages.push_back(text); };
    WriteGrid(s, nx, nz, [](int ix, int iz) { return ix * 0.5 + iz; });
    s.PrepareMesh(true);
    EXPECT_EQ(s.FVertexCount, nx * nz + 1) << nx << "x" << nz;
    EXPECT_EQ(s.FTriangleCount, 2 * (nx - 1) * (nz - 1));
    // Index nx·nz is the last node: the deepest row of the last column.
    EXPECT_EQ(s.FVertices[static_cast<std::size_t>(nx * nz)].DispY, 5.0 * (nz - 1)) << "the deepest row is there";
    EXPECT_TRUE(messages.empty());
  }
  // The bound comes from the memory the mesh and its picture may take and
  // lies far above any model the program builds.
  EXPECT_GT(PseudoSectionData::kMaxNodes, 500000);
  // The node bound times the memory per node must fit the budget.
  EXPECT_LE(PseudoSectionData::kMaxNodes * static_cast<long long>(PseudoSectionData::kBytesPerNode),
            static_cast<long long>(PseudoSectionData::kMemoryBudget));
}

struct LimitCase {
  int nx, nz;
  int expectedVertexCount;
  // An empty string means no message is expected.
  const char* message;  // empty: none
};

TEST(ContourMesh, GridsBeyondTheMemoryBoundLoseTheirDeepestRowsAndSaySoOncePerShape) {
  // With FMaxNodes at 5000, 100 × 51 = 5100 nodes are too many. 50 rows give exactly 5000 nodes,
  // plus slot 0, which makes 5001. 100 × 50 fits exactly and gives no message.
  const LimitCase cases[] = {
      {100, 51, 5001, "it shows the upper 50 of the 51 node rows."},
      {100, 50, 5001, ""},  // exactly at the bound
      {6000, 1, 6001, "it cannot show this grid."},
  };
  for (const LimitCase& c : cases) {
    PseudoSectionData s;
    s.FMaxNodes = 5000;
    std::vector<std::string> messages;
    s.FShowMessage = [&](const std::string& text) { messages.push_back(text); };
    WriteGrid(s, c.nx, c.nz, [](int ix, int iz) { return ix * 0.5 + iz; });
    s.PrepareMesh(true);
    EXPECT_EQ(s.FVertexCount, c.expectedVertexCount) << c.nx << "x" << c.nz;
    // Tests only the first character, so an empty message means none expected.
    const bool warned = *c.message != 0;
    ASSERT_EQ(messages.size(), warned ? 1u : 0u);
    if (warned) {
      EXPECT_EQ(messages[0].rfind("Very large nodes number!", 0), 0u) << messages[0];
      EXPECT_NE(messages[0].find(std::to_string(c.nx) + " x " + std::to_string(c.nz) + " nodes"),
                std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
    EXPECT_EQ(s.FZNodes.Length(), c.nz) << "the owner's grid stays whole";
    // The same grid prepared again, with either argument, must not repeat the warning.
    s.PrepareMesh(true);
    s.PrepareMesh(false);
    EXPECT_EQ(messages.size(), warned ? 1u : 0u) << "the same grid warns once";
  }

  PseudoSectionData s;
  s.FMaxNodes = 5000;
  int shown = 0;
  bool running = true;
  s.FShowMessage = [&](const std::string&) { ++shown; };
  // While FSuppressMessages returns true, no box is shown. The same grid still shows its box once
  // suppression ends.
  s.FSuppressMessages = [&] { return running; };
  WriteGrid(s, 100, 60, [](int, int iz) { return iz; });
  s.PrepareMesh(true);
  EXPECT_EQ(shown, 0) << "no box during an inversion run";
  running = false;
  s.PrepareMesh(true);
  EXPECT_EQ(shown, 1);
}

TEST(ContourMesh, StoresGiveMemoryBackWhenASmallGridFollowsALargeOne) {
  PseudoSectionData s;
  WriteGrid(s, 401, 61, [](int ix, int iz) { return ix + iz; });
  s.PrepareMesh(true);
  // 401 × 61 needs 2 · 400 · 60 = 48000 triangles. After the small grid, the store must hold under
  // a quarter of that.
  const std::size_t large = s.FTriangles.size();
  WriteGrid(s, 5, 4, [](int ix, int iz) { return ix + iz; });
  s.PrepareMesh(true);
  EXPECT_EQ(s.FVertexCount, 21);
  EXPECT_LT(s.FTriangles.size() * 4, large);
  EXPECT_LT(s.FVertices.size(), 100u);
}

TEST(ContourMesh, TriangleStoreGrowsBeyondEightThousandForGridsTheNodeLimitAllows) {
  PseudoSectionData s;
  s.FShowMessage = [](const std::string&) {};
  // 5000 nodes: the largest grid allowed by the 5000 limit in the test above, but far below the
  // default bound.
  WriteGrid(s, 100, 50, [](int ix, int iz) { return TwoBumps(ix / 99.0, iz / 49.0); });
  s.PrepareMesh(true);
  s.ComputeLevels();
  // 9702 triangles, past the 8000 mark named in the test.
  EXPECT_EQ(s.FTriangleCount, 2 * 99 * 49);
  ASSERT_GT(s.FTriangleCount, 8000);
  ASSERT_GE(static_cast<int>(s.FTriangles.size()), s.FTriangleCount + 1);
  // The last cell has a = 98·50 + 48 + 1 = 4949. Its second triangle {4949, 5000, 4999} ends on
  // node 5000.
  EXPECT_EQ(s.FTriangles[s.FTriangleCount].Vertex[1], 5000);
  int polygons = 0, lines = 0;
  s.FillTriangles([&](const std::vector<QPoint>&, std::int32_t) { ++polygons; });
  s.DrawIsolines([&](const std::vector<QPoint>&, std::int32_t) { ++lines; });
  // Each crossed triangle is cut into several band polygons, so there are more polygons than
  // triangles.
  EXPECT_GT(polygons, s.FTriangleCount);
  EXPECT_GT(lines, 15);
}

struct RangeCase {
  const char* name;
  // A field of 1 + 3 ix + iz on the 3 × 3 grid spans 1..9.
  double value;          // constant field value, or NaN for a field 1..9
  bool useUser, logScale;
  double userMin, userMax;
  double rangeMin, rangeMax;
  double userMinAfter, userMaxAfter;
};

TEST(ContourRange, UserLimitsApplyOnlyWhenValidElseTheDataRangeReplacesThem) {
  const double nan = std::nan("");
  // Invalid or unticked user limits are replaced by the data range, and so are the user fields. A
  // logarithmic scale refuses a minimum of 0. A constant value v gets the range v/100..100 v,
  // ordered so that it ascends. Zero stays 0..0.
  const RangeCase cases[] = {
      {"user 2..8 linear", nan, true, false, 2, 8, 2, 8, 2, 8},
      {"user 2..8 not ticked", nan, false, false, 2, 8, 1, 9, 1, 9},
      {"log with user minimum 0", nan, true, true, 0, 8, 1, 9, 1, 9},
      {"log with user minimum 2", nan, true, true, 2, 8, 2, 8, 2, 8},
      {"user maximum not set", nan, true, false, 2, NoValue, 1, 9, 1, 9},
      {"user minimum above maximum", nan, true, false, 8, 2, 1, 9, 1, 9},
      {"constant 5", 5, false, false, 0, 0, 0.05, 500, 5, 5},
      {"constant -5 kept ascending", -5, false, false, 0, 0, -500, -0.05, -5, -5},
      {"constant 0", 0, false, false, 0, 0, 0, 0, 0, 0},
  };
  for (const RangeCase& c : cases) {
    PseudoSectionData s;
    WriteGrid(s, 3, 3, [&](int ix, int iz) { return std::isnan(c.value) ? 1.0 + 3 * ix + iz : c.value; });
    s.FUseUserLimits = c.useUser;
    s.FLogScale = c.logScale;
    s.FUserMin = c.userMin;
    s.FUserMax = c.userMax;
    s.PrepareMesh(true);
    EXPECT_DOUBLE_EQ(s.FRangeMin, c.rangeMin) << c.name;
    EXPECT_DOUBLE_EQ(s.FRangeMax, c.rangeMax) << c.name;
    EXPECT_DOUBLE_EQ(s.FUserMin, c.userMinAfter) << c.name;
    EXPECT_DOUBLE_EQ(s.FUserMax, c.userMaxAfter) << c.name;
  }
}

struct LevelCase {
  double min, max;
  int count;
  bool log;
  std::vector<double> levels;
};

TEST(ContourLevels, LevelsAreRoundedToTheDecadeOfMagnitudeOrSpacingAndSnapToZero) {
  // 0..1000 with 6 levels steps by 1000/7 ≈ 142.9. Rounding 142.9, 285.7, … to the hundred gives
  // 100, 300, 400, 600, 700 and 900. -5..-5 becomes -500..-0.05; 500/3 steps give -333.3 and
  // -166.7, which round to -300 and -200.
  const LevelCase cases[] = {
      {0, 16, 15, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {0, 1000, 6, false, {100, 300, 400, 600, 700, 900}},
      {-10, 10, 4, false, {-6, 0, 2, 6}},
      {1, 1000, 2, true, {10, 100}},
      {0, 0, 4, false, {0.2, 0.4, 0.6, 0.8}},      // constant 0: b becomes 1
      {-5, -5, 2, false, {-300, -200}},              // constant -5: -500..-0.05
  };
  for (const LevelCase& c : cases) {
    PseudoSectionData s;
    // A checkerboard of min and max, so the data range is exactly min..max.
    WriteGrid(s, 3, 3, [&](int ix, int iz) { return (ix + iz) % 2 ? c.min : c.max; });
    s.FLevelCount = c.count;
    s.FLogScale = c.log;
    s.PrepareMesh(true);
    s.ComputeLevels();
    ASSERT_EQ(s.FLevels.Length(), c.count) << c.min << ".." << c.max;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_NEAR(s.FLevels[i], c.levels[static_cast<std::size_t>(i)], 1e-9)
          << c.min << ".." << c.max << " level " << i;
    }
    EXPECT_EQ(s.FBandColors.Length(), c.count + 1);
    EXPECT_EQ(s.FIsolineColors.Length(), c.count);
  }
}

TEST(ContourLevels, BandsRunFromTheMinimumToTheMaximumColourAndIsolinesStopShortOfTheirs) {
  PseudoSectionData s;
  WriteGrid(s, 3, 3, [](int ix, int iz) { return ix * 3.0 + iz; });
  s.PrepareMesh(true);
  s.ComputeLevels();
  // The default 15 levels give 16 band colours, running from 0x0000FF at band 0 to 0xFF0000 at
  // band 15.
  EXPECT_EQ(s.FBandColors[0], 0x0000FF);
  EXPECT_EQ(s.FBandColors[15], 0xFF0000);
  EXPECT_EQ(s.FIsolineColors[0], 0xFF0000);
  arofintM ramp;
  BuildColorRamp(200, arofintM{0xFF0000, 0x0000FF}, ramp);
  // Isoline colours run the other way along the ramp. Index 175 is 14/16 of the 200 entries, so
  // the last isoline stops short of 0x0000FF.
  EXPECT_EQ(s.FIsolineColors[14], ramp[175]);
  EXPECT_NE(s.FIsolineColors[14], 0x0000FF);
}

TEST(ContourLevels, NodeValuesOnALevelAreNudgedOffItAndKeepTheirCaption) {
  PseudoSectionData s;
  // Range -5..5 with 4 levels gives -3, -1, 1, 3; with 9 levels it gives
  // -4 .. 4 in steps of 1, including 0 and -2 and 2.
  const double values[3][2] = {{-5, 2}, {-2, 0}, {5, 0.5}};
  // Nodes 2 to 6 hold 2, -2, 0, 5 and 0.5. The value 2 sits on a level and moves to 2.00002, -2
  // moves to -2.00002, and 0 becomes 1e-20.
  WriteGrid(s, 3, 2, [&](int ix, int iz) { return values[ix][iz]; });
  s.FLevelCount = 9;
  s.PrepareMesh(true);
  s.ComputeLevels();
  ASSERT_NEAR(s.FLevels[2], -2.0, 0);
  EXPECT_DOUBLE_EQ(s.FVertices[2].Value, 2.00002);
  EXPECT_DOUBLE_EQ(s.FVertices[3].Value, -2.00002);
  EXPECT_EQ(s.FVertices[4].Value, 1e-20);
  EXPECT_EQ(s.FVertices[6].Value, 0.5) << "a value between levels stays";
  // Captions keep the value as given, not the nudged one.
  EXPECT_EQ(s.FVertices[2].Caption, "2");
  EXPECT_EQ(s.FVertices[4].Caption, "0");
}

TEST(ContourPixels, WorkingCoordinatesMapOntoThePictureAndNonFinitePointsAreRefused) {
  PseudoSectionData s;
  WriteGrid(s, 3, 2, [](int ix, int) { return ix; });
  // x spans 0..20 across 200 pixels, and depth 0..5 spans 50 pixels: 10 pixels per unit each way.
  s.FMetaWidth = 200;
  s.FMetaHeight = 50;
  s.PrepareMesh(true);
  double x0, x1, y0, y1;
  s.UpdateScales(x0, x1, y0, y1);
  EXPECT_EQ(s.XToPixel(0), 0);
  EXPECT_EQ(s.XToPixel(20), 200);
  EXPECT_EQ(s.XToPixel(0.25), 2) << "2.5 rounds to even";
  EXPECT_EQ(s.YToPixel(5), 50);
  QPoint p;
  // -inf and NaN give no pixel, and PixelOf reports false.
  EXPECT_FALSE(s.PixelOf(std::log10(0.0), 1.0, p));
  EXPECT_FALSE(s.PixelOf(1.0, std::nan(""), p));
  EXPECT_TRUE(s.PixelOf(1e300, 1.0, p)) << "huge finite values are clamped, not overflowed";

  // A node without a logarithm stays out of the bounds.
  s.FVertices[1].Y = -HUGE_VAL;
  // Node 1 is (0,0) and node 2 is (0,1). Node 3 still holds depth 0 and x 0, so the bounds keep
  // 0..5 and start at 0.
  s.FVertices[2].X = std::nan("");
  s.UpdateScales(x0, x1, y0, y1);
  EXPECT_EQ(y0, 0.0);
  EXPECT_EQ(y1, 5.0);
  EXPECT_EQ(x0, 0.0);
  EXPECT_EQ(s.YToPixel(5), 50);

  // A single column has no width: every x maps to pixel 0 instead of NaN.
  PseudoSectionData column;
  // One column has no cells, so no triangles, and a zero x range.
  WriteGrid(column, 1, 3, [](int, int iz) { return iz; });
  column.PrepareMesh(true);
  column.UpdateScales(x0, x1, y0, y1);
  EXPECT_EQ(column.FXScale, 0.0);
  EXPECT_EQ(column.XToPixel(0.0), 0);
  EXPECT_EQ(column.FTriangleCount, 0);
}

TEST(ContourLabels, DecimalsFollowTheSmallerOfMagnitudeAndSpacing) {
  struct Case {
    double level, spacing;
    int decimals;
  } const cases[] = {
      {0.05, 0.05, 2}, {0.10, 0.05, 2}, {0.2, 0.2, 1}, {0.6, 0.2, 1},
      {100, 200, 0},   {400, 100, 0},   {0, 0.01, 0},  {0.5, 0.0, 1},  // equal levels: magnitude only
      {-0.03, 0.02, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelLabelDecimals(c.level, c.spacing), c.decimals) << c.level << " / " << c.spacing;
  }
}

TEST(ContourLabels, ColourBarLabelsSitOnTheBandBoundariesAndNeverOverlap) {
  arofdoubleM levels;
  for (int i = 1; i <= 15; ++i) levels.push_back(i);
  // 16 band rows of 18.75 pixels; text 10 pixels high fits every label.
  const std::vector<ColorBarLabel> all = ColorBarLabels(levels, 0, 300, 10.0);
  ASSERT_EQ(all.size(), 15u);
  EXPECT_EQ(all[0].Level, 14) << "the highest level at the top";
  EXPECT_EQ(all[0].Text, "15");
  EXPECT_EQ(all[0].TextTop, 14) << "18.75 - 5 rounds to 14";
  EXPECT_EQ(all[14].Text, "1");

  // Text 25 pixels high: every other label is left out, from the top down.
  const std::vector<ColorBarLabel> some = ColorBarLabels(levels, 0, 300, 25.0);
  ASSERT_EQ(some.size(), 8u);
  for (std::size_t i = 0; i < some.size(); ++i) {
    EXPECT_EQ(some[i].Level, 14 - 2 * static_cast<int>(i));
    if (i > 0) {
      EXPECT_GE(some[i].TextTop - some[i - 1].TextTop, 25);
    }
  }

  // Spacing 0.05 gives two decimals for every label, so 0.1 prints as "0.10".
  const std::vector<ColorBarLabel> fine = ColorBarLabels(arofdoubleM{0.05, 0.10, 0.15}, 0, 100, 5);
  ASSERT_EQ(fine.size(), 3u);
  EXPECT_EQ(fine[0].Text, "0.15");
  EXPECT_EQ(fine[1].Text, "0.10");
  EXPECT_EQ(fine[2].Text, "0.05");
}

}  // namespace
}  // namespace halvex::test
