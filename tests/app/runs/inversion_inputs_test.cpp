/*
 * Checks that FillInversionInputs copies a Project's settings and a ModelSectionData's arrays into
 * a MeshInversion engine. SetUp gives each setting its own value, so a setting routed to the wrong
 * engine field makes a check fail. Four cases are covered: the full mapping, picking stations by
 * field mode, clearing bodies in the Objects style, and throwing IndexError for a section that
 * does not fit its mesh.
 */
#include "app/runs/inversion_inputs.h"

#include <gtest/gtest.h>

#include "app/inversion_project_fixture.h"
#include "engine/base/errors.h"

namespace halvex {
namespace {

// Every setting of the project holds a value of its own, so a setting
// handed to the wrong input shows.
class InversionInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture calls come first, so the values set below replace whatever they installed and
    // are the ones checked.
    test::SetUpInversionProject(project);
    test::InstallZeroModel(section);
    project.FlatnessRatio = 2.5;
    // The repeated {2, 0} pair stays as given, since the engine's RowGroups must equal the
    // project's exactly.
    project.RowGroups = Points{TIntPair{2, 0}, TIntPair{2, 0}, TIntPair{1, 1}, TIntPair{1, 2},
                               TIntPair{3, 3}};
    project.Ex = {0.011, 0.022};
    project.MinRMS = 0.033;
    project.UseRMS = true;
    project.IterNumb = 7;
    project.UseIterNumb = false;
    // MinRes and EMinRes become LowerBound {-0.4, -0.6}, and MaxRes and EMaxRes become UpperBound
    // {0.5, 0.7}.
    project.MinRes = -0.4;
    project.MaxRes = 0.5;
    project.EMinRes = -0.6;
    project.EMaxRes = 0.7;
    project.DampingFac = 0.08;
    project.Alfa = 0.9;
    project.InversionStyle = TInversionStyle::Focused;
    project.FilterKind = 1;
    project.ExtEdge = true;
    // Single marked cells make the equality checks on FixedCells, CellLimits and Model show a real
    // copy.
    section.FFixed[3][2] = 1;
    section.FLimits[1][1] = TComplexD{0.01, 0.02};
    section.FOtherValues = ararofdoubleM(test::kInvColumns, arofdoubleM(test::kInvRows, 2.67));
    section.FLayers[0][5][3] = 0.04;
  }

  Project project;
  ModelSectionData section;
  MeshInversion engine;
};

TEST_F(InversionInputsTest, HandsEverySettingAndArrayToTheEngine) {
  engine.UseReference = true;  // belongs to the configuration file, not to this command
  FillInversionInputs(project, section, nullptr, engine);

  EXPECT_EQ(engine.FlatnessRatio, 2.5);
  EXPECT_EQ(engine.RowGroups, project.RowGroups);
  EXPECT_EQ(engine.FocusThreshold, (std::array<double, 2>{0.011, 0.022}));
  EXPECT_EQ(engine.MinRMS, 0.033);
  EXPECT_TRUE(engine.UseRMS);
  EXPECT_EQ(engine.MaxIterations, 7);
  EXPECT_FALSE(engine.UseIterations);
  EXPECT_EQ(engine.LowerBound, (std::array<double, 2>{-0.4, -0.6}));
  EXPECT_EQ(engine.UpperBound, (std::array<double, 2>{0.5, 0.7}));
  EXPECT_EQ(engine.SmoothingFactor, 0.08);
  EXPECT_EQ(engine.Sharpness, 0.9);
  EXPECT_EQ(engine.InversionStyle, TInversionStyle::Focused);
  EXPECT_EQ(engine.FilterKind, 1);
  EXPECT_TRUE(engine.ExtEdge);
  // FieldMode is not set in SetUp, so the magnetic mode comes from the fixture project.
  EXPECT_EQ(engine.FieldMode, kMagneticMode);
  EXPECT_TRUE(engine.UseReference);

  EXPECT_EQ(engine.CellLimits, section.FLimits);
  EXPECT_EQ(engine.FixedCells, section.FFixed);
  EXPECT_EQ(engine.OtherModel, section.FOtherValues);
  EXPECT_EQ(engine.XNodes, section.FXNodes);
  // ZNodes are checked against the fixture's helper, not against section.FZNodes.
  EXPECT_EQ(engine.ZNodes, test::InversionZNodes());
  EXPECT_EQ(engine.ReliefShift, section.FReliefShift);
  EXPECT_EQ(engine.Model[5][3], 0.04);
  EXPECT_EQ(engine.FieldGeometry, (TFieldGeometry{60.0, 0.0, 0.0, 50000.0}));

  const tdata& records = project.MagData;
  // ASSERT stops the test here, so the loop never indexes past a shorter engine array.
  ASSERT_EQ(engine.ObsData.Length(), records.Length());
  for (int j = 0; j < records.Length(); ++j) {
    EXPECT_EQ(engine.StationX[j], records[j].X);
    EXPECT_EQ(engine.StationDepth[j], records[j].Depth);
    EXPECT_EQ(engine.ObsData[j], records[j].Observed);
    EXPECT_EQ(engine.DataWeights[j], 1.0);  // the records' own weight is not used
  }
}

TEST_F(InversionInputsTest, StationsOfTheActiveModeOnly) {
  // In these stations X is 120 and 480, Observed is 0.3 and 0.1, and Depth is -0.5; DataWeights
  // stay 1.0 whatever the records hold.
  project.GravData = {tstation{120.0, 0.3, 0.0, -0.5, 0.0, 4.0},
                      tstation{480.0, 0.1, 0.0, -0.5, 0.0, 4.0}};
  project.FieldMode = kGravityMode;
  FillInversionInputs(project, section, nullptr, engine);
  EXPECT_EQ(engine.FieldMode, kGravityMode);
  EXPECT_EQ(engine.StationX, (arofdoubleM{120.0, 480.0}));
  EXPECT_EQ(engine.StationDepth, (arofdoubleM{-0.5, -0.5}));  // above flat ground, as measured
  EXPECT_EQ(engine.ObsData, (arofdoubleM{0.3, 0.1}));
  EXPECT_EQ(engine.DataWeights, (arofdoubleM{1.0, 1.0}));
}

TEST_F(InversionInputsTest, ObjectsStyleWithoutObjectsHasNoBodies) {
  project.InversionStyle = TInversionStyle::Objects;
  // The engine starts with a body in it, so an empty list proves the call clears it.
  engine.Bodies.push_back(tbody{});
  FillInversionInputs(project, section, nullptr, engine);
  EXPECT_TRUE(engine.Bodies.empty());
}

TEST_F(InversionInputsTest, SectionThatDoesNotFitItsMeshIsRefused) {
  // A relief shift one entry short no longer matches the mesh.
  section.FReliefShift.resize(section.FReliefShift.size() - 1);
  EXPECT_THROW(FillInversionInputs(project, section, nullptr, engine), IndexError);
}

}  // namespace
}  // namespace halvex
