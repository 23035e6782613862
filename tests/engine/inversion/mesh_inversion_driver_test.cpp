#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/iteration_loop.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/base/no_value.h"
#include "engine/parallel/memory_budget.h"
#include "engine/text/number_text.h"
#include "engine/inversion/value_bounds.h"
#include "engine/inversion_fixture.h"
#include "engine/recording_host.h"

namespace halvex {
namespace {

using testing::Problem;
using testing::RecordingHost;
using testing::Relief;

const char* const kStyleNames[] = {"Smoothness constrained", "Occam", "Marquardt", "Blocks", "Focused"};

double DataMisfit(MeshInversion& engine) { return engine.CalcObjective(false); }

TEST(MeshInversionRun, EveryStyleLowersTheMisfit) {
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Occam, TInversionStyle::Marquardt,
                                      TInversionStyle::Blocks, TInversionStyle::Focused}) {
    for (const int mode : {kMagneticMode, kGravityMode}) {
      for (const Relief relief : {Relief::Flat, Relief::Sloping}) {
        RecordingHost host;
        MeshInversion engine(host);
        testing::SetUp(engine, Problem{mode, relief, style});
        if (style == TInversionStyle::Blocks) {
          // Blocks are cells of equal value: give the start model some.
          for (int c = 0; c < testing::kColumns; ++c) engine.Model[c][2] = 0.001 * (c / 3 + 1);
          arofdoubleM field;
          engine.CalcForward(true, field);
        }
        engine.MaxIterations = 2;
        const double before = DataMisfit(engine);
        engine.RunMeshInversion();
        const std::string what = std::string(kStyleNames[StyleNumber(style)]) + (mode == 0 ? ", magnetic" : ", gravity") +
                                 (relief == Relief::Flat ? ", flat" : ", sloping");
        EXPECT_LT(DataMisfit(engine), 0.5 * before) << what;
        EXPECT_EQ(engine.Iteration, 2) << what;
        EXPECT_FALSE(engine.InversionRunning) << what;
        // The host saw the averaged start model, then one result per iteration.
        EXPECT_EQ(host.resultsShown, 3) << what;
        EXPECT_EQ(host.shownModel, engine.Model) << what;
        EXPECT_EQ(host.shownCalculated, engine.CalcData) << what;
        EXPECT_EQ(host.shownFieldMode, mode) << what;
        EXPECT_EQ(host.Saw("Constructing flatness filter"), engine.UseModelTerm) << what;
      }
    }
  }
}

TEST(MeshInversionRun, StatusTextsOfOneIteration) {
  for (const TInversionStyle style : {TInversionStyle::Occam, TInversionStyle::Marquardt}) {
    RecordingHost host;
    MeshInversion engine(host);
    testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, style});
    engine.RunMeshInversion();
    std::vector<std::string> expected;
    if (style == TInversionStyle::Occam) expected.push_back("Constructing flatness filter");
    const std::string rms = MisfitText(engine.CurrentRMS);
    for (const std::string text : {"Sensitivity matrix calculation", "Iteration 1", "Smoothing factor optimize Iter 1 RMS *",
                                   "Length-step calculation Iter 1 RMS *"}) {
      expected.push_back(text);
    }
    expected.push_back("Done... Iter 1 RMS " + rms);
    expected.push_back("");
    EXPECT_EQ(host.texts, expected) << kStyleNames[StyleNumber(style)];
  }
}

// The misfit after " RMS " is read whole on the status bar at any size:
// the adaptive form while it is short, three significant digits beyond.
TEST(MeshInversionRun, MisfitTextIsShortAtAnySize) {
  const struct {
    double rms;
    const char* text;
  } cases[] = {
      {12.3456, "12.35"},    {0.0123, "0.012"},       {0.05, "0.050"},
      {5.0, "5"},            {1405.77, "1405.77"},    {NoValue, "*"},
      {5.2134e-11, "5.21E-11"}, {3.2e-6, "3.2E-06"}, {1.23456e20, "1.23E+20"},
  };
  for (const auto& c : cases) EXPECT_EQ(MisfitText(c.rms), c.text) << c.rms;
}

