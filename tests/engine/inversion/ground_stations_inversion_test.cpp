// Magnetic stations on cell corners have no field to fit: a run leaves them
// out and fits the others, or, with none left, does not start.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/no_value.h"
#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/inversion/station_notes.h"
#include "engine/inversion_fixture.h"
#include "engine/recording_host.h"

namespace halvex {
namespace {

using testing::Problem;
using testing::RecordingHost;
using testing::Relief;

// Mean square of observed minus calculated values over every station but the one left out,
// unweighted; skipping that station keeps the sum finite, since its calculated value ends as NaN
// after a magnetic run.
double MisfitWithout(const MeshInversion& engine, int leftOut) {
  double sum = 0.0;
  int count = 0;
  for (int j = 0; j < engine.ObsData.Length(); ++j) {
    if (j == leftOut) continue;
    const double r = engine.ObsData[j] - engine.CalcData[j];
    sum += r * r;
    ++count;
  }
  return sum / count;
}

// Each relief is run with both styles, two iterations each, so that a left-out station is checked
// on flat and sloping ground alike.
TEST(GroundStationsInversion, OneStationOnACornerIsLeftOutAndTheOthersAreFitted) {
  for (const Relief relief : {Relief::Flat, Relief::Sloping}) {
    for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Occam}) {
      RecordingHost host;
      MeshInversion engine(host);
      testing::SetUp(engine, Problem{kMagneticMode, relief, style});
      // Station 9 onto the ground at the node over the block's left side,
      // where the fit magnetises the cells around it.
      constexpr int kCorner = 9;
      // Placing the station at x 400 and at the relief's depth there puts it on a node at the
      // ground.
      engine.StationX[kCorner] = 400.0;
      engine.StationDepth[kCorner] = testing::ReliefAt(relief, 400.0);
      arofdoubleM field;
      engine.CalcForward(true, field);
      // Taken after a forward run from the start model, this is the baseline against which the fit
      // must at least halve the misfit.
      const double start = MisfitWithout(engine, kCorner);
      engine.MaxIterations = 2;
      engine.RunMeshInversion();
      EXPECT_EQ(engine.LeftOutStations, std::vector<int>{kCorner});
      // Leaving a station out shows as a zero data weight.
      EXPECT_EQ(engine.DataWeights[kCorner], 0.0);
      EXPECT_EQ(engine.Iteration, 2);
      ASSERT_TRUE(std::isfinite(engine.CurrentRMS));
      const double dataMisfit = engine.CalcObjective(false);
      // The engine's data misfit must equal this one, which counts only the other stations; the
      // tolerance scales with the start misfit.
      EXPECT_NEAR(dataMisfit, MisfitWithout(engine, kCorner), 1e-12 * start);
      EXPECT_LT(dataMisfit, 0.5 * start);
      EXPECT_TRUE(std::isnan(engine.CalcData[kCorner]));  // shown as "*"
    }
  }
}

// The same corner position in gravity mode leaves no station out, and the misfit stays finite.
TEST(GroundStationsInversion, GravityKeepsEveryStation) {
  MeshInversion engine;
  testing::SetUp(engine, Problem{kGravityMode, Relief::Sloping});
  engine.StationX[9] = 400.0;
  engine.StationDepth[9] = testing::ReliefAt(Relief::Sloping, 400.0);
  arofdoubleM field;
  engine.CalcForward(true, field);
  engine.RunMeshInversion();
  EXPECT_TRUE(engine.LeftOutStations.empty());
  EXPECT_TRUE(std::isfinite(engine.CurrentRMS));
}

TEST(GroundStationsInversion, EveryStationOnACornerDoesNotStart) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping});
  for (int j = 0; j < engine.StationX.Length(); ++j) {
    // Positions 0, 100, …, 1000 by j % 11, each at the relief's depth, put every station on a
    // corner.
    engine.StationX[j] = 100.0 * (j % 11);
    engine.StationDepth[j] = testing::ReliefAt(Relief::Sloping, engine.StationX[j]);
  }
  arofdoubleM field;
  engine.CalcForward(true, field);
  const ararofdoubleM start = engine.Model;
  try {
    engine.RunMeshInversion();
    ADD_FAILURE() << "the run started";
  } catch (const InversionStopped& stop) {
    // With no station left, the run stops before any iteration, and the message is compared whole.
    EXPECT_EQ(std::string(stop.what()), NothingLeftToFit(true));
  }
  EXPECT_FALSE(engine.InversionRunning);
  EXPECT_EQ(engine.Iteration, 0);
  EXPECT_EQ(engine.Model, start);
  // Each station is reported as having no field.
  EXPECT_EQ(engine.StationsWithoutField().size(), engine.StationX.size());
}

TEST(GroundStationsInversion, CornerNoteCountsTheStations) {
  // No stations give an empty note; one and three check the singular and plural wording.
  EXPECT_EQ(CornerStationsNote(0), "");
  EXPECT_EQ(CornerStationsNote(1).rfind("1 station lies on a cell corner at the ground surface.\n", 0), 0u);
  EXPECT_NE(CornerStationsNote(1).find("Its calculated value stays \"*\""), std::string::npos);
  EXPECT_NE(CornerStationsNote(3).find("Their calculated values stay \"*\""), std::string::npos);
  EXPECT_EQ(CornerStationsNote(3).rfind("3 stations lie on cell corners", 0), 0u);
}

// Without an observed value a run says why it does not start, naming cell
// corners only where a station lies on one: gravity leaves none out.
TEST(GroundStationsInversion, NothingToFitNamesTheCauseThatApplies) {
  for (const int mode : {kMagneticMode, kGravityMode}) {
    SCOPED_TRACE(mode);
    MeshInversion engine;
    testing::SetUp(engine, Problem{mode, Relief::Flat});
    // Every observed value becomes NoValue, so no station is left whatever the mode.
    for (double& observed : engine.ObsData) observed = NoValue;
    try {
      engine.RunMeshInversion();
      ADD_FAILURE() << "the run started";
    } catch (const InversionStopped& stop) {
      // Both modes give this same text, which names no cell corner.
      EXPECT_STREQ(stop.what(),
                   "No station is left to fit: no station has an observed value, so the inversion does not start.");
    }
    EXPECT_EQ(engine.Iteration, 0);
  }
}

}  // namespace
}  // namespace halvex
