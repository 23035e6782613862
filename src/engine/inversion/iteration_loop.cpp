#include "engine/inversion/iteration_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/base/checked_int.h"
#include "engine/base/no_value.h"
#include "engine/inversion/initial_lambda_range.h"
#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/numerics/smoothed_spline_scan.h"
#include "engine/text/number_text.h"

namespace halvex {
namespace {

constexpr int kScanSteps = 25;
// The step-length search scans from a half to one and a quarter of the
// solved step.
constexpr double kShortestStep = 0.5;
constexpr double kLongestStep = 1.25;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void SetStatus(MeshInversion& run, const std::string& text) { run.Host().SetStatusText(text); }

// The adaptive form gains a digit for every decade below one: a misfit near
// the noise of gravity data would run off the status bar.
constexpr std::size_t kLongestPlainMisfit = 8;

std::string IterText(const MeshInversion& run, const char* phase, double rms) {
  return phase + std::to_string(run.Iteration) + " RMS " + MisfitText(rms);
}

enum class IterationEnd { Finished, Stopped, AtArithmeticLimit };

// One iteration.
IterationEnd RunIteration(MeshInversion& run, IterationSteps& steps, const IterationFactors& factors,
                          double& prevRMS, double& lambdaLo, double& lambdaHi, double& lambdaFloor) {
  run.Iteration = CheckedAdd(run.Iteration, 1);
  SetStatus(run, "Iteration " + std::to_string(run.Iteration));
  if (run.StopRequested) return IterationEnd::Stopped;
  if (!steps.Linearise() || run.StopRequested) return IterationEnd::Stopped;
  if (run.Iteration == 1) {
    const LambdaRange range = InitialLambdaRange(
        steps.Parameters(), [&steps](int p) { return steps.NormalDiagonal(p); }, factors.InitialRangeFactor);
    lambdaLo = range.Lo;
    lambdaHi = range.Hi;
    lambdaFloor = factors.LowestFactor * range.Largest;
  }
  steps.SaveSearchStart();
  SetStatus(run, IterText(run, "Smoothing factor optimize Iter ", prevRMS));
  double bestLn = 0.0;
  steps.OptimizeSmoothingFactor(std::log(lambdaLo), std::log(lambdaHi), bestLn);
  if (run.StopRequested) return IterationEnd::Stopped;
  const double bestLambda = std::exp(bestLn);
  // The floor only lifts the low end: the best lambda, within the range
  // searched, is at or above it, so the range keeps its high end above it.
  lambdaLo = std::max(factors.NextLowFactor * bestLambda, lambdaFloor);
  lambdaHi = factors.NextHighFactor * bestLambda;
  SetStatus(run, IterText(run, "Length-step calculation Iter ", prevRMS));
  double bestAlpha = 0.0;
  const double rms = steps.LineSearch(kShortestStep, kLongestStep, bestAlpha);
  if (run.StopRequested) return IterationEnd::Stopped;
  run.StopIfNotANumber(rms);
  if (run.Iteration > 1 && steps.SamplesLeftOut() && !(rms < prevRMS)) {
    // The samples the arithmetic could solve gave no step that lowers the
    // misfit: the iteration before is the fit, and what is shown stays.
    // Only a fit down to the rounding of the data puts the samples left
    // out down to the arithmetic; elsewhere their solves failed.
    steps.RestoreSearchStart();
    if (!steps.FitAtRoundingLevel()) throw InversionStopped(steps.LeftOutSampleText());
    SetStatus(run, "Done... Iter " + std::to_string(run.Iteration - 1) + " RMS " + MisfitText(prevRMS) +
                       kArithmeticLimitNote);
    return IterationEnd::AtArithmeticLimit;
  }
  prevRMS = rms;
  run.CurrentRMS = rms;
  run.ShowInversionResult();
  SetStatus(run, IterText(run, "Done... Iter ", run.CurrentRMS));
  return IterationEnd::Finished;
}

}  // namespace

std::string MisfitText(double rms) {
  std::string text = FloatToStrAuto(1, true, rms);
  if (text.size() <= kLongestPlainMisfit || !std::isfinite(rms)) return text;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3G", rms);
  return buffer;
}

void RunIterationLoop(MeshInversion& run, IterationSteps& steps, const IterationFactors& factors,
                      int iterationLimit) {
  double prevRMS = NoValue;
  double lambdaLo = 0.0;
  double lambdaHi = 0.0;
  double lambdaFloor = 0.0;
  while (RunIteration(run, steps, factors, prevRMS, lambdaLo, lambdaHi, lambdaFloor) == IterationEnd::Finished) {
    if (run.UseRMS && !(run.CurrentRMS >= run.MinRMS)) return;  // a misfit that is not a number counts as below
    if (run.UseIterations && run.Iteration >= iterationLimit) return;
  }
}

double SearchSmoothedMinimum(MeshInversion& run, const SampledSearch& search, double Lo, double Hi,
                             const std::function<double(double)>& Score, double& Best) {
  Best = Lo;
  const int n = search.Samples;
  arofdoubleM x(static_cast<std::size_t>(n));
  arofdoubleM y(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[i] = Lo + i * (Hi - Lo) / (n - 1);
  for (int i = 0; i < n; ++i) {
    if (run.StopRequested) return kNaN;
    y[i] = std::log(Score(x[i]));
    if (run.StopRequested) return kNaN;
    run.Host().ProcessMessages();
  }
  const arofdoubleM smoothed = SmoothSamples(y);
  for (int i = 0; i < search.PumpsAfterSampling; ++i) run.Host().ProcessMessages();
  Best = SplineScanMinimum(x, smoothed, Lo, Hi, kScanSteps);
  return Score(Best);
}

}  // namespace halvex
