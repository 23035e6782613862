#pragma once
// Regularised least-squares inversion of a cell model: the five mesh styles
// 0 "Smoothness constrained", 1 "Occam", 2 "Marquardt", 3 "Blocks" and
// 4 "Focused". Cells are grouped into parameters (ParameterMesh), the
// smoothing styles link neighbouring parameters (FlatnessFilter), and every
// iteration solves the normal equations of a step, shifted by a
// regularisation lambda that a search over ten samples chooses, then
// searches the step length and keeps the values within their bounds.
//
// The forward problem is linear in the cell values, so the sensitivity
// matrix (taken from the forward kernel) is built once per run. With far
// fewer data than parameters, the usual case, each sample of the search is
// solved exactly in the space of the data (DataSpaceSolver). Otherwise the
// unregularised normal matrix is built once per run and the regularisation
// added inside the conjugate gradients' matrix-vector product, so the ten
// samples share one pass over the matrix per iteration. At the smallest
// lambdas the shifted matrix can be too ill-conditioned for single-precision
// conjugate gradients: a sample whose residual stalls or grows is solved
// again directly (double precision, Cholesky), so every sample tried is a
// solution of its system.
//
// The long phases (kernel, sensitivities, normal matrix, direct solves) run
// in slices and let the host process messages between them, so the window
// stays alive and a stop press ends the run within a fraction of a second.
//
// The object is the forward problem too: the caller sets the inputs (those
// of Forward and those below), runs CalcForward(true, ...) so that the
// bodies and CalcData fit the model, then calls RunMeshInversion. The run
// reports to an EngineHost; StopRequested, set while the host processes
// messages, ends it at the next stop check.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/arrays.h"
#include "engine/solvers/cg_summary.h"
#include "engine/solvers/conjugate_gradients.h"
#include "engine/solvers/data_space_solver.h"
#include "engine/parallel/engine_host.h"
#include "engine/inversion/flatness_filter.h"
#include "engine/parallel/large_page_array.h"
#include "engine/parallel/memory_budget.h"
#include "engine/forward/forward.h"
#include "engine/base/int_pair.h"
#include "engine/inversion/objects_section.h"
#include "engine/inversion/parameter_mesh.h"
#include "engine/solvers/regularisation_rows.h"
#include "engine/vectors/sse_vector.h"
#include "engine/parallel/worker_pool.h"

namespace halvex {

// One solve of the regularisation search, for profiling.
struct SearchSample {
  double Lambda = 0.0;
  CGSummary Solve;
};

class MeshInversion : public Forward {
 public:
  static constexpr double kSolveTolerance = 1e-13;
  // A data-space solution whose refinement stops gaining above
  // kSolveTolerance still serves its sample when |r|^2 / |b|^2 is within
  // this (a relative residual of 1e-5): its trial is scored by the forward
  // problem, so the misfit shown is the model's own, and it is far closer
  // to its system than the single-precision conjugate gradients come.
  static constexpr double kUsableTolerance = 1e-10;

  // Reports to a host that shows nothing; SetHost points it elsewhere.
  MeshInversion();
  explicit MeshInversion(EngineHost& host);
  void SetHost(EngineHost& host) { host_ = &host; }
  EngineHost& Host() const { return *host_; }

  // Inputs (besides those of Forward: InversionStyle, FieldMode, Model,
  // mesh, relief, field direction and stations).
  ararofboolM FixedCells;              // [column][row] cells kept out of the inversion
  ararofcomplexM CellLimits;           // [column][row] (min, max); in force when both non-zero
  ararofdoubleM OtherModel;            // [column][row] values of the other field mode
  arofdoubleM ObsData;                 // observed value per station
  arofdoubleM DataWeights;             // weight per datum (1.0 by default)
  Points RowGroups;                    // per row: merge width, group id
  double FlatnessRatio = 1.0;
  std::array<double, 2> FocusThreshold{0.0, 0.0};  // per field mode
  int FilterKind = 0;                  // 0 "Own", 1 "Other"
  double Sharpness = 0.0;              // 0 to 1
  double SmoothingFactor = 0.0;        // weight of the model term in the objective
  std::array<double, 2> LowerBound{0.0, 0.0};     // global value bounds per field mode
  std::array<double, 2> UpperBound{0.0, 0.0};
  double MinRMS = 0.0;                 // misfit target
  bool UseRMS = false;
  int MaxIterations = 0;               // read once at the start of a run
  bool UseIterations = false;
  bool UseReference = false;           // averaged start model as the reference
  // The regularisation search solves its ten samples one after another on
  // the normal matrix shifted in place, instead of all together with the
  // shift inside the product: the reference that the batched search must
  // match within rounding (tests, benchmarks). Off by default.
  bool SolveSamplesSeparately = false;
  // With far fewer data than parameters, the search samples are solved
  // exactly in the space of the data (DataSpaceSolver) before any conjugate
  // gradients; a sample that solve refuses goes to the conjugate gradients.
  // Off: every sample starts with the conjugate gradients (tests,
  // benchmarks).
  bool SolveInDataSpace = true;
  // The memory the run may count on (PhysicalMemoryBytes by default): a
  // solve in the space of the parameters whose matrices would not fit the
  // program's share of it is refused with a message before anything is
  // allocated, rather than exhausting the memory.
  std::uint64_t MachineMemory;
  // Iterations of a search sample's conjugate gradients without the
  // residual ratio halving, after which the sample is solved directly;
  // 0 chooses StallWindowFor(P).
  int SearchStallWindow = 0;

