#include "engine/inversion/iteration_loop.h"

#include <gtest/gtest.h>

#include <cmath>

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
