// The numerical building blocks of the mesh inversion: sensitivities, the
// scaled single-precision normal matrix, gradient, model term and
// objective.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/base/checked_int.h"
#include "engine/forward/edge_terms.h"
#include "engine/base/errors.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/base/no_value.h"
#include "engine/solvers/normal_matrix.h"

namespace halvex {
namespace {

void RequireLength(const arofdoubleM& values, int length) {
  if (values.Length() < length) throw IndexError(length - 1, values.Length());
}

NullEngineHost& SilentHost() {
  static NullEngineHost host;
  return host;
}

}  // namespace

MeshInversion::MeshInversion() : MachineMemory(PhysicalMemoryBytes()), host_(&SilentHost()) {}

MeshInversion::MeshInversion(EngineHost& host) : MachineMemory(PhysicalMemoryBytes()), host_(&host) {}

int MeshInversion::ModeIndex() const {
  if (FieldMode != 0 && FieldMode != 1) throw IndexError(FieldMode, 2);
  return FieldMode;
}

WorkerPool& MeshInversion::Pool() {
  const int threads = std::max(ThreadCount, 1);
  if (!pool_ || pool_->ThreadCount() != threads) pool_ = std::make_unique<WorkerPool>(threads);
  return *pool_;
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Box {
  double minX, maxX, minZ, maxZ;
  bool Meets(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ; }
  bool Holds(double x, double z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
};

Box BoxOf(const arofcomplexM& vertices) {
  Box b{kInfinity, -kInfinity, kInfinity, -kInfinity};
  for (const TComplexD& v : vertices) {
    b = Box{std::min(b.minX, v.re), std::max(b.maxX, v.re), std::min(b.minZ, v.im), std::max(b.maxZ, v.im)};
  }
  return b;
}

Box BoxOf(const arofdoubleM& x, const arofdoubleM& depth) {
  Box b{kInfinity, -kInfinity, kInfinity, -kInfinity};
  for (int s = 0; s < x.Length(); ++s) {
    b = Box{std::min(b.minX, x[s]), std::max(b.maxX, x[s]), std::min(b.minZ, depth[s]), std::max(b.maxZ, depth[s])};
  }
  return b;
}

}  // namespace

// The sensitivity of a parameter at a station is the field of its cells
// with value 1. The kernel of the forward run that precedes an inversion
// holds that. Stations within a cell's box (on or under the ground) have
// that cell's field computed afresh from the edge terms, as CalcBodyField
// gives it; both take the same side of an edge the station lies on, so the
// two differ only in rounding. Without a fitting kernel every field is
// computed afresh.
void MeshInversion::CalcSensitivityMatrix() {
  const int P = ParamCount();
  const int stations = StationX.Length();
  const int rows = Parameters.RowCount();
  if (StationDepth.Length() != stations) throw IndexError(stations - 1, StationDepth.Length());
  const bool fromKernel = !KernelsDirty && KernelFits(StationX, StationDepth);
  const Box stationBox = BoxOf(StationX, StationDepth);
  const MagneticDirection direction = MakeMagneticDirection(FieldGeometry);
  ReleaseSolverMemory();  // made from the Jacobian this call replaces
  Jacobian = ararofdoubleM(static_cast<std::size_t>(P));
  const auto threads = static_cast<std::size_t>(Pool().ThreadCount());
  InSlices(static_cast<std::size_t>(P), 4 * threads, PhaseKeepAlive(), [&](std::size_t first, std::size_t last) {
    // Messages run between slices: a command may have replaced the stations.
    if (StationX.Length() != stations) throw IndexError(stations - 1, StationX.Length());
    if (Jacobian.Length() != P) throw IndexError(P - 1, Jacobian.Length());
    // The rows come from this thread's heap, not the workers': the system
    // gets back what a heap of this thread frees at the end of the run,
    // while the workers' heaps would keep the pages of freed rows resident.
    for (std::size_t k = first; k < last; ++k) {
      Jacobian[static_cast<std::ptrdiff_t>(k)] = arofdoubleM(static_cast<std::size_t>(stations), 0.0);
    }
    Pool().ForChunks(last - first, 4, [&](std::size_t begin, std::size_t end) {
      arofdoubleM field;
      for (std::size_t k = first + begin; k < first + end; ++k) {
        arofdoubleM& row = Jacobian[static_cast<std::ptrdiff_t>(k)];
        const Points& cells = Parameters.ParamCells[Parameters.ActiveParams[static_cast<std::ptrdiff_t>(k)]];
        for (const TIntPair& cell : cells) {
          const int body = CheckedAdd(CheckedMul(cell.A, rows), cell.B);
          if (!fromKernel) {
            CalcBodyField(StationX, StationDepth, body, field);
            if (field.Length() != stations) throw IndexError(stations - 1, field.Length());
            for (int s = 0; s < stations; ++s) row.data()[s] += field.data()[s];
            continue;
          }
          const KernelRow kernel = Kernel[body];
          if (kernel.Length() != stations) throw IndexError(stations - 1, kernel.Length());
          const arofcomplexM& outline = Bodies[body].Vertices;
          const Box box = BoxOf(outline);
          if (!box.Meets(stationBox)) {
            for (int s = 0; s < stations; ++s) row.data()[s] += kernel.data()[s];
            continue;
          }
          for (int s = 0; s < stations; ++s) {
            const double x = StationX.data()[s], z = StationDepth.data()[s];
            row.data()[s] += box.Holds(x, z) ? PolygonTerm(FieldMode, outline, TComplexD{x, z}, direction)
                                             : kernel.data()[s];
          }
        }
      }
    });
  });
}

// Scaling each column by (sum J^2)^(-1/4) balances the diagonal of the
// normal matrix, so one lambda range suits deep and shallow parameters.
void MeshInversion::ScaleSensitivities() {
  const int P = ParamCount();
  RequireLength(DataWeights, Jacobian.empty() ? 0 : Jacobian[0].Length());
  if (Jacobian.Length() != P) throw IndexError(P - 1, Jacobian.Length());
  ReleaseSolverMemory();  // made from the Jacobian this call replaces
  normalMatrixCurrent_ = false;
  ParamScale = arofdoubleM(static_cast<std::size_t>(P));
  Pool().ForChunks(static_cast<std::size_t>(P), 64, [&](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p) {
      arofdoubleM& row = Jacobian[static_cast<std::ptrdiff_t>(p)];
      double sum = 0.0;
      for (double v : row) sum += v * v;
      const double scale = std::sqrt(1.0 / std::sqrt(sum));
      ParamScale.data()[p] = scale;
      for (double& v : row) v *= scale;
    }
  });
  NormalRHS.SetLength(P);
  NormalRHS.Clear();
}

double MeshInversion::NormalDiagonal(int p) const {
  const arofdoubleM& row = Jacobian[p];
  RequireLength(DataWeights, row.Length());
  double sum = 0.0;
  for (int j = 0; j < row.Length(); ++j) {
    const double v = row.data()[j] * DataWeights.data()[j];
    sum += v * v;
  }
  return sum;
}

void MeshInversion::BuildNormalMatrix() {
  ScaleSensitivities();
  AccumulateNormalRows();
}

bool MeshInversion::AccumulateNormalRows() {
  const int P = ParamCount();
  if (NormalRows.Length() != P) NormalRows = DynArray<TSSEVector>(static_cast<std::size_t>(P));
  // Rows are allocated (and cleared) by the threads, spreading the first
  // touch of hundreds of megabytes over them.
  Pool().ForChunks(static_cast<std::size_t>(P), 64, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) NormalRows[static_cast<std::ptrdiff_t>(i)].SetLength(P);
  });
  normalMatrixCurrent_ = AccumulateNormalMatrix(Jacobian, DataWeights, NormalRows, Pool(), PhaseKeepAlive());
  return normalMatrixCurrent_;
}