  // Run state.
  bool InversionRunning = false;
  bool StopRequested = false;
  int Iteration = 0;
  bool UseModelTerm = false;
  int DataCount = 0;
  double CurrentRMS = 0.0;
  // The stations a mesh run leaves out, ascending: in the magnetic mode
  // those on a cell corner (StationsWithoutField), where no cell's
  // sensitivity has a value. Like stations without an observed value they
  // count neither in the misfit nor in the fit; their calculated values
  // stay not a number ("*").
  std::vector<int> LeftOutStations;

  // Parameters and their links, kept until the next run.
  ParameterMesh Parameters;
  FlatnessFilter Flatness;

  // Numerics; indexed by the parameters' active index.
  ararofdoubleM Jacobian;              // [parameter][datum], scaled after ScaleSensitivities
  arofdoubleM ParamScale;              // s_p = (sum_j J[p][j]^2)^(-1/4)
  DynArray<TSSEVector> NormalRows;     // A, P rows of P Singles
  TSSEVector NormalRHS;
  arofdoubleM Gradient;                // J W^2 (d - c), scaled J
  arofdoubleM ModelTermGradient;       // L x

  int ParamCount() const { return Parameters.ParamCount; }

  // Wall time of the last run's matrix phases, for profiling.
  struct PhaseTimes {
    double SensitivitySeconds = 0.0;
    double NormalMatrixSeconds = 0.0;  // scaling, plus the normal matrix when one was built
    int DataSpaceBuilds = 0;           // data-space matrices built in the run
  };
  PhaseTimes Timings;

  // The whole run; see the class comment for what the caller does first.
  void RunMeshInversion();
  // The caller's kernel rebuild (CalcForward(true, ...)) and the run as one:
  // the window stays alive and a stop press is seen while the kernel is
  // built, as in the run's other phases.
  void RebuildKernelAndRunMeshInversion();
  // The bytes of the large blocks the engine holds now: its kernel and,
  // during a run, the sensitivities and the matrices of the solves. Other
  // work that must fit the memory beside them counts them.
  double ResidentBytes() const;
  // The current Model and CalcData to the host (model view, observation
  // records, refreshes).
  void ShowInversionResult();

  // Building blocks of an iteration.
  void CalcSensitivityMatrix();
  // ParamScale, and the Jacobian scaled by it; the normal matrix is then
  // out of date until built again.
  void ScaleSensitivities();
  // ScaleSensitivities, then NormalRows from the scaled Jacobian. A run
  // builds NormalRows only when its conjugate gradients first need them.
  void BuildNormalMatrix();
  // Entry (p, p) of J W^2 J^T of the scaled Jacobian, in double precision.
  double NormalDiagonal(int p) const;
  void CalcGradient();
  void CalcModelTermGradient();
  // Mean squared weighted residual, plus SmoothingFactor times the mean
  // squared model term when WithModelTerm.
  double CalcObjective(bool WithModelTerm);
  // The regularisation of the current style: the identity without a model
  // term, else L with the focusing weights of the current ParamValues.
  RegularisationRows BuildRegularisationRows() const;
  // Options of the conjugate gradients inside a run: the host's message
  // pump and the stop flag, with this tolerance and iteration limit.
  CGOptions SolveOptions(int MaxIterations);
  // Solves (J W^2 J^T + Lambda S) X = B directly in double precision
  // (solvers/direct_solve.h) with the matrix of the scaled Jacobian, built
  // at the first call after the Jacobian changed. False, with X unchanged,
  // when the matrix is not positive definite in double precision or a stop
  // request ended the factorisation. Needs BuildNormalMatrix first.
  bool SolveDirectly(const RegularisationRows& S, double Lambda, const arofdoubleM& B, arofdoubleM& X);
  // Iterations without the residual ratio halving after which a search
  // sample counts as stalled.
  static int StallWindowFor(int P) { return P / 50 > 50 ? P / 50 : 50; }
  // Iterations after which an unconverged search sample is solved directly:
  // about what one direct solve costs in batched iterations, so a slow
  // solve never costs more than twice the direct one.
  static int SearchBudgetFor(int P) { return P / 20 > 200 ? P / 20 : 200; }

