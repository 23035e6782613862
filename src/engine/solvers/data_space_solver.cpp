#include "engine/solvers/data_space_solver.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/base/checked_int.h"
#include "engine/base/column_major.h"
#include "engine/solvers/dense_blas.h"
#include "engine/base/errors.h"
#include "engine/parallel/parallel_ranges.h"

namespace halvex {
namespace {

// Rows of H per step of the streamed Gram matrix, and columns of one tile
// of its product: fixed, so that every element comes from the same calls
// whatever the thread count.
constexpr int kGramRows = 512;
constexpr int kGramTile = 128;
// Multiply-adds of the Gram matrix between two turns of the window: a few
// hundredths of a second.
constexpr double kGramGroupWork = 3e9;
// Pinned groups beyond this many cost more columns per lambda than the
// data themselves; such problems go to the space of the parameters.
constexpr int kMaxGroups = 64;
// The search samples of one iteration, and the spread of their lambdas
// after the first iteration (a tenth to four times the last best).
constexpr int kSamples = 10;
constexpr double kSampleSpread = 40.0;
// Each refinement wins back about |H^T H| / lambda, the growth of an error
// of the system of order N in the solution; two reach the tolerance at the
// smallest lambdas of a search.
constexpr int kRefinements = 2;

// The half-bandwidth of S with parameter p at position at[p].
int HalfBandwidth(const RegularisationRows& S, const std::vector<int>& at) {
  if (S.Identity) return 0;
  const int P = static_cast<int>(at.size());
  int band = 0;
  for (int i = 0; i < P; ++i) {
    for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) {
      if (S.Entry[e] != 0.0) band = std::max(band, std::abs(at[static_cast<std::size_t>(i)] - at[static_cast<std::size_t>(S.Column[e])]));
    }
  }
  return band;
}

// Reverse Cuthill-McKee order of the link graph (order[k] = the parameter
// at position k): breadth first from a parameter of least degree, the
// neighbours by increasing degree, reversed. A mesh whose parameters run
// along its longer side gets the band of its shorter one.
std::vector<int> ReverseCuthillMcKee(const RegularisationRows& S, int P) {
  std::vector<int> degree(static_cast<std::size_t>(P));
  for (int i = 0; i < P; ++i) degree[static_cast<std::size_t>(i)] = S.RowStart[i + 1] - S.RowStart[i];
  std::vector<int> byDegree(static_cast<std::size_t>(P));
  std::iota(byDegree.begin(), byDegree.end(), 0);
  std::stable_sort(byDegree.begin(), byDegree.end(),
                   [&](int a, int b) { return degree[static_cast<std::size_t>(a)] < degree[static_cast<std::size_t>(b)]; });
  std::vector<char> seen(static_cast<std::size_t>(P), 0);
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(P));
  std::vector<int> neighbours;
  for (const int start : byDegree) {
    if (seen[static_cast<std::size_t>(start)]) continue;
    seen[static_cast<std::size_t>(start)] = 1;
    order.push_back(start);
    for (std::size_t head = order.size() - 1; head < order.size(); ++head) {
      const int p = order[head];
      neighbours.clear();
      for (int e = S.RowStart[p]; e < S.RowStart[p + 1]; ++e) {
        const int q = S.Column[e];
        if (S.Entry[e] == 0.0 || seen[static_cast<std::size_t>(q)]) continue;
        seen[static_cast<std::size_t>(q)] = 1;
        neighbours.push_back(q);
      }
      std::stable_sort(neighbours.begin(), neighbours.end(), [&](int a, int b) {
        return degree[static_cast<std::size_t>(a)] < degree[static_cast<std::size_t>(b)];
      });
      order.insert(order.end(), neighbours.begin(), neighbours.end());
    }
  }
  std::reverse(order.begin(), order.end());
  return order;
}

