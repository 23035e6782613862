#include "app/runs/forward_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/errors.h"

namespace halvex {
namespace {

// A mesh of 4 columns and 2 rows under a sloping relief, with one cell
// of contrast, and a few stations per field mode given out of x order.
class ForwardCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    section.InitModel(arofdoubleM{0, 100, 200, 300, 400}, arofdoubleM{0, 50, 120}, 0.01,
                      arofcomplexM{{0, 20}, {400, 0}});
    section.FLayers[0][1][0] = 20.0;
    section.FLayers[0][2][1] = -8.0;
    project.MagData = Stations({250, 50, 150, 350}, 0.0);
    project.GravData = Stations({120, 280}, 0.5);
    project.Inclination = 60;
    project.Declination = 10;
    project.Azimuth = 30;
  }

  static tdata Stations(std::initializer_list<double> xs, double depth) {
    tdata data;
    for (double x : xs) data.push_back(tstation{x, 1.0, 0.0, depth, 0.0, 1.0});
    return data;
  }

  // The field of the current section worked out on an engine of its own,
  // filled by hand.
  arofdoubleM ExpectedField(double reliefStretch) const {
    Forward f;
    f.FieldMode = project.FieldMode;
    f.FieldGeometry = {60, 10, 30, 50000};
    f.ReliefStretch = reliefStretch;
    f.XNodes = section.FXNodes;
    f.ZNodes = section.FZNodes;
    f.ReliefShift = section.FReliefShift;
    section.GetModelGrid(f.Model);
    for (const tstation& s : project.ModeData(project.FieldMode)) {
      f.StationX.push_back(s.X);
      f.StationDepth.push_back(s.Depth);
    }
    arofdoubleM field;
    f.CalcForward(true, field);
    return field;
  }

  static arofdoubleM Calculated(const tdata& data) {
    arofdoubleM values;
    for (const tstation& s : data) values.push_back(s.Calculated);
    return values;
  }

  Project project;
  ModelSectionData section;
  Forward engine;
};

TEST_F(ForwardCommandTest, WritesTheFieldOfTheActiveModeIntoItsRecords) {
  for (int mode : {kMagneticMode, kGravityMode}) {
    SCOPED_TRACE(mode);
    project.FieldMode = mode;
    project.GeometryChanged = true;
    project.ProjectReady = false;
    int refreshes = 0;
    ASSERT_TRUE(RunForwardCommand(project, section, nullptr, engine, [&] { ++refreshes; }));
    const arofdoubleM expected = ExpectedField(1.0);
    const arofdoubleM got = Calculated(project.ModeData(mode));
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.Length(); ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
    EXPECT_NE(got[0], 0.0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(project.ProjectReady);
    EXPECT_FALSE(project.GeometryChanged);
  }
  // The other set keeps what it had from its own run, untouched by the last.
  EXPECT_EQ(Calculated(project.MagData).size(), 4u);
}

TEST_F(ForwardCommandTest, DoesNothingWithoutObservations) {
  project.MagData.clear();
  project.GravData.clear();
  bool refreshed = false;
  EXPECT_FALSE(RunForwardCommand(project, section, nullptr, engine, [&] { refreshed = true; }));
  EXPECT_FALSE(refreshed);
  EXPECT_FALSE(project.ProjectReady);
  EXPECT_TRUE(project.GeometryChanged);
}

TEST_F(ForwardCommandTest, RebuildsTheKernelOnlyWhenTheGeometryChanged) {
  ASSERT_TRUE(RunForwardCommand(project, section, nullptr, engine));
  const arofdoubleM unstretched = ExpectedField(1.0);
  // A new drape factor without the flag: the old kernel stays in use, so
  // the new cell value shows on the old geometry.
  project.ReliefStretch = 0.0;
  section.FLayers[0][3][0] = 5.0;
  ASSERT_TRUE(RunForwardCommand(project, section, nullptr, engine));
  const arofdoubleM oldGeometry = ExpectedField(1.0);
  const arofdoubleM newGeometry = ExpectedField(0.0);
  ASSERT_NE(oldGeometry[0], unstretched[0]);
  ASSERT_NE(oldGeometry[0], newGeometry[0]);
  EXPECT_DOUBLE_EQ(project.MagData[0].Calculated, oldGeometry[0]);
  project.GeometryChanged = true;
  ASSERT_TRUE(RunForwardCommand(project, section, nullptr, engine));
  for (int i = 0; i < project.MagData.Length(); ++i) {
    EXPECT_DOUBLE_EQ(project.MagData[i].Calculated, newGeometry[i]) << i;
  }
}

TEST_F(ForwardCommandTest, ObjectsStyleComputesTheDrawnBodiesAndKeepsRebuilding) {
  project.InversionStyle = TInversionStyle::Objects;
  project.FieldMode = kGravityMode;
  TMapSeries objects;
  // Drawn from the top right, against the clock.
  objects.AddShape({{{180, 10}, {60, 10}, {60, 90}, {180, 90}}, clDefault, {}, 0.4});
  ASSERT_TRUE(RunForwardCommand(project, section, &objects, engine));
  EXPECT_TRUE(project.GeometryChanged);
  ASSERT_EQ(engine.Bodies.size(), 1u);
  EXPECT_EQ(engine.Bodies[0].Vertices, (arofcomplexM{{60, 10}, {180, 10}, {180, 90}, {60, 90}}));

  Forward direct;
  direct.InversionStyle = TInversionStyle::Objects;
  direct.FieldMode = kGravityMode;
  direct.Bodies = engine.Bodies;
  direct.StationX = arofdoubleM{120, 280};
  direct.StationDepth = arofdoubleM{0.5, 0.5};
  arofdoubleM expected;
  direct.CalcForward(true, expected);
  EXPECT_DOUBLE_EQ(project.GravData[0].Calculated, expected[0]);
  EXPECT_DOUBLE_EQ(project.GravData[1].Calculated, expected[1]);
  EXPECT_GT(expected[0], 0.0);
}

TEST_F(ForwardCommandTest, SectionWithoutAModelRaisesInsteadOfReadingPastIt) {
  ModelSectionData empty;
  EXPECT_THROW(RunForwardCommand(project, empty, nullptr, engine), IndexError);
}

// The bounds follow the machine's memory, half of which the program takes:
// on 24 GB a mesh of 400 x 60 cells with 5000 stations (about 1 GB of
// kernel) is computed and inverted; 100000 stations under it are refused
// with what they need and what there is; on 2 GB the 5000 are refused too.
TEST(ForwardKernelBound, ASurveyTooLargeForTheMemoryIsRefusedBeforeItIsBuilt) {
  constexpr std::uint64_t kGB = std::uint64_t{1} << 30;
  Project project;
  project.FieldMode = kMagneticMode;
  project.MagData = tdata(5000);
  ModelSectionData section;
  section.FXNodes = arofdoubleM(401);
  section.FZNodes = arofdoubleM(61);
  EXPECT_NO_THROW(RequireKernelWithinBound(project, section, 24 * kGB));
  EXPECT_NO_THROW(RequireInversionWithinBound(project, section, 24 * kGB));
  EXPECT_THROW(RequireInversionWithinBound(project, section, 2 * kGB), std::runtime_error);
  project.MagData = tdata(100000);
  try {
    RequireKernelWithinBound(project, section, 24 * kGB);
    ADD_FAILURE() << "not refused";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(MegabytesText(ForwardBytes(100000, 24000))), std::string::npos) << message;
    EXPECT_NE(message.find("24576 MB"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace halvex
