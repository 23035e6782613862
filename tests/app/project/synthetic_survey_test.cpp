// Stations of a synthetic survey and the mesh constructor's start from a mesh.

#include <gtest/gtest.h>

#include "app/project/synthetic_survey.h"
#include "engine/base/no_value.h"

namespace halvex {
namespace {

// Stations run from the first to the last position inclusive, so 100 stations span 99 gaps: 1000 /
// 99 gives 10.1010101 m between neighbours. The height 2.0 is stored as depth -2.0.
TEST(SyntheticSurveyTest, StationsAreEvenlySpacedWithoutValues) {
  const tdata stations = SyntheticStations(0.0, 1000.0, 100, 2.0);
  ASSERT_EQ(stations.size(), 100u);
  EXPECT_DOUBLE_EQ(stations[99].X, 1000.0);
  EXPECT_NEAR(stations[1].X, 10.1010101, 1e-6);
  for (const tstation& s : stations) {
    EXPECT_EQ(s.Observed, NoValue);
    EXPECT_EQ(s.Calculated, NoValue);
    EXPECT_EQ(s.Depth, -2.0);
    EXPECT_EQ(s.Weight, 1.0);
  }
}

struct PresetCase {
  const char* name;
  std::vector<double> z;
  double first;
  double factor;
  int layers;
};

// The factor is the second layer over the first: 11 / 10 = 1.1 when growing and 5 / 10 = 0.5 when
// shrinking. With only one layer, or a top layer of zero height, it falls back to 1.1.
TEST(SyntheticSurveyTest, PresetFactorFromTheTopTwoLayersOrDefault) {
  const std::vector<PresetCase> cases{
      {"growing", {0, 10, 21, 33.1}, 10.0, 1.1, 3},
      {"shrinking", {0, 10, 15}, 10.0, 0.5, 2},
      {"one row", {0, 40}, 40.0, 1.1, 1},
      {"top without height", {0, 0, 5}, 0.0, 1.1, 2},
      {"no rows", {0}, 0.0, 1.1, 0},
  };
  for (const PresetCase& c : cases) {
    const MeshRebuildPresets p =
        PresetsFromMesh(arofdoubleM{0, 50, 100}, arofdoubleM(std::vector<double>(c.z)));
    EXPECT_NEAR(p.FirstThickness, c.first, 1e-12) << c.name;
    EXPECT_NEAR(p.Factor, c.factor, 1e-12) << c.name;
    EXPECT_EQ(p.LayerCount, c.layers) << c.name;
  }
}

// Columns 25 m apart count as uniform; gaps of 10, 40 and 50 m do not.
TEST(SyntheticSurveyTest, UniformModeOnlyForEvenlySpacedColumns) {
  const arofdoubleM z{0, 10, 21};
  EXPECT_TRUE(PresetsFromMesh(arofdoubleM{0, 25, 50, 75, 100}, z).Uniform);
  EXPECT_FALSE(PresetsFromMesh(arofdoubleM{0, 10, 50, 100}, z).Uniform);
  const MeshRebuildPresets p = PresetsFromMesh(arofdoubleM{0, 10, 50, 100}, z);
  EXPECT_EQ(p.NodeCount, 4);
  EXPECT_EQ(p.Stations.vector(), (std::vector<double>{0, 10, 50, 100}));
}

}  // namespace
}  // namespace halvex