std::vector<int> Positions(const std::vector<int>& order) {
  std::vector<int> at(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) at[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
  return at;
}

// The first parameter of every group joined by non-zero links whose
// regularisation is singular on it (its rows sum to zero: the group's
// constants are its null space), and the largest diagonal of S in the
// group: the pin's weight, on the scale of the group's own entries. A
// group with own weights (the focused style) is positive definite as it
// stands and needs no pin.
struct Pin {
  int parameter;
  double weight;
};

std::vector<Pin> GroupPins(const RegularisationRows& S, int P) {
  if (S.Identity) return {};
  std::vector<int> parent(static_cast<std::size_t>(P));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int p) {
    while (parent[static_cast<std::size_t>(p)] != p) {
      parent[static_cast<std::size_t>(p)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(p)])];
      p = parent[static_cast<std::size_t>(p)];
    }
    return p;
  };
  for (int i = 0; i < P; ++i) {
    for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) {
      if (S.Entry[e] == 0.0) continue;
      const int a = root(i), b = root(S.Column[e]);
      // The smaller index as the root: the pin is the group's first parameter.
      if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
  }
  struct Group {
    double weight = 0.0;
    bool singular = true;
  };
  std::vector<Group> groups(static_cast<std::size_t>(P));
  for (int p = 0; p < P; ++p) {
    double rowSum = S.Diagonal[p];
    for (int e = S.RowStart[p]; e < S.RowStart[p + 1]; ++e) rowSum += S.Entry[e];
    Group& g = groups[static_cast<std::size_t>(root(p))];
    g.weight = std::max(g.weight, std::abs(S.Diagonal[p]));
    if (std::abs(rowSum) > 1e-9 * std::abs(S.Diagonal[p])) g.singular = false;
  }
  std::vector<Pin> pins;
  for (int p = 0; p < P; ++p) {
    const Group& g = groups[static_cast<std::size_t>(p)];
    if (root(p) != p || !g.singular) continue;
    pins.push_back(Pin{p, g.weight == 0.0 ? 1.0 : g.weight});
  }
  return pins;
}

// fn(begin, end) over [0, count) by the pool in kPasses passes, with the
// window's turn between them. False when keepAlive abandoned the work.
template <class Fn>
bool InPasses(WorkerPool& pool, std::size_t count, const KeepAlive& keepAlive, Fn&& fn) {
  constexpr std::size_t kPasses = 16;
  const std::size_t per = std::max<std::size_t>(1, (count + kPasses - 1) / kPasses);
  for (std::size_t begin = 0; begin < count; begin += per) {
    if (begin > 0 && !GoOn(keepAlive)) return false;
    const std::size_t end = std::min(count, begin + per);
    pool.ForChunks(end - begin, 1, [&](std::size_t a, std::size_t b) { fn(begin + a, begin + b); });
  }
  return true;
}

// Whether the work in the data space stays below the budget: the band
// solves and the Gram matrix, then ten samples' shifted solves and products.
bool Suits(int P, int N, int groups, int band, double budget) {
  if (N == 0 || P == 0 || groups > kMaxGroups) return false;
  const double p = P, n = N, b = band, g = groups;
  if (4.0 * b > p) return false;
  std::vector<double> lambdas;
  for (int k = 0; k < kSamples; ++k) lambdas.push_back(std::pow(kSampleSpread, k / (kSamples - 1.0)));
  const double work = p * b * n + 0.5 * n * n * p + g * p * n +
                      ShiftedSolves::EstimatedWork(N, lambdas, groups + 1, 0.0) + kSamples * 8.0 * p * n;
  return work < budget;
}

}  // namespace

double DataSpaceSolver::ParameterSpaceWork(int P, int N) {
  const double p = P, n = N;
  return 0.5 * p * p * n + kSamples * p * p * p / 3.0;
}