TEST(MeshInversionRun, LaterIterationsShowThePreviousMisfit) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping, TInversionStyle::Smoothness});
  std::vector<std::string> misfits;
  host.onShowResult = [&] { misfits.push_back(MisfitText(engine.CurrentRMS)); };
  engine.MaxIterations = 2;
  engine.RunMeshInversion();
  ASSERT_EQ(misfits.size(), 3u);  // the start model, then iterations 1 and 2
  EXPECT_EQ(host.TextsStartingWith("Smoothing factor optimize Iter 2"),
            std::vector<std::string>{"Smoothing factor optimize Iter 2 RMS " + misfits[1]});
  EXPECT_EQ(host.TextsStartingWith("Done... Iter 2"), std::vector<std::string>{"Done... Iter 2 RMS " + misfits[2]});
}

// The "Done..." texts of a run, which show where it ended.
std::vector<std::string> DoneTexts(const RecordingHost& host) { return host.TextsStartingWith("Done... Iter "); }

TEST(MeshInversionRun, IterationRuleEndsAfterTheLimit) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Marquardt});
  engine.MaxIterations = 3;
  engine.UseRMS = true;
  engine.MinRMS = 1e-30;  // never reached
  engine.RunMeshInversion();
  EXPECT_EQ(engine.Iteration, 3);
  EXPECT_EQ(DoneTexts(host).size(), 3u);
  EXPECT_EQ(host.texts.back(), "");
}

TEST(MeshInversionRun, MisfitRuleNeedsAMisfitBelowTheTarget) {
  // The first iteration's misfit, then runs whose target lies just above it
  // and exactly on it; the second iteration lowers the misfit further.
  double first = 0.0;
  {
    MeshInversion engine;
    testing::SetUp(engine, Problem{kMagneticMode, Relief::Flat, TInversionStyle::Occam});
    engine.RunMeshInversion();
    first = engine.CurrentRMS;
  }
  struct Case {
    double target;
    int iterations;
  };
  for (const Case c : {Case{std::nextafter(first, 1e300), 1}, Case{first, 2}}) {
    MeshInversion engine;
    testing::SetUp(engine, Problem{kMagneticMode, Relief::Flat, TInversionStyle::Occam});
    engine.UseRMS = true;
    engine.MinRMS = c.target;
    engine.MaxIterations = 3;
    engine.RunMeshInversion();
    EXPECT_EQ(engine.Iteration, c.iterations) << c.target;
  }
}

TEST(MeshInversionRun, WithBothRulesOffOnlyAStopRequestEndsTheRun) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Blocks});
  engine.UseIterations = false;
  engine.UseRMS = false;
  host.onStatus = [&](std::string_view text) {
    if (text.substr(0, 15) == "Done... Iter 5 ") engine.StopRequested = true;
  };
  engine.RunMeshInversion();
  EXPECT_EQ(engine.Iteration, 6);  // seen at the first stop check of iteration 6
  EXPECT_EQ(DoneTexts(host).size(), 5u);
  EXPECT_EQ(host.texts.back(), "");
  EXPECT_FALSE(engine.InversionRunning);
}

TEST(MeshInversionRun, StopDuringTheRegularisationSearchEndsAtOnce) {
  // Twenty stations: the batched conjugate gradients; five: the data space.
  for (const int stationStep : {1, 4}) {
    SCOPED_TRACE(stationStep);
    RecordingHost host;
    MeshInversion engine(host);
    testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping, TInversionStyle::Focused, stationStep});
    bool running = false;
    bool searching = false;
    host.onStatus = [&](std::string_view text) {
      searching = text.substr(0, 16) == "Smoothing factor";
    };
    int resultsAtStop = -1;
    int pumpsAtStop = -1;
    host.onProcessMessages = [&] {
      if (!searching || engine.StopRequested) return;
      // The first pump of the search comes at the end of its first solve.
      running = engine.InversionRunning;
      engine.StopRequested = true;
      resultsAtStop = host.resultsShown;
      pumpsAtStop = host.messagePumps;
    };
    const ararofdoubleM averagedStart = testing::Cells(0.0);
    engine.RunMeshInversion();
    EXPECT_TRUE(running);
    EXPECT_FALSE(engine.InversionRunning);
    EXPECT_EQ(host.texts.back(), "");
    EXPECT_TRUE(DoneTexts(host).empty());
    EXPECT_EQ(host.resultsShown, 1);  // only the averaged start model
    EXPECT_EQ(resultsAtStop, 1);
    // The solve's trial was skipped: the model is still the start model.
    EXPECT_EQ(engine.Model, averagedStart);
    EXPECT_EQ(host.messagePumps, pumpsAtStop);  // none after the stop
  }
}

