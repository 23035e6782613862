// When a run that leaves search samples out ends as done at the limit of
// the arithmetic, and when it stops with an error instead.
//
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

#include <cmath>
#include <string>

#include "../../../bench/graded_profile.h"
#include "engine/base/no_value.h"
#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/iteration_loop.h"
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

// Readings repeated at every station that disagree (3 mGal above and below
// the profile's value) leave a residual that no model lowers, far from an
// exact fit; the gradient then shrinks to rounding as near one, and at the
// smallest lambdas the data-space solves of this profile cannot be refined
// either. Here those samples are solves that failed, not the limit of the
// arithmetic: once the step lowers the misfit no further the run stops
// with the error that names the smoothing factor, as it did before samples
// were left out, and keeps the model of the iteration before.
TEST(ArithmeticLimit, SolvesFailingFarFromAnExactFitStopTheRunNamingTheFactor) {
  const GradedProfile profile(400, 60, 200, kGravityMode);
  GradedProfile repeated = profile;
  repeated.StationX.clear();
  repeated.StationDepth.clear();
  repeated.Observed.clear();
  for (int i = 0; i < profile.StationX.Length(); ++i) {
    for (const double disagreement : {3.0, -3.0}) {
      repeated.StationX.push_back(profile.StationX[i]);
      repeated.StationDepth.push_back(profile.StationDepth[i]);
      repeated.Observed.push_back(profile.Observed[i] + disagreement);
    }
  }
  RecordingHost host;
  MeshInversion engine(host);
  SetUpGradedRun(engine, repeated);
  engine.MaxIterations = 14;
  int leftOut = 0;
  host.onShowResult = [&] {
    for (const SearchSample& sample : engine.SearchSamples) leftOut += sample.Solve.End == CGEnd::PrecisionLimit;
  };
  try {
    engine.RunMeshInversion();
    ADD_FAILURE() << "the run ended as if it had finished";
  } catch (const InversionStopped& stop) {
    const std::string text = stop.what();
    EXPECT_EQ(text.rfind("The smoothing factor ", 0), 0u) << text;
    EXPECT_NE(text.find("could not be solved: the solve in the space of the data"), std::string::npos) << text;
  }
  for (const SearchSample& sample : engine.SearchSamples) leftOut += sample.Solve.End == CGEnd::PrecisionLimit;
  for (const std::string& text : host.texts) EXPECT_EQ(text.find(kArithmeticLimitNote), std::string::npos) << text;
  EXPECT_GT(leftOut, 0);
  EXPECT_NEAR(engine.CurrentRMS, 9.0, 0.05);  // the disagreement's own square
  EXPECT_EQ(host.shownModel, engine.Model);
}

// A fit is at the rounding level of its data when its misfit, a mean
// square, is within kRoundingLevel of the mean square of the weighted
// observed values of the stations fitted, whatever their scale: stations
// without an observed value, or left out, count in neither.
TEST(ArithmeticLimit, AFitIsAtTheRoundingLevelWithinAPartOfTheDatasMeanSquare) {
  const double level = std::sqrt(MeshInversion::kRoundingLevel * (9.0 + 16.0) / 2);  // residual at the level
  struct Case {
    double residual;  // on both stations fitted
    double weight;
    double scale;     // of the observed values and the residual
    bool atRounding;
  } cases[] = {{0.0, 1.0, 1.0, true},          {0.9 * level, 1.0, 1.0, true},  {1.1 * level, 1.0, 1.0, false},
               {0.9 * level, 3.0, 1.0, true},  {1.1 * level, 3.0, 1.0, false}, {0.9 * level, 1.0, 1e-4, true},
               {1.1 * level, 1.0, 1e4, false}, {1e-3, 1.0, 1.0, false},         {-1.0, 1.0, 1.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.residual / level);
    MeshInversion engine;
    engine.ObsData = {3.0 * c.scale, -4.0 * c.scale, NoValue, 100.0 * c.scale};
    engine.CalcData = {engine.ObsData[0] + c.residual * c.scale, engine.ObsData[1] - c.residual * c.scale, 5.0, 0.0};
    engine.DataWeights = arofdoubleM(4, c.weight);
    engine.LeftOutStations = {3};
    EXPECT_EQ(engine.FitAtRoundingLevel(), c.atRounding);
  }
}

}  // namespace
}  // namespace halvex