bool DataSpaceSolver::Prepare(const ararofdoubleM& jacobian, const arofdoubleM& weights, const RegularisationRows& S,
                              WorkerPool& pool, const KeepAlive& keepAlive, double budget) {
  prepared_ = false;
  const int P = jacobian.Length();
  const int N = P == 0 ? 0 : jacobian[0].Length();
  if (weights.Length() < N) throw IndexError(N - 1, weights.Length());
  for (int p = 0; p < P; ++p) {
    if (jacobian[p].Length() != N) throw IndexError(N - 1, jacobian[p].Length());
  }
  RequireRegularisationRows(S, P);
  // The band in the natural order or in reverse Cuthill-McKee order,
  // whichever is narrower.
  std::vector<int> order(static_cast<std::size_t>(P));
  std::iota(order.begin(), order.end(), 0);
  std::vector<int> at = order;
  int band = HalfBandwidth(S, at);
  if (band > 1) {
    std::vector<int> rcm = ReverseCuthillMcKee(S, P);
    std::vector<int> rcmAt = Positions(rcm);
    const int rcmBand = HalfBandwidth(S, rcmAt);
    if (rcmBand < band) {
      band = rcmBand;
      order = std::move(rcm);
      at = std::move(rcmAt);
    }
  }
  const std::vector<Pin> pins = GroupPins(S, P);
  const int groups = static_cast<int>(pins.size());
  if (std::isnan(budget)) budget = ParameterSpaceWork(P, N);
  if (!Suits(P, N, groups, band, budget)) return false;
  P_ = P;
  N_ = N;
  band_ = band;
  groups_ = groups;
  order_ = std::move(order);
  S_ = S;
  pool_ = &pool;
  jacobian_ = &jacobian;
  weights_ = arofdoubleM(std::vector<double>(weights.data(), weights.data() + N));
  const auto p = static_cast<std::size_t>(P);
  bandFactor_.clear();
  if (!S.Identity) {
    // S~ = S + E E^T in LAPACK's lower band storage.
    const auto rows = static_cast<std::size_t>(band) + 1;
    bandFactor_.assign(rows * p, 0.0);
    for (int i = 0; i < P; ++i) {
      const int a = at[static_cast<std::size_t>(i)];
      bandFactor_[ColumnMajorAt(0, a, band + 1)] += S.Diagonal[i];
      for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) {
        const int b = at[static_cast<std::size_t>(S.Column[e])];
        // The links are mirrored: the lower triangle takes each pair once.
        if (b < a && S.Entry[e] != 0.0) bandFactor_[ColumnMajorAt(a - b, b, band + 1)] += S.Entry[e];
      }
    }
    for (const Pin& pin : pins) bandFactor_[ColumnMajorAt(0, at[static_cast<std::size_t>(pin.parameter)], band + 1)] += pin.weight;
    UseBlasThreads(1);
    const lapack_int info = LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'L', P, band, bandFactor_.data(), band + 1);
    if (info != 0) return false;
  }
  // F = L^-1 E.
  F_.assign(p * static_cast<std::size_t>(groups), 0.0);
  for (int g = 0; g < groups; ++g) {
    const Pin& pin = pins[static_cast<std::size_t>(g)];
    double* f = F_.data() + ColumnMajorAt(0, g, P);
    f[at[static_cast<std::size_t>(pin.parameter)]] = std::sqrt(pin.weight);
    ForwardBand(f);
  }
  if (!GoOn(keepAlive)) return false;
  if (!BuildGram(keepAlive)) return false;
  shifted_.SetMatrix(gram_.data(), N_);
  prepared_ = true;
  return true;
}

bool DataSpaceSolver::PreparedFor(const arofdoubleM& weights, const RegularisationRows& S) const {
  if (!prepared_ || weights.Length() < N_) return false;
  return std::equal(weights_.begin(), weights_.end(), weights.begin()) && SameRegularisation(S, S_);
}

