#include "engine/inversion/flatness_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/parameter_mesh_fixture.h"

namespace halvex {
namespace {

using testing::Fix;
using testing::RowGroupsOf;
using testing::UnitMesh;

// Builds the parameters of a mesh with the given row groups and its links.
FlatnessFilter LinksOf(ParameterMesh& mesh, const std::vector<std::pair<int, int>>& rowGroups, double ratio = 1.0) {
  mesh.RowGroups = RowGroupsOf(rowGroups);
  mesh.BuildParameterMesh();
  FlatnessFilter filter;
  filter.FlatnessRatio = ratio;
  filter.BuildFlatnessFilter(mesh);
  return filter;
}

void ExpectLinks(const TFlatLinkList& links, const std::vector<TFlatLink>& expected) {
  ASSERT_EQ(links.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TFlatLink& got = links[static_cast<std::ptrdiff_t>(i)];
    EXPECT_EQ(got.P, expected[i].P) << "link " << i;
    EXPECT_EQ(got.Q, expected[i].Q) << "link " << i;
    EXPECT_NEAR(got.W, expected[i].W, 1e-12) << "link " << i;
  }
}

TEST(FlatnessFilter, OneParameterHasNoLinks) {
  ParameterMesh mesh = UnitMesh(3, 2);
  const FlatnessFilter filter = LinksOf(mesh, {{3, 0}, {3, 0}});
  ASSERT_EQ(filter.FlatnessLinks.size(), 1u);
  EXPECT_TRUE(filter.FlatnessLinks[0].empty());
}

struct RatioCase {
  double ratio;
  double left;   // weight of two equal cells side by side
  double above;  // weight of two equal cells one above the other
};

class FlatnessRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(FlatnessRatio, WeakensOneDirection) {
  const RatioCase& c = GetParam();
  ParameterMesh sideBySide = UnitMesh(2, 1);
  const FlatnessFilter horizontal = LinksOf(sideBySide, {{1, 0}}, c.ratio);
  ExpectLinks(horizontal.FlatnessLinks[1], {{1, 0, c.left}});
  ExpectLinks(horizontal.FlatnessLinks[0], {{0, 1, c.left}});