// The stop pressed while the last sample of the search is tried comes
// before the best lambda, between two samples, is solved again: that solve
// in the space of the data is skipped, and must not go on to the matrices
// of order P (gigabytes on a real profile, beyond what the run was checked
// for) nor refuse them with a message about memory: the run just ends.
TEST(MeshInversionRun, StopBeforeTheBestLambdaIsSolvedBuildsNoMatrixOfTheParameters) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    RecordingHost host;
    MeshInversion engine(host);
    testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Occam});
    const double dataSpaceRun = InversionBytes(engine.StationX.Length(), testing::kColumns, testing::kRows, engine.ThreadCount);
    engine.MachineMemory = static_cast<std::uint64_t>(2.0 * dataSpaceRun);  // the budget is half
    bool searching = false;
    host.onStatus = [&](std::string_view text) { searching = text.starts_with("Smoothing factor optimize Iter 1 "); };
    int trialsPumped = 0;
    host.onProcessMessages = [&] {
      // The ten samples are solved (and recorded) before their trials.
      if (!searching || engine.SearchSamples.size() != 10) return;
      if (++trialsPumped == 10 && stop) engine.StopRequested = true;
    };
    ASSERT_NO_THROW(engine.RunMeshInversion());
    EXPECT_EQ(trialsPumped, stop ? 10 : 11);  // unstopped, the best lambda's own solve pumps too
    ASSERT_EQ(engine.SearchSamples.size(), 11u);  // the best lambda lies between two samples
    if (stop) {
      EXPECT_EQ(engine.SearchSamples.back().Solve.End, CGEnd::Stopped);
      EXPECT_TRUE(DoneTexts(host).empty());
      EXPECT_EQ(host.texts.back(), "");
    } else {
      EXPECT_EQ(DoneTexts(host).size(), 1u);
    }
  }
}

// A misfit that is not a number never ends a run as if it had finished:
// the run stops with the cause, and the model stays as it was.
TEST(MeshInversionRun, EveryCellFixedStopsOnTheNotANumberMisfitNamingTheCause) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Occam});
  engine.FixedCells = ararofboolM(testing::kColumns, arofboolM(testing::kRows, 1));
  engine.UseRMS = true;
  engine.MinRMS = 0.1;
  engine.MaxIterations = 5;
  try {
    engine.RunMeshInversion();
    ADD_FAILURE() << "the run ended as if it had finished";
  } catch (const InversionStopped& stop) {
    EXPECT_NE(std::string(stop.what()).find("every cell is fixed"), std::string::npos) << stop.what();
  }
  EXPECT_EQ(engine.ParamCount(), 0);
  EXPECT_EQ(engine.Iteration, 1);
  EXPECT_FALSE(engine.InversionRunning);
  for (const std::string& text : host.texts) EXPECT_EQ(text.find("Done..."), std::string::npos) << text;
  EXPECT_EQ(engine.Model, testing::Cells(0.0));
}

// Fitted down to rounding, the searches pick ever smaller lambdas; an
// exact fit from the start has a zero gradient. Either way the run ends as
// done after its last iteration, with the model it reached, never with an
// error, and its solves stay in the space of the data: the memory of its
// run in that space is all it has.
TEST(MeshInversionRun, AnExactFitEndsAsDoneWithTheModelReached) {
  struct Case {
    TInversionStyle style;
    bool startAtTheAnswer;
    int iterations;
  };
  for (const Case& c : {Case{TInversionStyle::Smoothness, false, 30}, Case{TInversionStyle::Marquardt, false, 30},
                        Case{TInversionStyle::Smoothness, true, 3}, Case{TInversionStyle::Marquardt, true, 3}}) {
    RecordingHost host;
    MeshInversion engine(host);
    testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, c.style});
    if (c.startAtTheAnswer) testing::BlockAnomaly(engine);
    const ararofdoubleM start = engine.Model;
    engine.MaxIterations = c.iterations;
    const double dataSpaceRun = InversionBytes(engine.StationX.Length(), testing::kColumns, testing::kRows, engine.ThreadCount);
    engine.MachineMemory = static_cast<std::uint64_t>(2.0 * dataSpaceRun);  // the budget is half
    const std::string what = std::string(kStyleNames[StyleNumber(c.style)]) + (c.startAtTheAnswer ? ", exact start" : "");
    ASSERT_NO_THROW(engine.RunMeshInversion()) << what;
    EXPECT_EQ(engine.Iteration, c.iterations) << what;
    EXPECT_LT(engine.CurrentRMS, 1e-20) << what;
    EXPECT_EQ(host.TextsStartingWith("Done... Iter ").size(), static_cast<std::size_t>(c.iterations)) << what;
    EXPECT_EQ(host.shownModel, engine.Model) << what;
    if (c.startAtTheAnswer) {
      EXPECT_EQ(engine.Model, start) << what;
    }
  }
}