bool DataSpaceSolver::BuildGram(const KeepAlive& keepAlive) {
  const auto N = static_cast<std::size_t>(N_);
  const auto b = static_cast<std::size_t>(band_);
  const auto groups = static_cast<std::size_t>(groups_);
  if (gram_.size() != N * N) gram_ = LargePageArray(N * N);
  double* w = gram_.data();
  WorkerPool& pool = *pool_;
  // Clearing (and first touching) a large matrix takes a while: in passes,
  // with the window's turn between them.
  if (!InPasses(pool, N, keepAlive, [&](std::size_t c0, std::size_t c1) { std::fill(w + c0 * N, w + c1 * N, 0.0); })) {
    return false;
  }
  HfT_.assign(N * groups, 0.0);
  // Rows of H, one after another (row-major, N values each): the band's
  // last rows of the step before, then this step's rows.
  std::vector<double> rows((b + kGramRows) * N);
  const double* weights = weights_.data();
  const ararofdoubleM& J = *jacobian_;
  UseBlasThreads(1);
  for (int first = 0; first < P_; first += kGramRows) {
    const int count = std::min(kGramRows, P_ - first);
    const std::size_t before = std::min<std::size_t>(b, static_cast<std::size_t>(first));
    double* block = rows.data() + before * N;
    // Forward substitution through the band, row by row, each thread on
    // its own data columns.
    pool.ForRanges(N, 256, [&](std::size_t j0, std::size_t j1) {
      for (int k = 0; k < count; ++k) {
        const int i = first + k;
        double* h = block + static_cast<std::size_t>(k) * N;
        const double* g = J[order_[static_cast<std::size_t>(i)]].data();
        for (std::size_t j = j0; j < j1; ++j) h[j] = g[j] * weights[j];
        if (S_.Identity) continue;
        const int from = std::max(0, i - band_);
        for (int q = from; q < i; ++q) {
          const double l = bandFactor_[ColumnMajorAt(i - q, q, band_ + 1)];
          if (l == 0.0) continue;
          const double* hq = rows.data() + static_cast<std::size_t>(q - first + static_cast<int>(before)) * N;
          for (std::size_t j = j0; j < j1; ++j) h[j] -= l * hq[j];
        }
        const double d = bandFactor_[ColumnMajorAt(0, i, band_ + 1)];
        for (std::size_t j = j0; j < j1; ++j) h[j] /= d;
      }
      // Hf^T += H^T F over this step's rows.
      for (std::size_t g = 0; g < groups; ++g) {
        const double* f = F_.data() + g * static_cast<std::size_t>(P_);
        double* out = HfT_.data() + g * N;
        for (int k = 0; k < count; ++k) {
          const double fi = f[first + k];
          if (fi == 0.0) continue;
          const double* h = block + static_cast<std::size_t>(k) * N;
          for (std::size_t j = j0; j < j1; ++j) out[j] += fi * h[j];
        }
      }
    });
    // W += X X^T with X = these rows as an N x count column-major matrix,
    // in groups of tiles (about kGramGroupWork, and enough tiles for every
    // thread) with the window's turn between them: one step of a large
    // problem takes seconds. Each tile is one product whatever the
    // grouping, so the result does not depend on it.
    const auto tiles = (N + kGramTile - 1) / kGramTile;
    const auto fewestTiles = static_cast<std::size_t>(2 * pool.ThreadCount());
    const auto tileWork = [&](std::size_t t) { return static_cast<double>(N - t * kGramTile) * kGramTile * count; };
    for (std::size_t g0 = 0; g0 < tiles;) {
      std::size_t g1 = g0;
      for (double work = 0.0; g1 < tiles && (g1 - g0 < fewestTiles || work + tileWork(g1) <= kGramGroupWork); ++g1) {
        work += tileWork(g1);
      }
      if (g0 > 0 && !GoOn(keepAlive)) return false;
      pool.ForChunks(g1 - g0, 1, [&](std::size_t u0, std::size_t u1) {
        for (std::size_t t = g0 + u0; t < g0 + u1; ++t) AddGramTile(block, count, static_cast<int>(t));
      });
      g0 = g1;
    }
    // Keep the band's last rows for the next step.
    const std::size_t total = before + static_cast<std::size_t>(count);
    const std::size_t keep = std::min(b, total);
    std::copy(rows.data() + (total - keep) * N, rows.data() + total * N, rows.data());
    if (!GoOn(keepAlive)) return false;
  }
  return true;
}

