#include "app/runs/mode_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/runs/forward_command.h"
#include "engine/base/no_value.h"
#include "engine/parallel/memory_budget.h"

namespace halvex {
namespace {

// Both field modes on a mesh of 3 columns and 2 rows under a relief: the
// magnetic cells are active, the gravity values kept beside them.
class ModeFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    section.FHasOther = true;
    section.InitModel(arofdoubleM{0, 100, 200, 300}, arofdoubleM{0, 40, 100}, 0.0,
                      arofcomplexM{{0, 10}, {300, 0}});
    section.FLayers[0][1][0] = 15.0;
    section.FOtherValues[0][1] = 0.3;
    section.FOtherValues[2][0] = -0.2;
    project.MagData = Stations({50, 150, 250}, -1.0);
    project.GravData = Stations({20, 280}, -2.0);
    project.Inclination = 70;
    project.Declination = 5;
    project.Azimuth = 20;
  }

  static tdata Stations(std::initializer_list<double> xs, double depth) {
    tdata data;
    for (double x : xs) data.push_back(tstation{x, 1.0, 0.0, depth, 0.0, 1.0});
    return data;
  }

  static arofdoubleM Calculated(const tdata& data) {
    arofdoubleM values;
    for (const tstation& s : data) values.push_back(s.Calculated);
    return values;
  }

  // What the window shows for Mode: after a switch to it (the cells
  // exchanged as the switch does), the forward command's field.
  arofdoubleM ShownAfterSwitchTo(int mode) {
    if (mode != project.FieldMode) {
      ExchangeModeCells(section.FLayers[0], section.FLimits, section.FOtherValues, section.FOtherLimits);
      project.FieldMode = mode;
    }
    Forward engine;
    project.GeometryChanged = true;
    EXPECT_TRUE(RunForwardCommand(project, section, nullptr, engine));
    return Calculated(project.ModeData(mode));
  }

  Project project;
  ModelSectionData section;
};

TEST_F(ModeFieldTest, EachModesFieldIsTheOneTheWindowShowsInThatMode) {
  const ModeField magnetic = ComputeModeField(project, section, nullptr, kMagneticMode);
  const ModeField gravity = ComputeModeField(project, section, nullptr, kGravityMode);
  EXPECT_TRUE(magnetic.Failure.empty()) << magnetic.Failure;
  EXPECT_TRUE(gravity.Failure.empty()) << gravity.Failure;
  EXPECT_EQ(Calculated(project.GravData), (arofdoubleM{0.0, 0.0})) << "nothing written into the records";

  EXPECT_EQ(magnetic.Values.vector(), ShownAfterSwitchTo(kMagneticMode).vector());
  const arofdoubleM shownGravity = ShownAfterSwitchTo(kGravityMode);
  EXPECT_EQ(gravity.Values.vector(), shownGravity.vector());
  EXPECT_NE(shownGravity[0], 0.0);
}

TEST_F(ModeFieldTest, AModelThatDoesNotFitItsMeshGivesNoValueAndTheReason) {
  section.FOtherValues.resize(2);
  const ModeField gravity = ComputeModeField(project, section, nullptr, kGravityMode);
  EXPECT_FALSE(gravity.Failure.empty());
  EXPECT_EQ(gravity.Values.vector(), (std::vector<double>{NoValue, NoValue}));
  EXPECT_TRUE(ComputeModeField(project, section, nullptr, kMagneticMode).Failure.empty());
}

// The field's own kernel must fit beside what the program holds already
// (the window's kernel, a run's matrices): what fits alone is refused
// beside them, with the reason; and the computation says what it does and
// lets the window's events through.
TEST_F(ModeFieldTest, TheKernelMustFitBesideWhatIsResidentAndTheWorkShowsProgress) {
  const double kernel = ForwardBytes(2.0, 6.0);  // the gravity stations and cells
  ModeFieldContext context;
  context.PhysicalMemory = static_cast<std::uint64_t>(2.0 * (kernel + 1000.0));  // the budget is half
  std::vector<std::string> texts;
  int turns = 0;
  context.ShowStatus = [&texts](const std::string& text) { texts.push_back(text); };
  context.ProcessEvents = [&turns] { ++turns; };
  const ModeField alone = ComputeModeField(project, section, nullptr, kGravityMode, context);
  EXPECT_TRUE(alone.Failure.empty()) << alone.Failure;
  EXPECT_EQ(texts, (std::vector<std::string>{"Calculating the gravity field"}));
  EXPECT_GE(turns, 1);

  context.ResidentBytes = 2000.0;
  const ModeField beside = ComputeModeField(project, section, nullptr, kGravityMode, context);
  EXPECT_NE(beside.Failure.find("the program holds already"), std::string::npos) << beside.Failure;
  EXPECT_EQ(beside.Values.vector(), (std::vector<double>{NoValue, NoValue}));
}

}  // namespace
}  // namespace halvex