// The window checked the run's own path before it started; with fewer
// data than parameters that path is the solves in the space of the data,
// and the matrices of order P come only with a smoothing factor those
// refuse: the conjugate gradients' first, the direct solves' only for a
// factor those do not solve. Of order P they may not fit where those of
// order N did (100 000 cells need tens of gigabytes), so each kind is
// checked here before it is built.
void MeshInversion::RequireParameterSpaceWithinBudget(bool directSolves) const {
  const auto stations = static_cast<double>(ObsData.Length());
  const auto columns = static_cast<double>(std::max(XNodes.Length() - 1, 0));
  const auto rows = static_cast<double>(std::max(ZNodes.Length() - 1, 0));
  const double cells = columns * rows;
  const double needed = directSolves ? InversionWithFallbackBytes(stations, columns, rows, ThreadCount)
                                     : InversionWithConjugateGradientsBytes(stations, columns, rows, ThreadCount);
  if (needed <= static_cast<double>(MemoryBudgetBytes(MachineMemory))) return;
  throw std::runtime_error(MemoryRefusalText(
      "The inversion", ObsData.Length(), static_cast<long long>(cells), needed, MachineMemory,
      directSolves ? "for the smoothing factors it cannot solve by conjugate gradients"
                   : "for the smoothing factors it cannot solve in the space of the data"));
}