// A regularisation that is not positive definite (a sharpness above one
// makes the focused style's own weights negative): at the large lambdas
// neither the conjugate gradients nor the direct solve solve the sample.
// The run stops with an error that names it, instead of ending as done
// with a step that solves nothing or none at all.
TEST(MeshInversionRun, ASampleNoSolveSolvesEndsTheRunWithAnErrorNamingIt) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Focused});
  engine.SolveInDataSpace = false;
  engine.SearchStallWindow = 1;
  engine.Sharpness = 50.0;
  engine.MaxIterations = 3;
  try {
    engine.RunMeshInversion();
    ADD_FAILURE() << "ended as done " << host.TextsStartingWith("Done... Iter ").size() << " times";
  } catch (const InversionStopped& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("The smoothing factor "), std::string::npos) << message;
    EXPECT_NE(message.find("of iteration 1 could not be solved"), std::string::npos) << message;
  }
  EXPECT_TRUE(host.TextsStartingWith("Done... Iter ").empty());
  EXPECT_FALSE(engine.InversionRunning);
}

TEST(MeshInversionRun, ResetsRowGroupsOfTheWrongLength) {
  MeshInversion engine;
  testing::SetUp(engine, Problem{kMagneticMode, Relief::Flat, TInversionStyle::Marquardt});
  engine.RowGroups = Points{{3, 0}, {3, 0}};
  engine.RunMeshInversion();
  ASSERT_EQ(engine.RowGroups.Length(), testing::kRows);
  for (int r = 0; r < testing::kRows; ++r) EXPECT_EQ(engine.RowGroups[r], (TIntPair{1, r}));
  EXPECT_EQ(engine.ParamCount(), testing::kColumns * testing::kRows);
}

TEST(MeshInversionRun, AnErrorFromTheHostEndsTheRunCleanly) {
  RecordingHost host;
  MeshInversion engine(host);
  testing::SetUp(engine, Problem{kMagneticMode, Relief::Flat, TInversionStyle::Smoothness});
  engine.MaxIterations = 3;
  host.onShowResult = [&] {
    if (host.resultsShown == 2) throw std::runtime_error("window closed");
  };
  EXPECT_THROW(engine.RunMeshInversion(), std::runtime_error);
  EXPECT_FALSE(engine.InversionRunning);
  EXPECT_EQ(host.texts.back(), "");
  // A second run starts afresh.
  host.onShowResult = nullptr;
  engine.RunMeshInversion();
  EXPECT_EQ(engine.Iteration, 3);
}

TEST(MeshInversionRun, MismatchedArraysRaiseAnIndexErrorAndEndTheRun) {
  MeshInversion engine;
  testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Marquardt});
  engine.FixedCells.resize(3);
  EXPECT_THROW(engine.RunMeshInversion(), IndexError);
  EXPECT_FALSE(engine.InversionRunning);
}

TEST(MeshInversionBounds, GlobalBoundFirstThenTheCellLimitsInForce) {
  struct Case {
    double v;
    TComplexD limits;
    double expected;
  };
  const Case cases[] = {
      {60, {10, 20}, 50},  {30, {10, 20}, 20},  {-60, {10, 20}, -50}, {5, {10, 20}, 10},
      {15, {10, 20}, 15},  {30, {0, 20}, 30},   {-30, {-20, 0}, -30}, {std::nan(""), {10, 20}, -50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampToBounds(c.v, -50, 50, c.limits), c.expected) << c.v << " in (" << c.limits.re << ", " << c.limits.im << ")";
  }
}

TEST(MeshInversionBounds, TheResultStaysWithinTheBounds) {
  MeshInversion engine;
  testing::SetUp(engine, Problem{kGravityMode, Relief::Sloping, TInversionStyle::Marquardt});
  engine.UpperBound[kGravityMode] = 0.1;  // the true block is 0.3
  engine.LowerBound[kGravityMode] = -0.05;
  engine.CellLimits[0][4] = {0.02, 0.04};  // far from the block, where the fit wants about 0
  engine.MaxIterations = 3;
  engine.RunMeshInversion();
  double largest = -1.0;
  for (const arofdoubleM& column : engine.Model) {
    for (double v : column) {
      EXPECT_GE(v, -0.05);
      EXPECT_LE(v, 0.1);
      largest = std::max(largest, v);
    }
  }
  EXPECT_EQ(largest, 0.1);  // the fit pushes the block against its bound
  EXPECT_GE(engine.Model[0][4], 0.02);
  EXPECT_LE(engine.Model[0][4], 0.04);
}