  // The solves of the last regularisation search, in order (the ten
  // samples, then the best lambda when it was solved again).
  std::vector<SearchSample> SearchSamples;

  // Steps of the searches; called only inside a run.
  double OptimizeSmoothingFactor(double LnLo, double LnHi, double& BestLn);
  double LineSearch(double AlphaLo, double AlphaHi, double& BestAlpha);
  double SolveForLambda(double LnLambda);
  void ResetLambda();
  double TryStep(double Alpha);

  // The "Objects" style (objects_inversion.h): what it reads of the model
  // section, and its run, called instead of RunMeshInversion in style 5.
  // The drawn bodies are the input Bodies; the fitted ones stay there.
  ObjectsSectionInputs ObjectsSection;
  void RunObjectsInversion();

  // Whether station j counts in the misfit and the fit: it has an observed
  // value and is not left out.
  bool Fitted(int j) const;
  // Whether any station counts in the misfit.
  bool AnyStationFitted() const;
  // Raises InversionStopped, naming the cause, when a misfit is not a
  // number: a run never ends as if it had finished with a misfit of "*".
  void StopIfNotANumber(double misfit) const;
  // Whether CalcData fits the observed values down to their rounding: the
  // data misfit (a mean square) within kRoundingLevel of the mean square
  // of the weighted observed values, over the stations fitted.
  bool FitAtRoundingLevel();
  // The solves of the search work on the normal equations, in the squares
  // of the data: a mean square at a few thousand times the rounding of a
  // double against the data's own (residuals near a millionth of the
  // data) is as far as they resolve, and a fit that is not there is far
  // from it (a residual of a part in a thousand gives 1e-6).
  static constexpr double kRoundingLevel = 1e-12;

  // The focusing weight of a difference (or, for the own weight, a value)
  // against threshold e: e / (v^2 + e).
  static double FocusWeight(double v, double e) { return e / (v * v + e); }

 private:
  class RunGuard;
  class LoopSteps;

  void BuildParameters();
  // The run after its start (InversionRunning set, StopRequested cleared).
  void RunStarted();
  // A phase's status text, shown at once (the host repaints).
  void ShowPhase(const std::string& text);
  // Between slices of the long phases inside a run: lets the host process
  // messages every kSliceSeconds; false once a stop is requested. Empty
  // outside a run, so the building blocks called alone run straight through.
  KeepAlive PhaseKeepAlive();
  // Gradient and model term about the current model; false when a stop
  // check ended the iteration.
  bool Linearise();
  // The model, parameters and gradient the searches of an iteration start
  // from, and a zero step.
  void SaveSearchStart();
  void SetStatus(const std::string& text) { host_->SetStatusText(text); }

  void GatherParameters();
  void SyncParameterInputs();
  void ShiftNormalMatrix(double dLambda);
  // Moves the normal matrix from the lambda it holds to this one.
  void ShiftNormalMatrixTo(double lambda);
  double OptimizeOneSampleAtATime(double LnLo, double LnHi, double& BestLn);
  void FocusSource(const arofdoubleM*& values, double& threshold) const;
  // (L x)_p for every p into out.
  void ApplyModelTerm(const arofdoubleM& x, arofdoubleM& out) const;
  arofdoubleM ScaledModel() const;
  void EnsureDataWeights();
  // LeftOutStations for this run; InversionStopped when no station is left
  // to fit.
  void LeaveOutStationsWithoutField();
  // Their sensitivities (not numbers) become 0, so the matrices of the
  // solves stay numbers.
  void ZeroLeftOutSensitivities();
  std::string NotANumberCause() const;
  // FieldMode as an index of the per-mode inputs; IndexError outside 0..1.
  int ModeIndex() const;
  WorkerPool& Pool();
  void PrepareLambda(double lambda);
  // The regularised systems of these lambdas solved together; steps[k]
  // receives each solution (left as it was for a zero right-hand side).
  std::vector<CGSummary> SolveRegularised(const arofdoubleM& lambdas, ararofdoubleM& steps);
  // The trial of a search sample whose solve is done: the state of its own
  // SolveForLambda, its solution as the step, then TryStep(1).
  double TrySolvedSample(double lambda, const arofdoubleM& solution, const CGSummary& solve);