bool MeshInversion::EnsureNormalMatrix() {
  if (normalMatrixCurrent_) return true;
  // A stop seen in the solves of the data space leaves their samples
  // unsolved; they must not go on to the matrix of order P, whose gigabytes
  // (far beyond the run's own estimate) would be allocated, cleared and
  // given back before the run could end, or refused with a message the
  // stop never asked for.
  if (StopRequested) return false;
  RequireParameterSpaceWithinBudget(false);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const bool built = AccumulateNormalRows();
  Timings.NormalMatrixSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  return built && !StopRequested;
}

void MeshInversion::EnsureDataWeights() {
  const auto n = ObsData.size();
  if (DataWeights.size() != n) {
    const std::size_t kept = std::min(DataWeights.size(), n);
    // A datum without a weight counts fully, as a new observation record does.
    DataWeights.resize(n);
    std::fill(DataWeights.begin() + static_cast<std::ptrdiff_t>(kept), DataWeights.end(), 1.0);
  }
  // A station without an observed value must not be fitted: the marker
  // would otherwise pull the model towards 123456789. Nor one left out.
  for (std::size_t j = 0; j < n; ++j) {
    if (!Fitted(static_cast<int>(j))) DataWeights.data()[j] = 0.0;
  }
}

void MeshInversion::CalcGradient() {
  const int P = ParamCount();
  const int N = ObsData.Length();
  if (Iteration == 1) EnsureDataWeights();
  RequireLength(CalcData, N);
  RequireLength(DataWeights, N);
  Gradient = arofdoubleM(static_cast<std::size_t>(P), 0.0);
  arofdoubleM residual(static_cast<std::size_t>(N));
  for (int j = 0; j < N; ++j) {
    residual[j] = Fitted(j) ? (ObsData[j] - CalcData[j]) * DataWeights[j] * DataWeights[j] : 0.0;
  }
  for (int p = 0; p < P; ++p) {
    const arofdoubleM& row = Jacobian[p];
    RequireLength(row, N);
    double g = 0.0;
    for (int j = 0; j < N; ++j) g += residual.data()[j] * row.data()[j];
    Gradient[p] = g;
  }
}

void MeshInversion::FocusSource(const arofdoubleM*& values, double& threshold) const {
  const int mode = ModeIndex();
  if (FilterKind == 0) {
    values = &Parameters.ParamValues;
    threshold = FocusThreshold[static_cast<std::size_t>(mode)];
  } else {
    values = &Parameters.OtherParamValues;
    threshold = FocusThreshold[static_cast<std::size_t>(1 - mode)];
  }
}