// W += X X^T for the columns of tile t (its diagonal block and the rows
// below it), X the N x count rows of H in block.
void DataSpaceSolver::AddGramTile(const double* block, int count, int t) {
  double* w = gram_.data();
  const int c = t * kGramTile;
  const int cb = std::min(kGramTile, N_ - c);
  cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, cb, count, 1.0, block + c, N_, 1.0, w + ColumnMajorAt(c, c, N_), N_);
  const int r = c + cb;
  if (r < N_) {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, N_ - r, cb, count, 1.0, block + r, N_, block + c, N_, 1.0,
                w + ColumnMajorAt(r, c, N_), N_);
  }
}

void DataSpaceSolver::ForwardBand(double* z) const {
  if (S_.Identity) return;
  cblas_dtbsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, P_, band_, bandFactor_.data(), band_ + 1, z, 1);
}

void DataSpaceSolver::BackBand(double* z) const {
  if (S_.Identity) return;
  cblas_dtbsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, P_, band_, bandFactor_.data(), band_ + 1, z, 1);
}

void DataSpaceSolver::ToBandOrder(const double* natural, double* ordered) const {
  for (std::size_t k = 0; k < static_cast<std::size_t>(P_); ++k) ordered[k] = natural[order_[k]];
}

void DataSpaceSolver::FromBandOrder(const double* ordered, double* natural) const {
  for (std::size_t k = 0; k < static_cast<std::size_t>(P_); ++k) natural[order_[k]] = ordered[k];
}

void DataSpaceSolver::GTranspose(const double* x, double* out) const {
  const ararofdoubleM& J = *jacobian_;
  pool_->ForRanges(static_cast<std::size_t>(N_), 512, [&](std::size_t j0, std::size_t j1) {
    std::fill(out + j0, out + j1, 0.0);
    for (int p = 0; p < P_; ++p) {
      const double xp = x[p];
      if (xp == 0.0) continue;
      const double* row = J[p].data();
      for (std::size_t j = j0; j < j1; ++j) out[j] += row[j] * xp;
    }
    for (std::size_t j = j0; j < j1; ++j) out[j] *= weights_.data()[j];
  });
}

void DataSpaceSolver::GTimes(const double* v, double* out) const {
  const ararofdoubleM& J = *jacobian_;
  std::vector<double> wv(static_cast<std::size_t>(N_));
  for (std::size_t j = 0; j < wv.size(); ++j) wv[j] = weights_.data()[j] * v[j];
  pool_->ForRanges(static_cast<std::size_t>(P_), 64, [&](std::size_t p0, std::size_t p1) {
    for (std::size_t p = p0; p < p1; ++p) {
      const double* row = J[static_cast<std::ptrdiff_t>(p)].data();
      double sum = 0.0;
      for (std::size_t j = 0; j < wv.size(); ++j) sum += row[j] * wv[j];
      out[p] = sum;
    }
  });
}

void DataSpaceSolver::Project(double* z, double* f) const {
  const auto P = static_cast<std::size_t>(P_);
  for (int g = 0; g < groups_; ++g) {
    const double* column = F_.data() + ColumnMajorAt(0, g, P_);
    f[g] = std::inner_product(column, column + P, z, 0.0);
  }
  for (int g = 0; g < groups_; ++g) {
    const double* column = F_.data() + ColumnMajorAt(0, g, P_);
    for (std::size_t i = 0; i < P; ++i) z[i] -= column[i] * f[g];
  }
}

// One lambda's work between its shifted solves: the whitened right-hand
// side and the columns of its system of order N.
struct DataSpaceSolver::Sample {
  double lambda = 0.0;
  std::vector<double> c;        // L^-1 b, band order
  std::vector<double> columns;  // N x (1 + groups): H^T c, then Hf^T; solutions after the solve
  std::vector<double> x;        // the solution so far (natural order)
  int refinements = 0;
  bool done = false;
};

