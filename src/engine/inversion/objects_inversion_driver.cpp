// The iterations of the objects inversion: damping search, step-length
// search, bounds, stop rules and the texts of the status panel, as the mesh
// styles show them.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/inversion/initial_lambda_range.h"
#include "engine/base/checked_int.h"
#include "engine/base/errors.h"
#include "engine/base/mean_of.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "engine/inversion/objects_inversion.h"
#include "engine/inversion/objects_jacobian.h"
#include "engine/numerics/smoothed_spline_scan.h"
#include "engine/numerics/svd.h"

namespace halvex {
namespace {

constexpr int kScanSteps = 25;
constexpr double kShortestStep = 0.5;
constexpr double kLongestStep = 1.25;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// However the run ends (stop rule, stop request, an error on its way to the
// caller), the run button works again and the status panel is empty.
class ObjectsRunGuard {
 public:
  explicit ObjectsRunGuard(MeshInversion& engine) : engine_(engine) { engine_.InversionRunning = true; }
  ~ObjectsRunGuard() {
    engine_.InversionRunning = false;
    try {
      engine_.Host().SetStatusText("");
    } catch (...) {
      // Already leaving; the first error is the one the caller should see.
    }
  }
  ObjectsRunGuard(const ObjectsRunGuard&) = delete;
  ObjectsRunGuard& operator=(const ObjectsRunGuard&) = delete;

