// The iterations of the objects inversion: damping search, step-length
// search, bounds, stop rules and the texts of the status panel, as the mesh
// styles show them.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/iteration_loop.h"
#include "engine/base/checked_int.h"
#include "engine/base/errors.h"
#include "engine/base/mean_of.h"
#include "engine/base/no_value.h"
#include "engine/inversion/objects_inversion.h"
#include "engine/inversion/objects_jacobian.h"
#include "engine/inversion/station_notes.h"
#include "engine/numerics/svd.h"

namespace halvex {
namespace {

// The first damping range up to six times the largest diagonal entry, the
// later ones from a twentieth to ten times the damping chosen before.
constexpr IterationFactors kObjectsFactors{6.0, 0.05, 10.0};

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

// The "Objects" style in the shared iteration.
class ObjectsInversion::LoopSteps final : public IterationSteps {
 public:
  explicit LoopSteps(ObjectsInversion& run) : run_(run) {}
  int Parameters() const override { return run_.ParamCount; }
  bool Linearise() override { return run_.Linearise(); }
  double NormalDiagonal(int p) const override { return run_.ObjectsNormalMatrix[p][p]; }
  void SaveSearchStart() override { run_.SaveSearchStart(); }
  double OptimizeSmoothingFactor(double LnLo, double LnHi, double& BestLn) override {
    return run_.OptimizeObjectsSmoothingFactor(LnLo, LnHi, BestLn);
  }
  double LineSearch(double AlphaLo, double AlphaHi, double& BestAlpha) override {
    return run_.ObjectLineSearch(AlphaLo, AlphaHi, BestAlpha);
  }

 private:
  ObjectsInversion& run_;
};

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
  // The bodies move: a station on one of their corners is not left out
  // beforehand (a field that is not a number there stops the run).
  engine_.LeftOutStations.clear();
  if (engine_.Bodies.empty()) return;
  const auto mode = static_cast<std::size_t>(engine_.FieldMode == kGravityMode ? kGravityMode : kMagneticMode);
  const std::string refusal = ObjectsRunRefusal(engine_.StationX, engine_.ObjectsSection, engine_.LowerBound[mode],
                                                engine_.UpperBound[mode]);
  if (!refusal.empty()) throw std::invalid_argument(refusal);
  // Its misfit would be 0 / 0 after a whole iteration; said before the run
  // instead, as the mesh styles say it.
  if (!engine_.AnyStationFitted()) throw InversionStopped(NothingLeftToFit(false));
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
  LoopSteps steps(*this);
  RunIterationLoop(engine_, steps, kObjectsFactors, iterationLimit);
}

bool ObjectsInversion::Linearise() {
  CalcObjectsJacobian(engine_, Parameters, Jacobian);
  BuildObjectsNormalMatrix();
  if (Stopped()) return false;
  CalcGradient();
  PackObjectParams();
  return true;
}

void ObjectsInversion::SaveSearchStart() {
  savedParams_ = ParamValues;
  savedGradient_ = Gradient;
  step_ = arofdoubleM(static_cast<std::size_t>(ParamCount), 0.0);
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

// The bodies, the step and the calculated field end holding the trial of
// the lambda chosen; the normal matrix was never shifted, so there is
// nothing to reset.
double ObjectsInversion::OptimizeObjectsSmoothingFactor(double LnLo, double LnHi, double& BestLn) {
  return SearchSmoothedMinimum(engine_, SampledSearch{kLambdaSamples, 0}, LnLo, LnHi,
                               [this](double lnLambda) { return SolveObjectsForLambda(lnLambda); }, BestLn);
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

// Five step lengths, and the messages run five times more before the scan.
double ObjectsInversion::ObjectLineSearch(double AlphaLo, double AlphaHi, double& BestAlpha) {
  return SearchSmoothedMinimum(engine_, SampledSearch{kStepSamples, kStepSamples}, AlphaLo, AlphaHi,
                               [this](double alpha) { return TryObjectStep(alpha); }, BestAlpha);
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

}  // namespace halvex