  ParameterMesh stacked = UnitMesh(1, 2);
  const FlatnessFilter vertical = LinksOf(stacked, {{1, 0}, {1, 1}}, c.ratio);
  ExpectLinks(vertical.FlatnessLinks[1], {{1, 0, c.above}});
  ExpectLinks(vertical.FlatnessLinks[0], {{0, 1, c.above}});
}

INSTANTIATE_TEST_SUITE_P(Ratios, FlatnessRatio,
                         ::testing::Values(RatioCase{1.0, 1.0, 1.0}, RatioCase{2.0, 0.5, 1.0},
                                           RatioCase{0.5, 1.0, 0.5}, RatioCase{4.0, 0.25, 1.0}));

// The first cell of a run enters through the square root of its share of
// the edge, every further cell with its plain share.
TEST(FlatnessFilter, OneNeighbourAlongTheWholeEdge) {
  ParameterMesh equal = UnitMesh(2, 2);
  const FlatnessFilter halves = LinksOf(equal, {{2, 0}, {2, 1}});
  ExpectLinks(halves.FlatnessLinks[1], {{1, 0, std::sqrt(0.5) + 0.5}});
  ExpectLinks(halves.FlatnessLinks[0], {{0, 1, std::sqrt(0.5) + 0.5}});

  ParameterMesh unequal = UnitMesh(2, 2);
  unequal.XNodes = arofdoubleM{0, 1, 4};
  const FlatnessFilter quarters = LinksOf(unequal, {{2, 0}, {2, 1}});
  ExpectLinks(quarters.FlatnessLinks[1], {{1, 0, std::sqrt(0.25) + 0.75}});

  // Rows of heights 1 and 3 beside a two-row block, with a ratio of 2.
  ParameterMesh tall = UnitMesh(2, 2);
  tall.ZNodes = arofdoubleM{0, 1, 4};
  const FlatnessFilter left = LinksOf(tall, {{1, 0}, {1, 0}}, 2.0);
  ExpectLinks(left.FlatnessLinks[1], {{1, 0, (std::sqrt(0.25) + 0.75) * 0.5}});
}

TEST(FlatnessFilter, TwoNeighboursAboveShareTheEdge) {
  ParameterMesh mesh = UnitMesh(2, 2);
  const FlatnessFilter filter = LinksOf(mesh, {{1, 0}, {2, 1}});
  ExpectLinks(filter.FlatnessLinks[2], {{2, 0, std::sqrt(0.5)}, {2, 1, std::sqrt(0.5)}});
  ExpectLinks(filter.FlatnessLinks[0], {{0, 1, 1.0}, {0, 2, std::sqrt(0.5)}});
}

// A fixed cell neither starts nor ends a run: the neighbour on both sides of
// it is one link, its second cell added as a plain share.
TEST(FlatnessFilter, FixedCellInsideARunKeepsItOpen) {
  ParameterMesh mesh = UnitMesh(3, 2);
  Fix(mesh, {{1, 0}});
  const FlatnessFilter filter = LinksOf(mesh, {{3, 0}, {3, 1}});
  ExpectLinks(filter.FlatnessLinks[1], {{1, 0, std::sqrt(1.0 / 3.0) + 1.0 / 3.0}});
}

// Own links (above, then left) come first, then the mirrored ones in the
// order of their creation; the top row and first column get links only by
// mirroring.
TEST(FlatnessFilter, ListsHoldOwnLinksThenMirroredOnes) {
  ParameterMesh mesh = UnitMesh(2, 2);
  const FlatnessFilter filter = LinksOf(mesh, {{1, 0}, {1, 1}});
  ExpectLinks(filter.FlatnessLinks[0], {{0, 1, 1}, {0, 2, 1}});
  ExpectLinks(filter.FlatnessLinks[1], {{1, 0, 1}, {1, 3, 1}});
  ExpectLinks(filter.FlatnessLinks[2], {{2, 0, 1}, {2, 3, 1}});
  ExpectLinks(filter.FlatnessLinks[3], {{3, 1, 1}, {3, 2, 1}});
}

// Every link has its mirror with the same weight, once: the model-term
// operator built on the links must be symmetric.
TEST(FlatnessFilter, LinksAreSymmetricOnAMixedMesh) {
  ParameterMesh mesh = UnitMesh(5, 4);
  mesh.XNodes = arofdoubleM{0, 1, 3, 4, 8, 9};
  Fix(mesh, {{2, 1}, {0, 2}, {4, 3}});
  const FlatnessFilter filter = LinksOf(mesh, {{2, 0}, {2, 0}, {1, 1}, {3, 2}}, 1.5);
  int links = 0;
  for (int p = 0; p < filter.FlatnessLinks.Length(); ++p) {
    for (const TFlatLink& link : filter.FlatnessLinks[p]) {
      ++links;
      EXPECT_EQ(link.P, p);
      int mirrors = 0;
      int sameWay = 0;
      for (const TFlatLink& back : filter.FlatnessLinks[link.Q])
        if (back.Q == p && std::fabs(back.W - link.W) < 1e-12) ++mirrors;
      for (const TFlatLink& again : filter.FlatnessLinks[p])
        if (again.Q == link.Q && std::fabs(again.W - link.W) < 1e-12) ++sameWay;
      EXPECT_EQ(mirrors, sameWay) << p << " -> " << link.Q;
    }
  }
  EXPECT_GT(links, 10);
}

TEST(FlatnessFilter, ReportsItsStatusText) {
  ParameterMesh mesh = UnitMesh(1, 1);
  mesh.BuildParameterMesh();
  std::string shown;
  FlatnessFilter filter;
  filter.BuildFlatnessFilter(mesh, [&shown](std::string_view text) { shown = text; });
  EXPECT_EQ(shown, "Constructing flatness filter");
}

}  // namespace
}  // namespace halvex
