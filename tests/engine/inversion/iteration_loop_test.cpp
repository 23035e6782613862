#include "engine/inversion/iteration_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/recording_host.h"

namespace halvex {
namespace {

using testing::RecordingHost;

// A misfit whose logarithm is a parabola with its lowest point at 0.3.
double Misfit(double x) { return std::exp((x - 0.3) * (x - 0.3)); }

TEST(SampledSearch, FindsTheLowestPointAndScoresItOnceMore) {
  for (const SampledSearch search : {SampledSearch{5, 5}, SampledSearch{15, 0}}) {
    RecordingHost host;
    MeshInversion run(host);
    int scored = 0;
    double best = -1.0;
    const double result = SearchSmoothedMinimum(run, search, 0.0, 1.0, [&](double x) {
      ++scored;
      return Misfit(x);
    }, best);
    EXPECT_NEAR(best, 0.3, 0.04) << search.Samples;  // within a step of the 26-point scan
    EXPECT_EQ(result, Misfit(best)) << search.Samples;
    EXPECT_EQ(scored, search.Samples + 1);
    EXPECT_EQ(host.messagePumps, search.Samples + search.PumpsAfterSampling);
  }
}

TEST(SampledSearch, AStopRequestEndsItAfterTheSampleUnderWay) {
  RecordingHost host;
  MeshInversion run(host);
  int scored = 0;
  double best = -1.0;
  const double result = SearchSmoothedMinimum(run, SampledSearch{5, 5}, 0.0, 1.0, [&](double x) {
    if (++scored == 2) run.StopRequested = true;
    return Misfit(x);
  }, best);
  EXPECT_TRUE(std::isnan(result));
  EXPECT_EQ(scored, 2);
  EXPECT_EQ(best, 0.0);  // the low end, as before the search
  EXPECT_EQ(host.messagePumps, 1);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Steps whose line search returns the misfits given, one per iteration,
// and whose search leaves samples out in the iterations marked; the model
// of the iteration before fits its data down to their rounding where the
// script says so.
class ScriptedSteps final : public IterationSteps {
 public:
  struct Iteration {
    double misfit;
    bool samplesLeftOut;
    bool fitAtRounding = false;
  };
  explicit ScriptedSteps(std::vector<Iteration> script) : script_(std::move(script)) {}
  int Parameters() const override { return 1; }
  bool Linearise() override { return true; }
  double NormalDiagonal(int) const override { return 1.0; }
  void SaveSearchStart() override {}
  double OptimizeSmoothingFactor(double LnLo, double, double& BestLn) override {
    BestLn = LnLo;
    return 1.0;
  }
  double LineSearch(double, double, double& BestAlpha) override {
    BestAlpha = 1.0;
    return script_.at(searched_++).misfit;
  }
  bool SamplesLeftOut() const override { return script_.at(searched_ - 1).samplesLeftOut; }
  void RestoreSearchStart() override { ++restored; }
  bool FitAtRoundingLevel() override { return script_.at(searched_ - 1).fitAtRounding; }
  std::string LeftOutSampleText() const override { return "the smoothing factor left out"; }

  int restored = 0;

 private:
  std::vector<Iteration> script_;
  std::size_t searched_ = 0;
};

// Samples left out at the limit of their precision: the search goes on
// while its step lowers the misfit; once it no longer does, the run ends
// as done with the iteration before, and its final text says why. A
// misfit that rises with every sample solved is the inversion's own
// affair and the run goes on.
TEST(IterationLoop, EndsAsDoneWhenNoStepLowersTheMisfitAtTheLimitOfTheArithmetic) {
  struct Case {
    std::vector<ScriptedSteps::Iteration> script;
    int iterations;      // run
    std::string final;   // the last "Done..." text
    double misfit;       // CurrentRMS at the end
    int restored;
  };
  const Case cases[] = {
      {{{1e-3, false}, {1e-6, true}, {2e-6, true, true}, {1e-9, false}}, 3,
       "Done... Iter 2 RMS 1E-06: the fit is at the limit of the arithmetic", 1e-6, 1},
      {{{1e-3, false}, {1e-6, true}, {1e-9, true}, {1e-12, true}}, 4, "Done... Iter 4 RMS 1E-12", 1e-12, 0},
      {{{1e-3, false}, {1e-6, false}, {2e-6, false}, {1e-9, false}}, 4, "Done... Iter 4 RMS 1E-09", 1e-9, 0},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    MeshInversion run(host);
    ScriptedSteps steps(c.script);
    run.UseIterations = true;
    RunIterationLoop(run, steps, IterationFactors{3.0, 0.1, 4.0, 1e-6}, 4);
    const std::vector<std::string> done = host.TextsStartingWith("Done... Iter ");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(run.Iteration, c.iterations);
    EXPECT_EQ(done.back(), c.final);
    EXPECT_EQ(run.CurrentRMS, c.misfit);
    EXPECT_EQ(steps.restored, c.restored);
  }
}

// Far from a fit down to the rounding of the data, samples left out are
// solves that failed, not the limit of the arithmetic: when the step of
// such a search lowers the misfit no further, the run stops with the error
// that names the smoothing factor, and keeps the model of the iteration
// before; it never says the fit is at the limit.
TEST(IterationLoop, StopsNamingTheFactorLeftOutWhenTheFitIsNotAtRounding) {
  RecordingHost host;
  MeshInversion run(host);
  ScriptedSteps steps({{0.6, false}, {0.5, true}, {0.55, true}, {0.4, false}});
  run.UseIterations = true;
  try {
    RunIterationLoop(run, steps, IterationFactors{3.0, 0.1, 4.0, 1e-6}, 4);
    ADD_FAILURE() << "the run ended as if it had finished";
  } catch (const InversionStopped& stop) {
    EXPECT_EQ(std::string(stop.what()), "the smoothing factor left out");
  }
  EXPECT_EQ(run.Iteration, 3);
  EXPECT_EQ(run.CurrentRMS, 0.5);
  EXPECT_EQ(steps.restored, 1);
  const std::vector<std::string> done = host.TextsStartingWith("Done... Iter ");
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back(), "Done... Iter 2 RMS 0.50");
  for (const std::string& text : host.texts) EXPECT_EQ(text.find(kArithmeticLimitNote), std::string::npos) << text;
}

}  // namespace
}  // namespace halvex
