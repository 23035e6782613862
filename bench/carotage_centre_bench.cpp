// Centring of borehole logs: the robust centre of every log and the shift
// of each group to the mean of its centres, for one group of two logs of
// equal length (4 million samples in all at the largest size). The centre
// drops up to half of the samples one by one; the counter gives the
// samples centred per second.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/files/carotage_file.h"

namespace {

using namespace halvex;

// A log of noisy values around Level with a few wild readings, as a
// logging tool gives them.
carotagedata NoisyLog(int samples, double level, unsigned seed) {
  carotagedata log;
  log.RangeMode = 1;
  log.Group = 1;
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(level, 5.0);
  std::uniform_real_distribution<double> wild(-1e4, 1e4);
  log.Samples.reserve(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double value = i % 97 == 0 ? wild(random) : noise(random);
    log.Samples.push_back(TComplexD{0.01 * i, value});
  }
  return log;
}

void BM_CentreLogGroup(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const std::vector<carotagedata> logs{NoisyLog(total / 2, 10.0, 1), NoisyLog(total - total / 2, 30.0, 2)};
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<carotagedata> work = logs;
    state.ResumeTiming();
    CentreCarotageGroups(work);
    benchmark::DoNotOptimize(work.front().Centre);
  }
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CentreLogGroup)->Arg(10'000)->Arg(100'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
