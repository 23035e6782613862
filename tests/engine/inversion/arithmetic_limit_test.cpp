// A gravity profile of a real survey's size fitted down to rounding: 400 x
// 60 cells, 400 stations, one body with noise, style 0. From its seventh
// iteration the smallest lambdas of each search ask more of the arithmetic
// than it resolves, and their solves in the space of the data cannot be
// refined to the precision their systems need. Those samples are left out
// of their search; the run goes on with the others and ends as done. (The
// smaller profiles tried reach rounding before any solve reaches that
// limit, so the test runs the size where users met it: about half a
// minute.)

#include <gtest/gtest.h>

#include <string>

#include "../../../bench/graded_profile.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/recording_host.h"

namespace halvex {
namespace {

using testing::RecordingHost;

void SetUpGradedRun(MeshInversion& engine, const GradedProfile& profile) {
  const int columns = profile.XNodes.Length() - 1;
  const int rows = profile.ZNodes.Length() - 1;
  engine.InversionStyle = TInversionStyle::Smoothness;
  engine.FieldMode = kGravityMode;
  engine.FieldGeometry = {kWrittenInclinationDeg, 0.0, 0.0, kWrittenNormalFieldNt};
  engine.ReliefStretch = 1.0;
  engine.XNodes = profile.XNodes;
  engine.ZNodes = profile.ZNodes;
  engine.ReliefShift = arofdoubleM(profile.XNodes.size(), 0.0);
  engine.StationX = profile.StationX;
  engine.StationDepth = profile.StationDepth;
  engine.ObsData = profile.Observed;
  engine.DataWeights = arofdoubleM(profile.Observed.size(), 1.0);
  engine.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  engine.FixedCells = ararofboolM(columns, arofboolM(rows, 0));
  engine.CellLimits = ararofcomplexM(columns, arofcomplexM(rows));
  engine.OtherModel = engine.Model;
  engine.FlatnessRatio = 1.0;
  engine.LowerBound = {-20000.0, -100.0};
  engine.UpperBound = {20000.0, 100.0};
  engine.SmoothingFactor = 1.0;
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 8;
  arofdoubleM field;
  engine.CalcForward(true, field);
}

TEST(ArithmeticLimit, SamplesAtTheLimitOfTheirPrecisionAreLeftOutAndTheRunEndsAsDone) {
  const GradedProfile profile(400, 60, 400, kGravityMode);
  RecordingHost host;
  MeshInversion engine(host);
  SetUpGradedRun(engine, profile);
  int leftOut = 0;
  host.onShowResult = [&] {
    for (const SearchSample& sample : engine.SearchSamples) leftOut += sample.Solve.End == CGEnd::PrecisionLimit;
  };
  ASSERT_NO_THROW(engine.RunMeshInversion());
  const std::vector<std::string> done = host.TextsStartingWith("Done... Iter ");
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back().rfind("Done... Iter 8 RMS ", 0), 0u) << done.back();
  EXPECT_GT(leftOut, 0);
  EXPECT_LT(engine.CurrentRMS, 1e-14);
  EXPECT_EQ(host.shownModel, engine.Model);
}

}  // namespace
}  // namespace halvex