TEST(MeshInversionRun, SmoothnessAndOccamDifferFromOneStart) {
  ararofdoubleM models[2];
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Occam}) {
    MeshInversion engine;
    testing::SetUp(engine, Problem{kMagneticMode, Relief::Flat, style});
    engine.Model[0][0] = 0.02;  // a start model with roughness to regularise
    arofdoubleM field;
    engine.CalcForward(true, field);
    engine.MaxIterations = 2;
    engine.RunMeshInversion();
    models[StyleNumber(style)] = engine.Model;
  }
  EXPECT_NE(models[0], models[1]);
}

TEST(MeshInversionRun, OneThreadAndManyGiveTheSameModel) {
  ararofdoubleM models[2];
  int i = 0;
  for (const int threads : {1, 8}) {
    MeshInversion engine;
    engine.ThreadCount = threads;
    testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping, TInversionStyle::Focused});
    engine.MaxIterations = 2;
    engine.RunMeshInversion();
    models[i++] = engine.Model;
  }
  EXPECT_EQ(models[0], models[1]);
}

TEST(MeshInversionRun, SearchingTogetherMatchesTenSeparateSolves) {
  // Each iteration's model and misfit with the samples solved together and
  // with each solved alone on the shifted matrix: a different lambda would
  // move the model by far more than rounding does.
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Marquardt, TInversionStyle::Focused}) {
    std::vector<ararofdoubleM> models[2];
    std::vector<double> misfits[2];
    for (const bool separately : {false, true}) {
      RecordingHost host;
      MeshInversion engine(host);
      testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping, style});
      engine.SolveSamplesSeparately = separately;
      engine.MaxIterations = 3;
      host.onShowResult = [&] {
        models[separately].push_back(engine.Model);
        misfits[separately].push_back(engine.CurrentRMS);
      };
      engine.RunMeshInversion();
    }
    ASSERT_EQ(models[0].size(), 4u) << kStyleNames[StyleNumber(style)];
    ASSERT_EQ(models[1].size(), 4u) << kStyleNames[StyleNumber(style)];
    for (std::size_t i = 1; i < 4; ++i) {
      const std::string what = std::string(kStyleNames[StyleNumber(style)]) + ", iteration " + std::to_string(i);
      EXPECT_NEAR(misfits[0][i], misfits[1][i], 1e-3 * misfits[1][i]) << what;
      for (int c = 0; c < testing::kColumns; ++c) {
        for (int r = 0; r < testing::kRows; ++r) {
          EXPECT_NEAR(models[0][i][c][r], models[1][i][c][r], 1e-3 * testing::BlockValue(kMagneticMode)) << what;
        }
      }
    }
  }
}

// Every solve of a search is a solution of its system: converged, or solved
// directly when the single-precision conjugate gradients gave up. With a
// stall window of one iteration most samples are solved directly, and the
// run must come out as the one whose samples converge: the same misfits and
// models within the solver's tolerance; the direct solves, like the rest,
// do not depend on the thread count.
TEST(MeshInversionRun, EverySearchSampleIsConvergedOrSolvedDirectly) {
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Marquardt, TInversionStyle::Focused}) {
    struct Run {
      int window, threads;
      ararofdoubleM model;
      double misfit = 0.0;
      int direct = 0;
    };
    Run runs[] = {{0, 8, {}, 0.0, 0}, {1, 1, {}, 0.0, 0}, {1, 8, {}, 0.0, 0}};
    for (Run& run : runs) {
      RecordingHost host;
      MeshInversion engine(host);
      engine.ThreadCount = run.threads;
      engine.SearchStallWindow = run.window;
      testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping, style});
      engine.MaxIterations = 2;
      host.onShowResult = [&] {
        if (engine.Iteration == 0) return;
        EXPECT_GE(engine.SearchSamples.size(), 10u) << kStyleNames[StyleNumber(style)];
        for (const SearchSample& sample : engine.SearchSamples) {
          const CGSummary& s = sample.Solve;
          EXPECT_TRUE(s.End == CGEnd::Converged || s.SolvedDirectly) << kStyleNames[StyleNumber(style)] << " " << sample.Lambda;
          if (s.SolvedDirectly) ++run.direct;
        }
      };
      engine.RunMeshInversion();
      run.model = engine.Model;
      run.misfit = engine.CurrentRMS;
    }
    EXPECT_GT(runs[1].direct, 10) << kStyleNames[StyleNumber(style)];
    EXPECT_EQ(runs[1].model, runs[2].model) << kStyleNames[StyleNumber(style)];
    EXPECT_NEAR(runs[1].misfit, runs[0].misfit, 1e-3 * runs[0].misfit) << kStyleNames[StyleNumber(style)];
    for (int c = 0; c < testing::kColumns; ++c) {
      for (int r = 0; r < testing::kRows; ++r) {
        EXPECT_NEAR(runs[1].model[c][r], runs[0].model[c][r], 1e-3 * testing::BlockValue(kMagneticMode))
            << kStyleNames[StyleNumber(style)] << " " << c << " " << r;
      }
    }
  }
}