  EngineHost* host_;
  std::unique_ptr<WorkerPool> pool_;

  // Copies that one iteration's searches share.
  ararofdoubleM savedModel_;
  arofdoubleM savedParams_;
  arofdoubleM savedGradient_;
  arofdoubleM step_;
  double currentLambda_ = 0.0;  // the lambda held in NormalRows (separate solves only)
  arofdoubleM forwardField_;

  // J W^2 J^T in double precision, column-major, built at the first direct
  // solve of a run, and the work matrix of the factorisation; both released
  // at the end of the run.
  // Allocated without clearing: the threads that fill them touch their
  // pages first; only their lower triangles are written and read.
  LargePageArray normalDouble_;
  LargePageArray directWork_;
  std::size_t directSize_ = 0;  // elements of each; 0 when none
  void BuildDoubleNormalMatrix();
  // Frees the matrices of the direct solves and of the data-space solver,
  // made from the Jacobian of this run.
  void ReleaseSolverMemory();
  // At the end of a run: frees as well what only the run needed (the
  // sensitivities, the normal matrix, the solves' work vectors) and hands
  // the freed pages back to the system, so a window that stays open does
  // not keep gigabytes resident until its next run. The forward kernel
  // stays while it is small against the machine's memory (a sixteenth):
  // the next forward run or inversion of the same mesh starts from it.
  void ReleaseRunMemory();
  // Solves again, directly, the samples whose conjugate gradients did not
  // converge.
  void MendUnsolved(const arofdoubleM& lambdas, const RegularisationRows& S, std::vector<CGSummary>& solves,
                    ararofdoubleM& steps);
  // The message of a run that stops on a search sample no solve solved.
  std::string UnsolvedSampleText(double lambda, const std::string& solver) const;
  // UnsolvedSampleText of the first sample of this iteration's search left
  // out at the limit of its precision.
  std::string LeftOutSampleText() const;
  // The message of a run that stops on a search none of whose samples the
  // data-space solve solved.
  std::string NoSampleSolvedText() const;
  // Samples of this iteration's search left out at the limit of their
  // precision.
  int samplesLeftOut_ = 0;
  // The model the searches started from, its calculated field and its
  // parameters, back in place of the last trial.
  void RestoreSearchStart();

  // Whether NormalRows hold the normal matrix of the scaled Jacobian.
  bool normalMatrixCurrent_ = false;
  // NormalRows from the scaled Jacobian; false when a stop ended the work.
  bool AccumulateNormalRows();
  // NormalRows as the conjugate gradients of a run need them, built at the
  // first need (its time added to Timings); false when a stop ended it.
  // Raises a runtime_error, allocating nothing, when that matrix would not
  // fit MachineMemory.
  bool EnsureNormalMatrix();
  // Raises that runtime_error when the run with the matrices of the
  // conjugate gradients (directSolves false) or with those of the direct
  // solves as well (true) would not fit MachineMemory.
  void RequireParameterSpaceWithinBudget(bool directSolves) const;

  // The data-space solver of the current iteration's regularisation, built
  // at its first search solve; dataSpaceIteration_ says for which
  // iteration (-1: none, or the problem does not suit).
  DataSpaceSolver dataSpace_;
  int dataSpaceIteration_ = -1;
  // Whether conjugate gradients of this run gave up on a search sample:
  // the later searches then solve their samples directly.
  bool cgGaveUp_ = false;
  // Solves in the data space the samples whose right-hand side is not zero;
  // solved[k] tells which it did.
  void SolveSamplesInDataSpace(const arofdoubleM& lambdas, const ararofdoubleM& rhs, const RegularisationRows& S,
                               std::vector<CGSummary>& solves, ararofdoubleM& steps, std::vector<char>& solved);

  // Work vectors of the conjugate gradients, kept between solves of a run.
  CGWorkspace cgWork_;
  CGBatchWorkspace batchWork_;
};

}  // namespace halvex
