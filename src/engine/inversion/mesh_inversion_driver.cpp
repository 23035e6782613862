// The iterations of the mesh inversion: regularisation search, step-length
// search, bounds, stop rules and the texts of the status panel.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/solvers/dense_blas.h"
#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/iteration_loop.h"
#include "engine/base/checked_int.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/base/no_value.h"
#include "engine/numerics/smoothed_spline_scan.h"
#include "engine/inversion/value_bounds.h"

namespace halvex {
namespace {

constexpr int kLambdaSamples = 10;
constexpr int kStepSamples = 4;
constexpr int kScanSteps = 25;
// The searches of the mesh styles: the first lambda range up to three
// times the largest diagonal entry, the later ones from a tenth to four
// times the lambda chosen before, never below a millionth of the largest
// diagonal entry. Near an exact fit each search picks its smallest lambda,
// a tenth of the last; below that floor the shift is within the rounding
// of the normal matrix the method works with (single precision, seven
// digits), so no step it gives is better defined than at the floor, and
// the solves only grow slower and less exact until none succeeds.
constexpr IterationFactors kMeshFactors{3.0, 0.1, 4.0, 1e-6};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Marks the run as going for its whole life: however it ends (stop rule,
// stop request or an error on its way to the caller), the run button works
// again and the status panel is empty.
class MeshInversion::RunGuard {
 public:
  explicit RunGuard(MeshInversion& engine) : engine_(engine) { engine_.InversionRunning = true; }
  ~RunGuard() {
    engine_.InversionRunning = false;
    engine_.ReleaseRunMemory();
    try {
      engine_.SetStatus("");
    } catch (...) {
      // Already leaving; the first error is the one the caller should see.
    }
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  MeshInversion& engine_;
};

// The mesh styles in the shared iteration.
class MeshInversion::LoopSteps final : public IterationSteps {
 public:
  explicit LoopSteps(MeshInversion& engine) : engine_(engine) {}
  int Parameters() const override { return engine_.ParamCount(); }
  bool Linearise() override { return engine_.Linearise(); }
  double NormalDiagonal(int p) const override { return engine_.NormalDiagonal(p); }
  void SaveSearchStart() override { engine_.SaveSearchStart(); }
  double OptimizeSmoothingFactor(double LnLo, double LnHi, double& BestLn) override {
    return engine_.OptimizeSmoothingFactor(LnLo, LnHi, BestLn);
  }
  double LineSearch(double AlphaLo, double AlphaHi, double& BestAlpha) override {
    return engine_.LineSearch(AlphaLo, AlphaHi, BestAlpha);
  }
  bool SamplesLeftOut() const override { return engine_.samplesLeftOut_ > 0; }
  void RestoreSearchStart() override { engine_.RestoreSearchStart(); }
  bool FitAtRoundingLevel() override { return engine_.FitAtRoundingLevel(); }
  std::string LeftOutSampleText() const override { return engine_.LeftOutSampleText(); }

 private:
  MeshInversion& engine_;
};

void MeshInversion::ShowInversionResult() { host_->ShowInversionResult(Model, CalcData, FieldMode); }

void MeshInversion::RunMeshInversion() {
  RunGuard guard(*this);
  StopRequested = false;
  RunStarted();
}

void MeshInversion::RebuildKernelAndRunMeshInversion() {
  RunGuard guard(*this);
  StopRequested = false;
  KernelKeepAlive = PhaseKeepAlive();
  struct ClearKeepAlive {
    Forward& forward;
    ~ClearKeepAlive() { forward.KernelKeepAlive = nullptr; }
  } clear{*this};
  ShowPhase("Kernel calculation");
  arofdoubleM field;
  CalcForward(true, field);
  KernelKeepAlive = nullptr;
  if (StopRequested) return;
  RunStarted();
}

void MeshInversion::ShowPhase(const std::string& text) {
  SetStatus(text);
  host_->ProcessMessages();
}

KeepAlive MeshInversion::PhaseKeepAlive() {
  if (!InversionRunning) return {};
  using Clock = std::chrono::steady_clock;
  return [this, last = Clock::now()]() mutable {
    if (std::chrono::duration<double>(Clock::now() - last).count() >= kSliceSeconds) {
      host_->ProcessMessages();
      last = Clock::now();
    }
    return !StopRequested;
  };
}

void MeshInversion::RunStarted() {
  UseModelTerm = UsesModelTerm(InversionStyle);
  DataCount = ObsData.Length();
  const int iterationLimit = MaxIterations;
  LeaveOutStationsWithoutField();
  EnsureDataWeights();
  BuildParameters();
  if (UseModelTerm) {
    Flatness.FlatnessRatio = FlatnessRatio;
    Flatness.BuildFlatnessFilter(Parameters, [this](std::string_view text) { ShowPhase(std::string(text)); });
    if (StopRequested) return;
  }
  Iteration = 0;
  currentLambda_ = 0.0;
  cgGaveUp_ = false;
  Parameters.GatherAuxParameters();
  Timings.DataSpaceBuilds = 0;
  ShowPhase("Sensitivity matrix calculation");
  if (StopRequested) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  CalcSensitivityMatrix();
  if (StopRequested) return;
  ZeroLeftOutSensitivities();
  const Clock::time_point sensitivitiesDone = Clock::now();
  // The normal matrix itself waits for the first conjugate-gradient solve:
  // the data-space solves do without it.
  ScaleSensitivities();
  if (StopRequested) return;
  Timings.SensitivitySeconds = std::chrono::duration<double>(sensitivitiesDone - start).count();
  Timings.NormalMatrixSeconds = std::chrono::duration<double>(Clock::now() - sensitivitiesDone).count();
  LoopSteps steps(*this);
  RunIterationLoop(*this, steps, kMeshFactors, iterationLimit);
}

void MeshInversion::SyncParameterInputs() {
  const int rows = Model.empty() ? 0 : Model[0].Length();
  if (RowGroups.Length() != rows) {
    RowGroups = Points(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) RowGroups[r] = TIntPair{1, r};
  }
  Parameters.Model = Model;
  Parameters.FixedCells = FixedCells;
  Parameters.XNodes = XNodes;
  Parameters.ZNodes = ZNodes;
  Parameters.RowGroups = RowGroups;
  Parameters.InversionStyle = InversionStyle;
  Parameters.UseReference = UseReference;
  Parameters.FilterKind = FilterKind;
  Parameters.OtherModel = OtherModel;
}

void MeshInversion::BuildParameters() {
  SyncParameterInputs();
  Parameters.BuildParameterMesh();
  Parameters.AverageParameterCells();
  Model = Parameters.Model;
  ShowInversionResult();
  GatherParameters();
}

void MeshInversion::GatherParameters() {
  Parameters.Model = Model;
  Parameters.GatherParameters();
}

bool MeshInversion::Linearise() {
  const int P = ParamCount();
  CalcGradient();
  GatherParameters();
  savedGradient_ = Gradient;
  if (StopRequested) return false;
  if (UseModelTerm && !UseReference) Parameters.RefParamValues = arofdoubleM(static_cast<std::size_t>(P), 0.0);
  if (UseModelTerm) CalcModelTermGradient();
  return true;
}

void MeshInversion::SaveSearchStart() {
  savedModel_ = Model;
  savedGradient_ = Gradient;
  step_ = arofdoubleM(static_cast<std::size_t>(ParamCount()), 0.0);
  savedParams_ = Parameters.ParamValues;
  samplesLeftOut_ = 0;
}

void MeshInversion::RestoreSearchStart() {
  Model = savedModel_;
  CalcForward(false, forwardField_);
  GatherParameters();
}

// The ten samples' systems differ only in lambda and right-hand side, so
// they are solved together, then tried in order as if each had been solved
// alone.
double MeshInversion::OptimizeSmoothingFactor(double LnLo, double LnHi, double& BestLn) {
  SearchSamples.clear();
  if (SolveSamplesSeparately) return OptimizeOneSampleAtATime(LnLo, LnHi, BestLn);
  BestLn = LnLo;
  arofdoubleM x(kLambdaSamples);
  arofdoubleM y(kLambdaSamples);
  arofdoubleM lambdas(kLambdaSamples);
  for (int i = 0; i < kLambdaSamples; ++i) {
    x[i] = LnLo + i * (LnHi - LnLo) / (kLambdaSamples - 1);
    lambdas[i] = std::exp(x[i]);
  }
  if (StopRequested) return kNaN;
  ararofdoubleM steps(kLambdaSamples);
  const std::vector<CGSummary> solves = SolveRegularised(lambdas, steps);
  // Samples whose solves are at the limit of their precision have no step:
  // the search runs over the others alone.
  std::vector<int> kept;
  arofdoubleM keptX;
  arofdoubleM keptY;
  for (int i = 0; i < kLambdaSamples; ++i) {
    if (solves[static_cast<std::size_t>(i)].End == CGEnd::PrecisionLimit) {
      samplesLeftOut_ = CheckedAdd(samplesLeftOut_, 1);
      continue;
    }
    if (StopRequested) return kNaN;
    y[i] = std::log(TrySolvedSample(lambdas[i], steps[i], solves[static_cast<std::size_t>(i)]));
    if (StopRequested) return kNaN;
    host_->ProcessMessages();
    kept.push_back(i);
    keptX.push_back(x[i]);
    keptY.push_back(y[i]);
  }
  if (kept.empty()) {
    if (StopRequested) return kNaN;
    throw InversionStopped(NoSampleSolvedText());
  }
  // With every sample kept, the scan spans the whole range as before.
  BestLn = kept.size() == 1 ? keptX[0]
                            : SplineScanMinimum(keptX, SmoothSamples(keptY), keptX[0], keptX.back(), kScanSteps);
  double result = kNaN;
  // When the scan picks a sample (its ends are the outer samples), that
  // system is solved already: solving it again alone gives the same bits.
  int solved = -1;
  for (const int i : kept) {
    if (BestLn == x[i]) solved = i;
  }
  if (solved < 0) {
    result = SolveForLambda(BestLn);
    if (!SearchSamples.empty() && SearchSamples.back().Solve.End == CGEnd::PrecisionLimit && !StopRequested) {
      // Between two solved samples the best lambda's own solve reached only
      // the limit of its precision: the best sample solved takes its place.
      samplesLeftOut_ = CheckedAdd(samplesLeftOut_, 1);
      solved = kept.front();
      for (const int i : kept) {
        if (y[i] < y[solved]) solved = i;
      }
      BestLn = x[solved];
    }
  }
  if (solved >= 0) {
    const CGSummary& solve = solves[static_cast<std::size_t>(solved)];
    if (solve.End != CGEnd::ZeroRightHandSide) host_->ProcessMessages();  // as after a solve of its own
    if (!StopRequested) result = TrySolvedSample(lambdas[solved], steps[solved], solve);
  }
  // Back to the plain right-hand side; the step vector keeps the best solve.
  ResetLambda();
  return result;
}

double MeshInversion::OptimizeOneSampleAtATime(double LnLo, double LnHi, double& BestLn) {
  int solves = 0;
  const double result = SearchSmoothedMinimum(*this, SampledSearch{kLambdaSamples, 0}, LnLo, LnHi,
                                              [this, &solves](double lnLambda) {
                                                ++solves;
                                                return SolveForLambda(lnLambda);
                                              },
                                              BestLn);
  if (solves <= kLambdaSamples) return result;  // a stop ended the sampling: nothing to reset
  // Back to the plain normal matrix; the step vector keeps the best solve.
  ResetLambda();
  return result;
}

// Four step lengths, and the messages run four times more before the scan.
double MeshInversion::LineSearch(double AlphaLo, double AlphaHi, double& BestAlpha) {
  return SearchSmoothedMinimum(*this, SampledSearch{kStepSamples, kStepSamples}, AlphaLo, AlphaHi,
                               [this](double alpha) { return TryStep(alpha); }, BestAlpha);
}

double MeshInversion::SolveForLambda(double LnLambda) {
  const double lambda = std::exp(LnLambda);
  if (SolveSamplesSeparately) {
    const int P = ParamCount();
    if (!EnsureNormalMatrix()) return kNaN;
    PrepareLambda(lambda);
    ShiftNormalMatrixTo(lambda);
    CGSummary solve = SolveCG(NormalRows, P - 1, NormalRHS, SolveOptions(CheckedMul(2, P)), cgWork_, Pool(), step_);
    if (NeedsDirectSolve(solve) && !StopRequested) {
      solve.SolvedDirectly = SolveDirectly(BuildRegularisationRows(), lambda, Gradient, step_);
      if (!solve.SolvedDirectly && !StopRequested) {
        throw InversionStopped(UnsolvedSampleText(lambda, "neither the conjugate gradients nor the direct solve"));
      }
    }
    SearchSamples.push_back(SearchSample{lambda, solve});
  } else {
    ararofdoubleM solution(1);
    solution[0] = std::move(step_);
    const CGSummary solve = SolveRegularised(arofdoubleM{lambda}, solution).front();
    step_ = std::move(solution[0]);
    if (solve.End == CGEnd::PrecisionLimit) return kNaN;  // no step to try
  }
  if (StopRequested) return kNaN;
  return TryStep(1.0);
}

void MeshInversion::ResetLambda() {
  PrepareLambda(0.0);
  ShiftNormalMatrixTo(0.0);
}

void MeshInversion::ShiftNormalMatrixTo(double lambda) {
  if (lambda == currentLambda_) return;
  ShiftNormalMatrix(lambda - currentLambda_);
  currentLambda_ = lambda;
}

// The state in which a solve for lambda starts: the saved parameters and
// the right-hand side for lambda. The batched solve adds lambda times the
// regularisation in its product, so the normal matrix stays J W^2 J^T.
void MeshInversion::PrepareLambda(double lambda) {
  const int P = ParamCount();
  Parameters.ParamValues = savedParams_;
  if (WeighsModelTerm(InversionStyle)) {
    for (int p = 0; p < P; ++p) Gradient[p] = savedGradient_[p] - lambda * ModelTermGradient[p];
  }
  for (int p = 0; p < P; ++p) NormalRHS.SetItem(p, static_cast<float>(Gradient[p]));
}

std::vector<CGSummary> MeshInversion::SolveRegularised(const arofdoubleM& lambdas, ararofdoubleM& steps) {
  const int K = lambdas.Length();
  ararofdoubleM rhs(static_cast<std::size_t>(K));
  for (int k = 0; k < K; ++k) {
    PrepareLambda(lambdas[k]);
    rhs[k] = Gradient;
  }
  if (steps.Length() < K) steps.resize(static_cast<std::size_t>(K));
  // The focusing weights come from the saved parameters, restored above.
  const RegularisationRows S = BuildRegularisationRows();
  std::vector<CGSummary> solves(static_cast<std::size_t>(K));
  std::vector<char> solved(static_cast<std::size_t>(K), 0);
  if (SolveInDataSpace) SolveSamplesInDataSpace(lambdas, rhs, S, solves, steps, solved);
  // The others by conjugate gradients, together; those still unsolved
  // after them directly.
  std::vector<int> rest;
  for (int k = 0; k < K; ++k) {
    if (!solved[static_cast<std::size_t>(k)]) rest.push_back(k);
  }
  // A run solved in the space of the data never builds the matrices of
  // order P: with far fewer data than parameters they need gigabytes and
  // minutes where the data space needs megabytes and a second, and the
  // memory checked before the run counts the data space's alone.
  // A sample that solve left unsolved was refined as far as its precision
  // goes: near an exact fit the smallest lambdas ask more of the
  // arithmetic than it resolves. It has no step; the search goes on
  // without it.
  if (!rest.empty() && dataSpace_.Prepared() && dataSpaceIteration_ == Iteration && !StopRequested) {
    for (const int k : rest) solves[static_cast<std::size_t>(k)].End = CGEnd::PrecisionLimit;
    rest.clear();
  }
  if (!rest.empty() && !EnsureNormalMatrix()) {
    for (const int k : rest) solves[static_cast<std::size_t>(k)].End = CGEnd::Stopped;
    rest.clear();
  }
  if (!rest.empty()) {
    const auto count = rest.size();
    const int P = ParamCount();
    arofdoubleM restLambdas(count);
    DynArray<TSSEVector> restRhs(count);
    ararofdoubleM restSteps(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto at = static_cast<std::ptrdiff_t>(i);
      restLambdas[at] = lambdas[rest[i]];
      // In Singles, as PrepareLambda leaves it in NormalRHS.
      restRhs[at].SetLength(P);
      for (int p = 0; p < P; ++p) restRhs[at].SetItem(p, static_cast<float>(rhs[rest[i]][p]));
      restSteps[at] = std::move(steps[rest[i]]);
    }
    std::vector<CGSummary> restSolves(count);
    if (cgGaveUp_) {
      // The conjugate gradients of an earlier search of this run gave up:
      // on the same matrix they would again spend their budget first.
      for (CGSummary& solve : restSolves) solve.End = CGEnd::Skipped;
    } else {
      CGOptions options = SolveOptions(CheckedMul(2, P));
      options.StallWindow = SearchStallWindow > 0 ? SearchStallWindow : StallWindowFor(P);
      options.Budget = SearchBudgetFor(P);
      restSolves = SolveCGBatch(NormalRows, S, restLambdas, restRhs, options, batchWork_, Pool(), restSteps);
      cgGaveUp_ = std::any_of(restSolves.begin(), restSolves.end(), [](const CGSummary& s) { return NeedsDirectSolve(s); });
    }
    MendUnsolved(restLambdas, S, restSolves, restSteps);
    for (std::size_t i = 0; i < count; ++i) {
      if (NeedsDirectSolve(restSolves[i]) && !restSolves[i].SolvedDirectly && !StopRequested) {
        throw InversionStopped(UnsolvedSampleText(restLambdas[static_cast<std::ptrdiff_t>(i)],
                                                  "neither the conjugate gradients nor the direct solve"));
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      solves[static_cast<std::size_t>(rest[i])] = restSolves[i];
      steps[rest[i]] = std::move(restSteps[static_cast<std::ptrdiff_t>(i)]);
    }
  }
  for (int k = 0; k < K; ++k) SearchSamples.push_back(SearchSample{lambdas[k], solves[static_cast<std::size_t>(k)]});
  return solves;
}

// A sample no solve could solve has no step: scoring it would score a
// step never computed (or the model left still, which reads as a fit that
// stopped improving). The run stops and says which.
std::string MeshInversion::UnsolvedSampleText(double lambda, const std::string& solver) const {
  char value[32];
  std::snprintf(value, sizeof value, "%.3G", lambda);
  return "The smoothing factor " + std::string(value) + " of iteration " + std::to_string(Iteration) +
         " could not be solved: " + solver + " failed to reach the precision its system needs. "
         "The inversion stops with the model of the iteration before.";
}

std::string MeshInversion::LeftOutSampleText() const {
  for (const SearchSample& sample : SearchSamples) {
    if (sample.Solve.End == CGEnd::PrecisionLimit) {
      return UnsolvedSampleText(sample.Lambda, "the solve in the space of the data");
    }
  }
  return NoSampleSolvedText();
}

bool MeshInversion::FitAtRoundingLevel() {
  const double misfit = CalcObjective(false);
  double squares = 0.0;
  int fitted = 0;
  for (int j = 0; j < ObsData.Length(); ++j) {
    if (!Fitted(j)) continue;
    const double weighted = ObsData[j] * DataWeights[j];
    squares += weighted * weighted;
    ++fitted;
  }
  return fitted > 0 && misfit <= kRoundingLevel * (squares / fitted);
}

std::string MeshInversion::NoSampleSolvedText() const {
  return "No smoothing factor of iteration " + std::to_string(Iteration) +
         " could be solved: the solve in the space of the data failed to reach the precision its system "
         "needs. The inversion stops with the model of the iteration before.";
}

void MeshInversion::SolveSamplesInDataSpace(const arofdoubleM& lambdas, const ararofdoubleM& rhs,
                                            const RegularisationRows& S, std::vector<CGSummary>& solves,
                                            ararofdoubleM& steps, std::vector<char>& solved) {
  if (dataSpaceIteration_ != Iteration) {
    // Tried once per iteration: the regularisation changes only between
    // iterations (the focusing weights). The sensitivities stay for the
    // whole run (replacing them releases the solver), so matrices built for
    // the same regularisation are kept, with the factor they hold.
    dataSpaceIteration_ = Iteration;
    if (!dataSpace_.PreparedFor(DataWeights, S)) {
      dataSpace_.Prepare(Jacobian, DataWeights, S, Pool(), PhaseKeepAlive());
      if (dataSpace_.Prepared()) Timings.DataSpaceBuilds = CheckedAdd(Timings.DataSpaceBuilds, 1);
    }
  }
  if (!dataSpace_.Prepared() || StopRequested) return;
  const int K = lambdas.Length();
  arofdoubleM lambdasLeft;
  ararofdoubleM rhsLeft;
  std::vector<int> index;
  for (int k = 0; k < K; ++k) {
    const arofdoubleM& b = rhs[k];
    if (std::all_of(b.begin(), b.end(), [](double v) { return v == 0.0; })) {
      solves[static_cast<std::size_t>(k)].End = CGEnd::ZeroRightHandSide;  // the step is left as it was, as the CG leaves it
      solved[static_cast<std::size_t>(k)] = 1;
      continue;
    }
    lambdasLeft.push_back(lambdas[k]);
    rhsLeft.push_back(b);
    index.push_back(k);
  }
  ararofdoubleM x;
  std::vector<char> done;
  if (!dataSpace_.SolveAll(lambdasLeft, rhsLeft, kSolveTolerance, x, done, PhaseKeepAlive(), kUsableTolerance)) {
    return;
  }
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (!done[i]) continue;
    const auto k = static_cast<std::size_t>(index[i]);
    steps[index[i]] = std::move(x[static_cast<std::ptrdiff_t>(i)]);
    solves[k].End = CGEnd::NotNeeded;
    solves[k].SolvedDirectly = true;
    solved[k] = 1;
  }
  host_->ProcessMessages();
}

double MeshInversion::TrySolvedSample(double lambda, const arofdoubleM& solution, const CGSummary& solve) {
  PrepareLambda(lambda);
  // A zero right-hand side leaves the step of the solve before, as it
  // leaves the solution vector of a solve of its own.
  if (solve.End != CGEnd::ZeroRightHandSide) step_ = solution;
  return TryStep(1.0);
}

double MeshInversion::TryStep(double Alpha) {
  if (StopRequested) return kNaN;
  Model = savedModel_;
  const int P = ParamCount();
  const double lo = LowerBound[static_cast<std::size_t>(ModeIndex())];
  const double hi = UpperBound[static_cast<std::size_t>(ModeIndex())];
  for (int k = 0; k < P; ++k) {
    const Points& cells = Parameters.ParamCells[Parameters.ActiveParams[k]];
    const TIntPair first = cells[0];
    const TComplexD limits = CellLimits.empty() ? TComplexD{} : CellLimits[first.A][first.B];
    const double v = ClampToBounds(savedModel_[first.A][first.B] + step_[k] * Alpha * ParamScale[k], lo, hi, limits);
    for (const TIntPair& cell : cells) Model[cell.A][cell.B] = v;
  }
  CalcForward(false, forwardField_);
  if (WeighsModelTerm(InversionStyle)) {
    GatherParameters();
    return CalcObjective(true);
  }
  return CalcObjective(false);
}

}  // namespace halvex
