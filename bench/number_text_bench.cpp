// Text conversion speed: every project, import and log file goes through
// ParseFloatLine line by line, and every written number through
// FloatToStrAuto.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/line_parsers.h"
#include "engine/text/number_text.h"

namespace {

void BM_ParseFloatLine(benchmark::State& state) {
  const std::string line = "  1250.5\t-3.2500000000000000E+0002 0,0125 17 * 1e-3 42.000001";
  for (auto _ : state) benchmark::DoNotOptimize(halvex::ParseFloatLine(line, 0));
  state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_ParseFloatLine);

void BM_FloatToStrAuto(benchmark::State& state) {
  double x = 0.0123456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(halvex::FloatToStrAuto(3, true, x));
    x += 1.37;
  }
}
BENCHMARK(BM_FloatToStrAuto);

}  // namespace
