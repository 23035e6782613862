#include "engine/inversion/objects_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/no_value.h"
#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/station_notes.h"
#include "engine/inversion_fixture.h"
#include "engine/recording_host.h"

namespace halvex {
namespace {

using testing::RecordingHost;

tbody Rect(double left, double top, double right, double bottom, double value) {
  tbody b;
  b.Value = value;
  b.Vertices = arofcomplexM{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  return b;
}

// Two bodies under a gravity profile of 41 stations from 0 to 1000 m; the
// observations are the field of the true bodies, the run starts from
// displaced, resized and wrongly valued ones.
tbodies TrueBodies() { return {Rect(200, 40, 320, 120, 0.5), Rect(600, 80, 760, 200, -0.4)}; }
tbodies StartBodies() { return {Rect(150, 70, 260, 130, 0.2), Rect(640, 50, 720, 150, -0.1)}; }

void SetUpSurvey(MeshInversion& engine, int mode = kGravityMode) {
  engine.InversionStyle = TInversionStyle::Objects;
  engine.FieldMode = mode;
  engine.FieldGeometry = {60.0, 0.0, 0.0, 50000.0};
  for (double x = 0; x <= 1000; x += 25) {
    engine.StationX.push_back(x);
    engine.StationDepth.push_back(-1.0);
  }
  engine.Bodies = TrueBodies();
  arofdoubleM field;
  engine.CalcForward(false, field);
  engine.ObsData = field;
  engine.DataWeights = arofdoubleM(field.size(), 1.0);
  engine.Bodies = StartBodies();
  engine.LowerBound = {-1.0, -1.0};
  engine.UpperBound = {1.0, 1.0};
  engine.UseRMS = false;
  engine.UseIterations = true;
  engine.MaxIterations = 1;
  ObjectsSectionInputs& section = engine.ObjectsSection;
  section.XAxisMinimum = 0;
  section.XAxisMaximum = 1000;
  section.DepthAxisMinimum = 0;
  section.DepthAxisMaximum = 500;
  section.FirstZNode = 0;
}

double Misfit(MeshInversion& engine) {
  arofdoubleM field;
  engine.CalcForward(false, field);
  return engine.CalcObjective(false);
}

// How far the bodies' corners and values lie from the true ones, summed.
double DistanceFromTruth(const tbodies& bodies) {
  const tbodies truth = TrueBodies();
  double d = 0.0;
  for (int b = 0; b < truth.Length(); ++b) {
    for (int v = 0; v < 4; ++v) {
      d += std::hypot(bodies[b].Vertices[v].re - truth[b].Vertices[v].re,
                      bodies[b].Vertices[v].im - truth[b].Vertices[v].im);
    }
    d += 100.0 * std::fabs(bodies[b].Value - truth[b].Value);
  }
  return d;
}

TEST(ObjectsInversionRun, FitsTwoBodiesAndMovesThemTowardTheTrueOnes) {
  for (const int mode : {kGravityMode, kMagneticMode}) {
    RecordingHost host;
    MeshInversion engine(host);
    SetUpSurvey(engine, mode);
    engine.MaxIterations = 8;
    const double misfitBefore = Misfit(engine);
    const double distanceBefore = DistanceFromTruth(engine.Bodies);
    engine.RunObjectsInversion();
    EXPECT_FALSE(engine.InversionRunning);
    EXPECT_EQ(engine.Iteration, 8);
    EXPECT_LT(engine.CurrentRMS, 0.01 * misfitBefore) << "mode " << mode;
    EXPECT_LT(DistanceFromTruth(engine.Bodies), 0.5 * distanceBefore) << "mode " << mode;
    // The fitted bodies are rectangles; the calculated field is theirs.
    for (const tbody& b : engine.Bodies) {
      EXPECT_EQ(b.Vertices[0].im, b.Vertices[1].im);
      EXPECT_EQ(b.Vertices[0].re, b.Vertices[3].re);
    }
    EXPECT_DOUBLE_EQ(Misfit(engine), engine.CurrentRMS);
    // Every iteration's result reached the host, after the start's.
    EXPECT_EQ(host.resultsShown, 9);
    EXPECT_EQ(host.shownCalculated, engine.CalcData);
    EXPECT_EQ(host.texts.back(), "");
  }
}

TEST(ObjectsInversionRun, OneIterationShowsTheTextsOfTheMeshStylesAndTakesItsSamples) {
  RecordingHost host;
  MeshInversion engine(host);
  SetUpSurvey(engine);
  engine.RunObjectsInversion();
  const std::string rms = host.texts[host.texts.size() - 2].substr(std::string("Done... Iter 1 RMS ").size());
  const std::vector<std::string> expected{"Sensitivity matrix calculation",
                                          "Iteration 1",
                                          "Smoothing factor optimize Iter 1 RMS *",
                                          "Length-step calculation Iter 1 RMS *",
                                          "Done... Iter 1 RMS " + rms,
                                          ""};
  EXPECT_EQ(host.texts, expected);
  // Fifteen damping samples and five step lengths, each followed by the
  // message queue, then five more turns of it after the step lengths.
  EXPECT_EQ(host.messagePumps, 15 + 5 + 5);
}

TEST(ObjectsInversionRun, StepsKeepEveryBodyWithinItsBounds) {
  RecordingHost host;
  MeshInversion engine(host);
  SetUpSurvey(engine);
  // A station spacing of 25 m is the narrowest and shallowest a body gets;
  // the value stays within its bounds; nothing rises above depth 0.
  engine.Bodies = {Rect(480, 10, 520, 40, 0.9)};
  engine.MaxIterations = 3;
  engine.RunObjectsInversion();
  const tbody& b = engine.Bodies[0];
  EXPECT_GE(b.Vertices[1].re - b.Vertices[0].re, 25.0 - 1e-9);
  EXPECT_GE(b.Vertices[3].im - b.Vertices[0].im, 25.0 - 1e-9);
  EXPECT_GE(b.Vertices[0].im, 0.0);
  EXPECT_LE(b.Value, 1.0);
}

TEST(ObjectsInversionRun, StopRequestEndsTheRunAtTheNextCheck) {
  RecordingHost host;
  MeshInversion engine(host);
  SetUpSurvey(engine);
  engine.MaxIterations = 5;
  // The user presses stop during the second iteration's damping search.
  host.onProcessMessages = [&] {
    if (engine.Iteration == 2) engine.StopRequested = true;
  };
  engine.RunObjectsInversion();
  EXPECT_FALSE(engine.InversionRunning);
  EXPECT_EQ(engine.Iteration, 2);
  EXPECT_EQ(host.TextsStartingWith("Done... Iter ").size(), 1u);
  EXPECT_EQ(host.texts.back(), "");
  EXPECT_EQ(host.messagePumps, 25 + 1);  // the search returns after the pump that saw the press
}

// The caller need not run the forward problem: the result shown at the
// start still has one calculated value per station, that of the bodies.
TEST(ObjectsInversionRun, FirstResultShownIsTheFieldOfTheDrawnBodies) {
  RecordingHost host;
  MeshInversion engine(host);
  SetUpSurvey(engine);
  engine.CalcData.clear();
  arofdoubleM firstShown;
  host.onShowResult = [&] {
    if (host.resultsShown == 1) firstShown = host.shownCalculated;
  };
  engine.RunObjectsInversion();
  MeshInversion direct;
  SetUpSurvey(direct);
  arofdoubleM startField;
  direct.CalcForward(false, startField);
  EXPECT_EQ(firstShown, startField);
}

TEST(ObjectsInversionRun, WithoutBodiesEndsAtOnce) {
  RecordingHost host;
  MeshInversion engine(host);
  SetUpSurvey(engine);
  engine.Bodies.clear();
  engine.StopRequested = true;
  engine.RunObjectsInversion();
  EXPECT_FALSE(engine.InversionRunning);
  EXPECT_EQ(host.resultsShown, 0);
  EXPECT_EQ(host.texts, std::vector<std::string>{""});
}

TEST(ObjectsInversionRun, RefusesStationsAndSectionsThatLeaveNoBounds) {
  struct Case {
    const char* name;
    void (*spoil)(MeshInversion&);
  };
  const Case cases[] = {
      {"one station",
       [](MeshInversion& e) {
         e.StationX = {500};
         e.StationDepth = {-1};
         e.ObsData = {0.1};
       }},
      {"section showing no distances", [](MeshInversion& e) { e.ObjectsSection.XAxisMaximum = 0; }},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    MeshInversion engine(host);
    SetUpSurvey(engine);
    c.spoil(engine);
    const tbodies before = engine.Bodies;
    EXPECT_THROW(engine.RunObjectsInversion(), std::invalid_argument) << c.name;
    EXPECT_FALSE(engine.InversionRunning) << c.name;
    EXPECT_EQ(host.resultsShown, 0) << c.name;
    EXPECT_EQ(engine.Bodies.Length(), before.Length());
    EXPECT_EQ(engine.Bodies[0].Vertices, before[0].Vertices) << c.name;
  }
}

// Without an observed value there is nothing to fit: the run is refused
// before it starts, as a mesh run is, whatever an earlier mesh run of the
// same engine left behind (there, every cell fixed).
TEST(ObjectsInversionRun, RefusesARunWithNoObservedValue) {
  for (const bool afterAMeshRun : {false, true}) {
    RecordingHost host;
    MeshInversion engine(host);
    if (afterAMeshRun) {
      testing::SetUp(engine, testing::Problem{kGravityMode, testing::Relief::Flat, TInversionStyle::Occam});
      engine.FixedCells = ararofboolM(testing::kColumns, arofboolM(testing::kRows, 1));
      EXPECT_THROW(engine.RunMeshInversion(), InversionStopped);
      engine.StationX.clear();
      engine.StationDepth.clear();
    }
    SetUpSurvey(engine);
    for (double& observed : engine.ObsData) observed = NoValue;
    const tbodies before = engine.Bodies;
    const int resultsBefore = host.resultsShown;
    try {
      engine.RunObjectsInversion();
      ADD_FAILURE() << "the run started";
    } catch (const InversionStopped& stop) {
      // No body has corners fixed on the mesh: only the missing values are named.
      EXPECT_STREQ(stop.what(), "No station is left to fit: no station has an observed value, so the inversion does not start.");
    }
    EXPECT_FALSE(engine.InversionRunning);
    EXPECT_EQ(host.resultsShown, resultsBefore);
    EXPECT_EQ(host.TextsStartingWith("Iteration").size(), afterAMeshRun ? 1u : 0u);
    ASSERT_EQ(engine.Bodies.Length(), before.Length());
    for (int b = 0; b < before.Length(); ++b) EXPECT_EQ(engine.Bodies[b].Vertices, before[b].Vertices);
  }
}

TEST(ObjectsInversionRun, AnErrorOnTheWayOutLeavesTheRunButtonWorking) {
  RecordingHost host;
  MeshInversion engine(host);
  SetUpSurvey(engine);
  engine.StationDepth = {1.0};  // fewer depths than stations
  EXPECT_THROW(engine.RunObjectsInversion(), IndexError);
  EXPECT_FALSE(engine.InversionRunning);
  EXPECT_EQ(host.texts.back(), "");
}

}  // namespace
}  // namespace halvex