void DataSpaceSolver::StartSample(Sample& s, const double* b) const {
  const auto P = static_cast<std::size_t>(P_);
  const auto N = static_cast<std::size_t>(N_);
  s.c.assign(P, 0.0);
  ToBandOrder(b, s.c.data());
  ForwardBand(s.c.data());
  std::vector<double> u(s.c), natural(P);
  BackBand(u.data());
  FromBandOrder(u.data(), natural.data());
  s.columns.assign(N * static_cast<std::size_t>(1 + groups_), 0.0);
  GTranspose(natural.data(), s.columns.data());
  std::copy(HfT_.begin(), HfT_.end(), s.columns.begin() + static_cast<std::ptrdiff_t>(N));
}

bool DataSpaceSolver::FinishSample(Sample& s, std::vector<double>& x) const {
  const auto P = static_cast<std::size_t>(P_);
  const auto N = static_cast<std::size_t>(N_);
  const auto g = static_cast<std::size_t>(groups_);
  std::vector<double> v(s.columns.begin(), s.columns.begin() + static_cast<std::ptrdiff_t>(N));
  std::vector<double> a(g, 0.0);
  if (g > 0) {
    // The bordered rows: (Hf Z) a = F^T c - Hf v0, Z = (W + lambda I)^-1 Hf^T.
    const double* z = s.columns.data() + N;
    std::vector<double> m(g * g), cf(g);
    std::vector<double> c(s.c);
    Project(c.data(), cf.data());
    for (std::size_t r = 0; r < g; ++r) {
      const double* hf = HfT_.data() + r * N;
      a[r] = cf[r] - std::inner_product(hf, hf + N, v.begin(), 0.0);
      for (std::size_t k = 0; k < g; ++k) m[r + k * g] = std::inner_product(hf, hf + N, z + k * N, 0.0);
    }
    if (LAPACKE_dposv_work(LAPACK_COL_MAJOR, 'L', groups_, 1, m.data(), groups_, a.data(), groups_) != 0) return false;
    for (std::size_t k = 0; k < g; ++k) {
      for (std::size_t j = 0; j < N; ++j) v[j] += z[k * N + j] * a[k];
    }
  }
  // y = (I - F F^T)(c - H v) / lambda + F a / lambda, x = L^-T y.
  std::vector<double> hv(P), y(P), f(g);
  GTimes(v.data(), hv.data());
  ToBandOrder(hv.data(), y.data());
  ForwardBand(y.data());
  for (std::size_t i = 0; i < P; ++i) y[i] = s.c[i] - y[i];
  Project(y.data(), f.data());
  for (std::size_t k = 0; k < g; ++k) {
    const double* column = F_.data() + k * P;
    for (std::size_t i = 0; i < P; ++i) y[i] += column[i] * a[k];
  }
  for (std::size_t i = 0; i < P; ++i) y[i] /= s.lambda;
  BackBand(y.data());
  x.assign(P, 0.0);
  FromBandOrder(y.data(), x.data());
  return std::all_of(x.begin(), x.end(), [](double value) { return std::isfinite(value); });
}

double DataSpaceSolver::Residual(double lambda, const double* b, const double* x, double* r) const {
  const auto P = static_cast<std::size_t>(P_);
  std::vector<double> gx(static_cast<std::size_t>(N_)), ggx(P);
  GTranspose(x, gx.data());
  GTimes(gx.data(), ggx.data());
  double rr = 0.0;
  for (std::size_t i = 0; i < P; ++i) {
    r[i] = b[i] - ggx[i] - lambda * RowProduct(S_, x, i);
    rr += r[i] * r[i];
  }
  return rr;
}

