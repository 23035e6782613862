#include "app/project/default_mesh.h"

#include <gtest/gtest.h>

#include "views/dialogs/mesh_construction.h"

namespace halvex {
namespace {

TEST(DefaultMesh, FollowsTheStationsAndTakesTheDialogsRoundedLayers) {
  const arofdoubleM stations{0.0, 250.0, 600.0, 1000.0};
  const MeshNodes mesh = BuildDefaultMesh(stations);
  EXPECT_EQ(mesh.XNodes, stations);
  // A third of 1000 m, 70 % of it in 16 layers growing by 1.1: the first
  // layer is 6.49 m, shown and so taken as 6.5.
  EXPECT_EQ(mesh.ZNodes, BuildZNodes(6.5, 1.1, 16));
  EXPECT_EQ(BuildDefaultMesh(stations, 1).XNodes.size(), 7u);
}

TEST(DefaultMesh, ASinglePositionStillGetsACell) {
  const MeshNodes mesh = BuildDefaultMesh(arofdoubleM{40.0});
  EXPECT_EQ(mesh.XNodes, (arofdoubleM{39.5, 40.5}));
  EXPECT_EQ(mesh.ZNodes.size(), 17u);
  EXPECT_GT(mesh.ZNodes[1], 0.0);
}

}  // namespace
}  // namespace halvex
