#include "views/dialogs/mesh_construction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace halvex {
namespace {

void ExpectNodes(const arofdoubleM& nodes, const std::vector<double>& expected) {
  ASSERT_EQ(nodes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(nodes.vector()[i], expected[i], 1e-9) << "node " << i;
  }
}

TEST(MeshConstruction, LayersGrowByTheFactor) {
  ExpectNodes(BuildZNodes(10.0, 1.1, 3), {0.0, 10.0, 21.0, 33.1});
  EXPECT_NEAR(MeshTotalDepth(10.0, 1.1, 3), 33.1, 1e-12);
  // The last node is the total depth, accumulated the same way to the bit.
  for (int layers : {3, 16, 100}) {
    EXPECT_EQ(BuildZNodes(6.5, 1.1, layers).back(), MeshTotalDepth(6.5, 1.1, layers));
  }
  ExpectNodes(BuildZNodes(5.0, 1.0, 4), {0.0, 5.0, 10.0, 15.0, 20.0});
}

TEST(MeshConstruction, StationNodesSplitEveryGapEvenly) {
  const arofdoubleM stations{0.0, 100.0, 200.0};
  ExpectNodes(StationXNodes(stations, 1), {0.0, 50.0, 100.0, 150.0, 200.0});
  ExpectNodes(StationXNodes(stations, 0), {0.0, 100.0, 200.0});
  ExpectNodes(StationXNodes(arofdoubleM{0.0, 30.0, 40.0}, 2), {0, 10, 20, 30, 100.0 / 3, 110.0 / 3, 40});
  EXPECT_EQ(StationXNodes(stations, 3).Length(), StationNodeCount(3, 3));
  ExpectNodes(StationXNodes(arofdoubleM{7.0}, 4), {7.0});
  EXPECT_TRUE(StationXNodes(arofdoubleM{}, 4).empty());
}

TEST(MeshConstruction, UniformNodesIncludeBothEnds) {
  ExpectNodes(UniformXNodes(0.0, 100.0, 5), {0.0, 25.0, 50.0, 75.0, 100.0});
  EXPECT_EQ(UniformXNodes(-3.3, 1234.5, 5000).back(), 1234.5);
}

TEST(MeshConstruction, PresetsPutTheBottomAtSeventyPercentOfAThirdOfTheProfile) {
  const MeshPresets presets = DefaultMeshPresets(arofdoubleM{100.0, 400.0, 1000.0});
  EXPECT_DOUBLE_EQ(presets.MaxDepth, 300.0);
  EXPECT_EQ(presets.LayerCount, 16);
  EXPECT_EQ(presets.MaxLayers, 32);
  EXPECT_DOUBLE_EQ(presets.Factor, 1.1);
  EXPECT_NEAR(MeshTotalDepth(presets.FirstThickness, 1.1, 16), 210.0, 1e-9);
}

TEST(MeshConstruction, ShownValuesAreRoundedToTheDisplayedDigits) {
  EXPECT_DOUBLE_EQ(FirstThicknessAsShown(6.4906), 6.5);
  EXPECT_DOUBLE_EQ(FirstThicknessAsShown(0.01234), 0.01);
  EXPECT_DOUBLE_EQ(FactorAsShown(1.1), 1.1);
  EXPECT_DOUBLE_EQ(FactorAsShown(1.23456), 1.23);
  // Out of the field's range the value stays as it was set.
  EXPECT_DOUBLE_EQ(FirstThicknessAsShown(25000.4), 25000.4);
  EXPECT_DOUBLE_EQ(FactorAsShown(0.3), 0.3);
}

TEST(MeshConstruction, NodesFollowingTheStationsStayWithinTheNodeBound) {
  // A million stations, or a few thousand with intermediate nodes, would
  // make a mesh no computation could finish: the profile then gets the
  // largest node count, evenly spaced over the same length.
  const struct {
    int stations;
    int intermediate;
    int nodes;
  } cases[] = {{1000000, 0, kMaxNodeCount},
               {2500, 1, 4999},
               {2501, 1, kMaxNodeCount},
               {5, 2, 13}};
  for (const auto& c : cases) {
    arofdoubleM stations(static_cast<std::size_t>(c.stations));
    for (int i = 0; i < c.stations; ++i) stations[i] = 2.0 * i;
    const arofdoubleM nodes = BoundedStationXNodes(stations, c.intermediate);
    ASSERT_EQ(nodes.Length(), c.nodes) << c.stations;
    EXPECT_EQ(nodes.front(), 0.0);
    EXPECT_EQ(nodes.back(), 2.0 * (c.stations - 1));
  }
}

}  // namespace
}  // namespace halvex
