#pragma once
// The iteration both inversions run, the mesh styles and the "Objects"
// style alike: linearise about the current model, search the
// regularisation lambda over a logarithmic range, search the step length,
// show the result, and go on until a stop rule or a stop request. The two
// differ only in what they linearise and solve, and in the factors of the
// lambda range, which IterationFactors carries.
//
// The run state (Iteration, CurrentRMS, StopRequested, the stop rules, the
// host and its status texts) is the MeshInversion's, for both.

#include <functional>
#include <string>

namespace halvex {

class MeshInversion;

struct IterationFactors {
  // The first search spans up to this times the largest diagonal entry of
  // the normal matrix (InitialLambdaRange).
  double InitialRangeFactor = 0.0;
  // Each later search spans from NextLowFactor to NextHighFactor times the
  // lambda the search before chose.
  double NextLowFactor = 0.0;
  double NextHighFactor = 0.0;
  // No search spans below this times the largest diagonal entry (0: no
  // floor).
  double LowestFactor = 0.0;
};

// What an inversion does inside the shared iteration.
class IterationSteps {
 public:
  virtual ~IterationSteps() = default;
  virtual int Parameters() const = 0;
  // Sensitivities and gradient about the current model; false when a stop
  // check inside ended the iteration.
  virtual bool Linearise() = 0;
  // Entry (p, p) of the normal matrix, for the first lambda range.
  virtual double NormalDiagonal(int p) const = 0;
  // Keeps what the searches start from (model, parameters, gradient) and
  // clears the step.
  virtual void SaveSearchStart() = 0;
  virtual double OptimizeSmoothingFactor(double LnLo, double LnHi, double& BestLn) = 0;
  virtual double LineSearch(double AlphaLo, double AlphaHi, double& BestAlpha) = 0;
  // Whether this iteration's regularisation search left samples out whose
  // solves are at the limit of their precision: near an exact fit the
  // smallest lambdas ask more of the arithmetic than it can give.
  virtual bool SamplesLeftOut() const { return false; }
  // The model (and its calculated field) the searches started from, back
  // in place of their last trial.
  virtual void RestoreSearchStart() {}
  // Whether the model in place fits its data down to their rounding
  // (MeshInversion::FitAtRoundingLevel): only there are samples left out
  // at the limit of the arithmetic rather than failed solves.
  virtual bool FitAtRoundingLevel() { return false; }
  // The error of a run whose search left a sample out far from such a
  // fit: it names the smoothing factor whose solve failed.
  virtual std::string LeftOutSampleText() const { return {}; }
};

// The end of a run that fitted its data as far as the arithmetic resolves:
// an iteration whose search had to leave samples out at the limit of their
// precision and whose step lowered the misfit no further, the model of the
// iteration before fitting its data down to their rounding. The run ends
// with that model, and its final text says so after the misfit. Far from
// such a fit the same iteration stops the run with the error that names
// the smoothing factor left out, and the model of the iteration before.
inline constexpr const char* kArithmeticLimitNote = ": the fit is at the limit of the arithmetic";

// The iterations of a run, until a stop rule holds (the iteration limit is
// read by the caller at the start of the run) or a stop check ends it.
void RunIterationLoop(MeshInversion& run, IterationSteps& steps, const IterationFactors& factors,
                      int iterationLimit);

// The search both inversions make of the regularisation lambda (when
// solved one sample at a time) and of the step length: Score at Samples
// points spread evenly over [Lo, Hi], the logarithms of the scores
// smoothed, the minimum of a spline through them taken over 26 points, and
// Score again there, whose value is returned (Best receives the point).
// The host's messages run after every sample and, with
// PumpsAfterSampling, that many times more before the scan. A stop request
// ends the search with a value that is not a number.
struct SampledSearch {
  int Samples = 0;
  int PumpsAfterSampling = 0;
};

double SearchSmoothedMinimum(MeshInversion& run, const SampledSearch& search, double Lo, double Hi,
                             const std::function<double(double)>& Score, double& Best);

// The misfit as the status texts show it after " RMS ": the toolkit's
// adaptive form (Digits 1) while that is short, else three significant
// digits with an exponent ("5.21E-11"), so it is read whole at any size.
std::string MisfitText(double rms);

}  // namespace halvex