// The operator is never stored: each row is the parameter's links plus its
// own focusing term, a handful of entries.
void MeshInversion::ApplyModelTerm(const arofdoubleM& x, arofdoubleM& out) const {
  const int P = ParamCount();
  const bool focused = IsFocused(InversionStyle);
  const arofdoubleM* F = nullptr;
  double e = 0.0;
  if (focused) FocusSource(F, e);
  out = arofdoubleM(static_cast<std::size_t>(P));
  for (int p = 0; p < P; ++p) {
    double diagonal = focused ? (1.0 - Sharpness) * FocusWeight((*F)[p], e) : 0.0;
    double offDiagonal = 0.0;
    for (const TFlatLink& link : Flatness.FlatnessLinks[p]) {
      const double f = focused ? FocusWeight((*F)[link.Q] - (*F)[p], e) : 1.0;
      diagonal += link.W * f;
      offDiagonal += link.W * f * x[link.Q];
    }
    out[p] = diagonal * x[p] - offDiagonal;
  }
}

arofdoubleM MeshInversion::ScaledModel() const {
  const int P = ParamCount();
  arofdoubleM x(static_cast<std::size_t>(P));
  for (int p = 0; p < P; ++p) x[p] = (Parameters.ParamValues[p] - Parameters.RefParamValues[p]) / ParamScale[p];
  return x;
}

void MeshInversion::CalcModelTermGradient() { ApplyModelTerm(ScaledModel(), ModelTermGradient); }

double MeshInversion::CalcObjective(bool WithModelTerm) {
  const int N = ObsData.Length();
  RequireLength(CalcData, N);
  RequireLength(DataWeights, N);
  // The mean runs over the stations that have an observed value and are
  // not left out.
  double sum = 0.0;
  int observed = 0;
  for (int j = 0; j < N; ++j) {
    if (!Fitted(j)) continue;
    const double r = (ObsData[j] - CalcData[j]) * DataWeights[j];
    sum += r * r;
    ++observed;
  }
  const double dataMisfit = (1.0 / observed) * sum;
  if (!WithModelTerm) return dataMisfit;
  const int P = ParamCount();
  if (P == 0) return std::numeric_limits<double>::quiet_NaN();  // 0 / 0: no model term exists
  arofdoubleM lx;
  ApplyModelTerm(ScaledModel(), lx);
  double squares = 0.0;
  for (double v : lx) squares += v * v;
  return dataMisfit + SmoothingFactor * (std::fabs(squares) / P);
}

void MeshInversion::ShiftNormalMatrix(double dLambda) {
  const int P = ParamCount();
  auto add = [](TSSEVector& row, int k, double amount) {
    float& a = row.Data()[k];
    a = static_cast<float>(static_cast<double>(a) + amount);
  };
  for (int p = 0; p < P; ++p) {
    if (NormalRows[p].Count() < P) throw IndexError(P - 1, NormalRows[p].Count());
  }
  if (!UseModelTerm) {
    for (int p = 0; p < P; ++p) add(NormalRows[p], p, dLambda);
    return;
  }
  const bool focused = IsFocused(InversionStyle);
  const arofdoubleM* F = nullptr;
  double e = 0.0;
  if (focused) FocusSource(F, e);
  for (int p = 0; p < P; ++p) {
    double diagonal = focused ? (1.0 - Sharpness) * FocusWeight((*F)[p], e) : 0.0;
    for (const TFlatLink& link : Flatness.FlatnessLinks[p]) {
      const double f = focused ? FocusWeight((*F)[link.Q] - (*F)[p], e) : 1.0;
      if (link.Q < 0 || link.Q >= P) throw IndexError(link.Q, P);
      add(NormalRows[p], link.Q, -dLambda * link.W * f);
      diagonal += link.W * f;
    }
    add(NormalRows[p], p, dLambda * diagonal);
  }
}

CGOptions MeshInversion::SolveOptions(int MaxIterations) {
  CGOptions options;
  options.Tolerance = kSolveTolerance;
  options.MaxIterations = MaxIterations;
  options.ProcessMessages = [this] { host_->ProcessMessages(); };
  options.StopRequested = [this] { return StopRequested; };
  return options;
}

}  // namespace halvex