 private:
  MeshInversion& engine_;
};

void RequireLength(const arofdoubleM& a, int n) {
  if (a.Length() != n) throw IndexError(n - 1, a.Length());
}

}  // namespace

void MeshInversion::RunObjectsInversion() { ObjectsInversion(*this).RunObjectsInversion(); }

void ObjectsInversion::RunObjectsInversion() {
  // The forward problem leaves the bodies alone, and rebuilds its kernel on
  // every call, only in this style.
  if (!FitsObjects(engine_.InversionStyle)) {
    throw std::logic_error("The objects inversion runs in the \"Objects\" style only");
  }
  ParamCount = CheckedMul(engine_.Bodies.Length(), kObjectParams);
  engine_.DataCount = engine_.ObsData.Length();
  ObjectsRunGuard guard(engine_);
  if (engine_.Bodies.empty()) return;
  const auto mode = static_cast<std::size_t>(engine_.FieldMode == kGravityMode ? kGravityMode : kMagneticMode);
  const std::string refusal = ObjectsRunRefusal(engine_.StationX, engine_.ObjectsSection, engine_.LowerBound[mode],
                                                engine_.UpperBound[mode]);
  if (!refusal.empty()) throw std::invalid_argument(refusal);
  engine_.StopRequested = false;
  const int iterationLimit = engine_.MaxIterations;
  Parameters = ObjectsParameters(
      ComputeObjectBounds(engine_.StationX, engine_.ObjectsSection, engine_.LowerBound[mode], engine_.UpperBound[mode]),
      engine_.ObjectsSection);
  EnsureDataWeights();
  // A caller need not have run the forward problem: the result shown first
  // must still have one calculated value per station.
  if (engine_.CalcData.Length() != engine_.StationX.Length()) RunForward();
  engine_.ShowInversionResult();
  PackObjectParams();
  engine_.Iteration = 0;
  SetStatus("Sensitivity matrix calculation");
  RunForward();
  RunIterations(iterationLimit);
}

void ObjectsInversion::RunIterations(int iterationLimit) {
  double prevRMS = NoValue;
  double lambdaLo = 0.0;
  double lambdaHi = 0.0;
  while (RunIteration(prevRMS, lambdaLo, lambdaHi)) {
    if (engine_.UseRMS && !(engine_.CurrentRMS >= engine_.MinRMS)) return;  // not a number counts as below
    if (engine_.UseIterations && engine_.Iteration >= iterationLimit) return;
  }
}

bool ObjectsInversion::RunIteration(double& prevRMS, double& lambdaLo, double& lambdaHi) {
  engine_.Iteration = CheckedAdd(engine_.Iteration, 1);
  SetStatus("Iteration " + std::to_string(engine_.Iteration));
  if (Stopped()) return false;
  CalcObjectsJacobian(engine_, Parameters, Jacobian);
  BuildObjectsNormalMatrix();
  if (Stopped()) return false;
  CalcGradient();
  PackObjectParams();
  if (Stopped()) return false;
  if (engine_.Iteration == 1) {
    const LambdaRange range =
        InitialLambdaRange(ParamCount, [this](int p) { return ObjectsNormalMatrix[p][p]; }, 6.0);
    lambdaLo = range.Lo;
    lambdaHi = range.Hi;
  }
  savedParams_ = ParamValues;
  savedGradient_ = Gradient;
  step_ = arofdoubleM(static_cast<std::size_t>(ParamCount), 0.0);
  SetStatus(IterText("Smoothing factor optimize Iter ", prevRMS));
  double bestLn = 0.0;
  OptimizeObjectsSmoothingFactor(std::log(lambdaLo), std::log(lambdaHi), bestLn);
  if (Stopped()) return false;
  const double bestLambda = std::exp(bestLn);
  lambdaLo = 0.05 * bestLambda;
  lambdaHi = 10.0 * bestLambda;
  if (Stopped()) return false;
  SetStatus(IterText("Length-step calculation Iter ", prevRMS));
  double bestAlpha = 0.0;
  const double rms = ObjectLineSearch(kShortestStep, kLongestStep, bestAlpha);
  if (Stopped()) return false;
  prevRMS = rms;
  engine_.CurrentRMS = rms;
  engine_.ShowInversionResult();
  SetStatus(IterText("Done... Iter ", engine_.CurrentRMS));
  return true;
}

// Scaling each parameter by the fourth root of its squared sensitivities
// brings the diagonal of the normal matrix to the square root of them, so
// bodies near and far from the stations, and the five kinds of parameter,
// are damped on comparable terms.
void ObjectsInversion::BuildObjectsNormalMatrix() {
  const int N = engine_.DataWeights.Length();
  ParamScale = arofdoubleM(static_cast<std::size_t>(ParamCount), 0.0);
  for (int p = 0; p < ParamCount; ++p) {
    arofdoubleM& row = Jacobian[p];
    RequireLength(row, N);
    double sum = 0.0;
    for (int j = 0; j < N; ++j) {
      const double v = row[j] * engine_.DataWeights[j];
      sum += v * v;
    }
    const double s = std::sqrt(std::sqrt(sum));
    ParamScale[p] = s;
    if (s != 0.0) {
      for (double& v : row) v /= s;
    }
  }
  ObjectsNormalMatrix = ararofdoubleM(static_cast<std::size_t>(ParamCount),
                                      arofdoubleM(static_cast<std::size_t>(ParamCount), 0.0));
  for (int i = 0; i < ParamCount; ++i) {
    for (int k = i; k < ParamCount; ++k) {
      double sum = 0.0;
      for (int j = 0; j < N; ++j) {
        const double w = engine_.DataWeights[j];
        sum += Jacobian[i][j] * w * Jacobian[k][j] * w;
      }
      ObjectsNormalMatrix[i][k] = sum;
      ObjectsNormalMatrix[k][i] = sum;
    }
  }
}

void ObjectsInversion::CalcGradient() {
  const int N = engine_.ObsData.Length();
  RequireLength(engine_.CalcData, N);
  RequireLength(engine_.DataWeights, N);
  arofdoubleM residual(static_cast<std::size_t>(N));
  for (int j = 0; j < N; ++j) {
    const double w = engine_.DataWeights[j];
    residual[j] = IsNoValue(engine_.ObsData[j]) ? 0.0 : (engine_.ObsData[j] - engine_.CalcData[j]) * w * w;
  }
  Gradient = arofdoubleM(static_cast<std::size_t>(ParamCount), 0.0);
  for (int p = 0; p < ParamCount; ++p) {
    const arofdoubleM& row = Jacobian[p];
    RequireLength(row, N);
    double g = 0.0;
    for (int j = 0; j < N; ++j) g += residual[j] * row[j];
    Gradient[p] = g;
  }
}

void ObjectsInversion::PackObjectParams() { Parameters.PackObjectParams(engine_.Bodies, ParamValues); }

double ObjectsInversion::OptimizeObjectsSmoothingFactor(double LnLo, double LnHi, double& BestLn) {
  BestLn = LnLo;
  arofdoubleM x(kLambdaSamples);
  arofdoubleM y(kLambdaSamples);
  for (int i = 0; i < kLambdaSamples; ++i) x[i] = LnLo + i * (LnHi - LnLo) / (kLambdaSamples - 1);
  for (int i = 0; i < kLambdaSamples; ++i) {
    if (Stopped()) return kNaN;
    y[i] = std::log(SolveObjectsForLambda(x[i]));
    if (Stopped()) return kNaN;
    engine_.Host().ProcessMessages();
  }
  BestLn = SplineScanMinimum(x, SmoothSamples(y), LnLo, LnHi, kScanSteps);
  // The bodies, the step and the calculated field now hold this trial; the
  // normal matrix was never shifted, so there is nothing to reset.
  return SolveObjectsForLambda(BestLn);
}

double ObjectsInversion::SolveObjectsForLambda(double LnLambda) {
  const double lambda = std::exp(LnLambda);
  Gradient = savedGradient_;
  ararofdoubleM damped = ObjectsNormalMatrix;
  for (int p = 0; p < ParamCount; ++p) damped[p][p] += lambda;
  step_ = SolveLeastSquaresSVD(damped, Gradient);
  if (MeanOf(step_) > kWildStepMean) return kRejectedMisfit;
  if (Stopped()) return kNaN;
  return TryObjectStep(1.0);
}

double ObjectsInversion::ObjectLineSearch(double AlphaLo, double AlphaHi, double& BestAlpha) {
  BestAlpha = AlphaLo;
  arofdoubleM a(kStepSamples);
  arofdoubleM y(kStepSamples);
  for (int i = 0; i < kStepSamples; ++i) a[i] = AlphaLo + i * (AlphaHi - AlphaLo) / (kStepSamples - 1);
  for (int i = 0; i < kStepSamples; ++i) {
    y[i] = std::log(TryObjectStep(a[i]));
    if (Stopped()) return kNaN;
    engine_.Host().ProcessMessages();
  }
  const arofdoubleM smoothed = SmoothSamples(y);
  for (int i = 0; i < kStepSamples; ++i) engine_.Host().ProcessMessages();
  BestAlpha = SplineScanMinimum(a, smoothed, AlphaLo, AlphaHi, kScanSteps);
  return TryObjectStep(BestAlpha);
}

double ObjectsInversion::TryObjectStep(double Alpha) {
  if (Stopped()) return kNaN;
  ParamValues = savedParams_;
  RequireLength(step_, ParamCount);
  for (int k = 0; k < ParamCount; ++k) {
    double t = ParamValues[k];
    if (ParamScale[k] != 0.0) t += step_[k] / ParamScale[k] * Alpha;
    // Within [0, 1] every body stays within its bounds; a step that is not
    // a number counts as below them.
    if (std::isnan(t) || t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    ParamValues[k] = t;
  }
  for (int b = 0; b < engine_.Bodies.Length(); ++b) Parameters.UnpackObject(b, ParamValues, engine_.Bodies);
  RunForward();
  return engine_.CalcObjective(false);
}

// A station without an observed value must not be fitted: the marker would
// otherwise pull the bodies towards 123456789.
void ObjectsInversion::EnsureDataWeights() {
  const int n = engine_.ObsData.Length();
  arofdoubleM& weights = engine_.DataWeights;
  const int kept = std::min(weights.Length(), n);
  weights.resize(static_cast<std::size_t>(n));
  for (int j = kept; j < n; ++j) weights[j] = 1.0;
  for (int j = 0; j < n; ++j) {
    if (IsNoValue(engine_.ObsData[j])) weights[j] = 0.0;
  }
}

void ObjectsInversion::RunForward() { engine_.CalcForward(false, field_); }

void ObjectsInversion::SetStatus(const std::string& text) { engine_.Host().SetStatusText(text); }

std::string ObjectsInversion::IterText(const char* phase, double rms) const {
  return phase + std::to_string(engine_.Iteration) + " RMS " + FloatToStrAuto(1, true, rms);
}

}  // namespace halvex