bool DataSpaceSolver::SolveAll(const arofdoubleM& lambdas, const ararofdoubleM& rhs, double tolerance,
                               ararofdoubleM& x, std::vector<char>& solved, const KeepAlive& keepAlive) {
  const int K = lambdas.Length();
  solved.assign(static_cast<std::size_t>(K), 0);
  if (x.Length() < K) x.resize(static_cast<std::size_t>(K));
  if (!prepared_) return true;
  if (rhs.Length() < K) throw IndexError(K - 1, rhs.Length());
  std::vector<Sample> samples;
  std::vector<int> sampleOf;  // the lambda index of each sample
  std::vector<double> bb;
  for (int k = 0; k < K; ++k) {
    if (rhs[k].Length() < P_) throw IndexError(P_ - 1, rhs[k].Length());
    if (!(lambdas[k] > 0.0)) continue;
    // Each sample's products take a while on a large problem: the window
    // gets its turn between them.
    if (!GoOn(keepAlive)) return false;
    Sample s;
    s.lambda = lambdas[k];
    StartSample(s, rhs[k].data());
    samples.push_back(std::move(s));
    sampleOf.push_back(k);
    bb.push_back(std::inner_product(rhs[k].begin(), rhs[k].begin() + P_, rhs[k].begin(), 0.0));
  }
  std::vector<ShiftedSolves::System> systems(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    systems[i].Lambda = samples[i].lambda;
    systems[i].Columns = samples[i].columns.data();
    systems[i].Count = 1 + groups_;
  }
  // The window gets its turn between the products of each sample; a stop
  // leaves the rest unsolved.
  bool stopped = false;
  const auto keepGoing = [&] {
    stopped = stopped || !GoOn(keepAlive);
    return !stopped;
  };
  // After each run of shifted solves: assemble, check, and once refine
  // with the factor still at hand.
  const auto afterRun = [&](std::vector<ShiftedSolves::System*>& run) {
    for (ShiftedSolves::System* system : run) {
      const auto i = static_cast<std::size_t>(system - systems.data());
      Sample& s = samples[i];
      if (!keepGoing()) system->Solved = false;
      if (!system->Solved) continue;
      std::vector<double> part;
      if (!FinishSample(s, part)) {
        system->Solved = false;
        continue;
      }
      if (s.refinements > 0) {
        for (std::size_t p = 0; p < part.size(); ++p) s.x[p] += part[p];
      } else {
        s.x = std::move(part);
      }
      const arofdoubleM& b = rhs[sampleOf[i]];
      std::vector<double> r(static_cast<std::size_t>(P_));
      if (!keepGoing()) {
        system->Solved = false;
        continue;
      }
      const double rr = Residual(s.lambda, b.data(), s.x.data(), r.data());
      if (rr <= tolerance * bb[i]) {
        s.done = true;
        continue;
      }
      system->Solved = false;
      if (s.refinements == kRefinements || !keepGoing()) continue;
      // Refinement: the same system for the residual; only its first
      // column changes (the solved Hf^T columns stay).
      ++s.refinements;
      Sample correction;
      correction.lambda = s.lambda;
      StartSample(correction, r.data());
      s.c = std::move(correction.c);
      std::copy(correction.columns.begin(), correction.columns.begin() + N_, s.columns.begin());
      system->Count = 1;
      system->Again = true;
    }
  };
  if (!shifted_.Solve(systems, *pool_, keepAlive, afterRun) || stopped) return false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (!samples[i].done) continue;
    const int k = sampleOf[i];
    x[k] = arofdoubleM(std::move(samples[i].x));
    solved[static_cast<std::size_t>(k)] = 1;
  }
  return true;
}

bool DataSpaceSolver::Solve(double lambda, const arofdoubleM& b, double tolerance, arofdoubleM& x) {
  if (!prepared_ || !(lambda > 0.0)) return false;
  ararofdoubleM solutions(1);
  std::vector<char> solved;
  if (!SolveAll(arofdoubleM{lambda}, ararofdoubleM{b}, tolerance, solutions, solved) || !solved[0]) return false;
  x = std::move(solutions[0]);
  return true;
}

}  // namespace halvex