// With five stations and fifty cells the search samples are solved exactly
// in the space of the data: the run must come out as the one that solves
// them by conjugate gradients (and directly where those give up), and not
// depend on the thread count. The data-space matrices are built once per
// run unless the regularisation changes between iterations (the focused
// style's weights follow the model).
TEST(MeshInversionRun, SamplesSolvedInTheDataSpaceMatchTheConjugateGradients) {
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Occam, TInversionStyle::Marquardt,
                          TInversionStyle::Focused}) {
    struct Run {
      bool dataSpace;
      int threads;
      ararofdoubleM model;
      double misfit = 0.0;
      int inDataSpace = 0;
      int builds = 0;
    };
    Run runs[] = {{false, 8, {}, 0.0, 0, 0}, {true, 1, {}, 0.0, 0, 0}, {true, 8, {}, 0.0, 0, 0}};
    for (Run& run : runs) {
      RecordingHost host;
      MeshInversion engine(host);
      engine.ThreadCount = run.threads;
      engine.SolveInDataSpace = run.dataSpace;
      testing::SetUp(engine, Problem{kMagneticMode, Relief::Sloping, style, 4});
      engine.MaxIterations = 2;
      host.onShowResult = [&] {
        for (const SearchSample& sample : engine.SearchSamples) run.inDataSpace += sample.Solve.End == CGEnd::NotNeeded;
      };
      engine.RunMeshInversion();
      run.model = engine.Model;
      run.misfit = engine.CurrentRMS;
      run.builds = engine.Timings.DataSpaceBuilds;
    }
    const char* name = kStyleNames[StyleNumber(style)];
    EXPECT_EQ(runs[0].builds, 0) << name;
    EXPECT_EQ(runs[1].builds, style == TInversionStyle::Focused ? 2 : 1) << name;
    EXPECT_EQ(runs[0].inDataSpace, 0) << name;
    EXPECT_GE(runs[1].inDataSpace, 20) << name;
    EXPECT_EQ(runs[1].model, runs[2].model) << name;
    EXPECT_NEAR(runs[1].misfit, runs[0].misfit, 1e-4 * runs[0].misfit) << name;
    for (int c = 0; c < testing::kColumns; ++c) {
      for (int r = 0; r < testing::kRows; ++r) {
        EXPECT_NEAR(runs[1].model[c][r], runs[0].model[c][r], 1e-3 * testing::BlockValue(kMagneticMode))
            << name << " " << c << " " << r;
      }
    }
  }
}

TEST(MeshInversionRun, StationsWithoutAnObservedValueAreNotFitted) {
  // The same run with one station's value missing (NoValue, or NaN) must
  // give a finite misfit and a model close to the run without that station.
  ararofdoubleM models[3];
  double misfits[3];
  const double missing[] = {0.0, NoValue, std::nan("")};
  for (int i = 0; i < 3; ++i) {
    MeshInversion engine;
    testing::SetUp(engine, Problem{kGravityMode, Relief::Flat, TInversionStyle::Smoothness});
    if (i > 0) engine.ObsData[3] = missing[i];
    engine.MaxIterations = 2;
    engine.RunMeshInversion();
    models[i] = engine.Model;
    misfits[i] = engine.CalcObjective(false);
  }
  for (int i = 1; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(misfits[i])) << i;
    EXPECT_LT(misfits[i], 10.0 * misfits[0] + 1e-6) << i;
    for (int c = 0; c < testing::kColumns; ++c) {
      for (int r = 0; r < testing::kRows; ++r) EXPECT_LT(std::fabs(models[i][c][r]), 1.0) << i << " " << c << " " << r;
    }
  }
}

}  // namespace
}  // namespace halvex
