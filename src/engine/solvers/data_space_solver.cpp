#include "engine/solvers/data_space_solver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/base/checked_int.h"
#include "engine/base/column_major.h"
#include "engine/solvers/band_cholesky.h"
#include "engine/solvers/dense_blas.h"
#include "engine/base/errors.h"
#include "engine/parallel/parallel_ranges.h"

namespace halvex {
namespace {

// Rows of H per step of the streamed Gram matrix, and the columns and rows
// of one piece of its product: fixed, so that every element comes from the
// same calls whatever the thread count. Pieces of about equal work keep
// every thread busy to the end of a group; whole column tiles, whose work
// falls from the first to the last, left threads waiting for the longest.
constexpr int kGramRows = 512;
constexpr int kGramTile = 128;
constexpr int kGramPieceRows = 1024;
// Multiply-adds of the Gram matrix between two turns of the window: a few
// hundredths of a second.
constexpr double kGramGroupWork = 6e9;
// Pinned groups beyond this many cost more columns per lambda than the
// data themselves; such problems go to the space of the parameters.
constexpr int kMaxGroups = 64;
// The search samples of one iteration, and the spread of their lambdas
// after the first iteration (a tenth to four times the last best).
constexpr int kSamples = 10;
constexpr double kSampleSpread = 40.0;
// Each refinement wins back about |H^T H| / lambda, the growth of an error
// of the system of order N in the solution; two reach the tolerance at the
// smallest lambdas of most searches. Near an exact fit the searches go to
// lambdas a thousand times smaller, where each refinement still gains but
// less, and unevenly (each is solved by preconditioned conjugate
// gradients): past the first two, refinements go on while |r|^2 still
// falls below the least reached, up to a dozen (each costs two passes over
// the sensitivities, against the gigabytes and minutes of a solve in the
// space of the parameters).
constexpr int kSureRefinements = 2;
constexpr int kRefinements = 12;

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

// h[j0, j1) := (h - sum of l[k] rows[k]) / d over a row's earlier rows in
// the band, eight columns at a time held in registers: the row is read and
// written once instead of once per term. The terms are taken in the order
// of one at a time, so the bits are the same.
void SubtractBandTerms(double* h, std::size_t j0, std::size_t j1, const double* l, const double* const* rows, int terms,
                       double d) {
  constexpr std::size_t kLanes = 8;
  std::size_t j = j0;
  for (; j + kLanes <= j1; j += kLanes) {
    double sum[kLanes];
    for (std::size_t t = 0; t < kLanes; ++t) sum[t] = h[j + t];
    for (int k = 0; k < terms; ++k) {
      const double lk = l[k];
      const double* r = rows[k] + j;
      for (std::size_t t = 0; t < kLanes; ++t) sum[t] -= lk * r[t];
    }
    for (std::size_t t = 0; t < kLanes; ++t) h[j + t] = sum[t] / d;
  }
  for (; j < j1; ++j) {
    double sum = h[j];
    for (int k = 0; k < terms; ++k) sum -= l[k] * rows[k][j];
    h[j] = sum / d;
  }
}

// Rows [Row, Row + Rows) of the Gram matrix's columns [Column, Column +
// Columns); the piece that starts on the diagonal holds its triangle.
struct GramPiece {
  int Column, Columns, Row, Rows;
};

std::vector<GramPiece> GramPieces(int N) {
  std::vector<GramPiece> pieces;
  for (int c = 0; c < N; c += kGramTile) {
    const int cb = std::min(kGramTile, N - c);
    for (int r = c; r < N; r += kGramPieceRows) pieces.push_back(GramPiece{c, cb, r, std::min(kGramPieceRows, N - r)});
  }
  return pieces;
}

// W += X X^T on one piece, W of order N, X the N x count rows of H in
// block.
void AddGramPiece(double* w, int N, const double* block, int count, const GramPiece& piece) {
  const int c = piece.Column;
  int r = piece.Row;
  int rows = piece.Rows;
  if (r == c) {
    cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, piece.Columns, count, 1.0, block + c, N, 1.0,
                w + ColumnMajorAt(c, c, N), N);
    r += piece.Columns;
    rows -= piece.Columns;
  }
  if (rows > 0) {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, rows, piece.Columns, count, 1.0, block + r, N, block + c, N, 1.0,
                w + ColumnMajorAt(r, c, N), N);
  }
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
  bandFactor_ = LargePageArray();
  if (!S.Identity) {
    // S~ = S + E E^T in LAPACK's lower band storage. A band hundreds wide
    // over a hundred thousand parameters takes a while to clear (and
    // first touch): in passes, with the window's turn between them.
    const auto rows = static_cast<std::size_t>(band) + 1;
    bandFactor_ = LargePageArray(rows * p);
    double* ab = bandFactor_.data();
    if (!InPasses(pool, p, keepAlive, [&](std::size_t c0, std::size_t c1) { std::fill(ab + c0 * rows, ab + c1 * rows, 0.0); })) {
      return false;
    }
    for (int i = 0; i < P; ++i) {
      const int a = at[static_cast<std::size_t>(i)];
      bandFactor_.data()[ColumnMajorAt(0, a, band + 1)] += S.Diagonal[i];
      for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) {
        const int b = at[static_cast<std::size_t>(S.Column[e])];
        // The links are mirrored: the lower triangle takes each pair once.
        if (b < a && S.Entry[e] != 0.0) bandFactor_.data()[ColumnMajorAt(a - b, b, band + 1)] += S.Entry[e];
      }
    }
    for (const Pin& pin : pins) bandFactor_.data()[ColumnMajorAt(0, at[static_cast<std::size_t>(pin.parameter)], band + 1)] += pin.weight;
    if (FactorBandCholesky(bandFactor_.data(), P, band, keepAlive) != 0) return false;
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
  const std::vector<GramPiece> pieces = GramPieces(N_);
  const auto fewestPieces = static_cast<std::size_t>(4 * pool.ThreadCount());
  UseBlasThreads(1);
  for (int first = 0; first < P_; first += kGramRows) {
    const int count = std::min(kGramRows, P_ - first);
    const std::size_t before = std::min<std::size_t>(b, static_cast<std::size_t>(first));
    double* block = rows.data() + before * N;
    // Forward substitution through the band, row by row, each thread on
    // its own data columns.
    pool.ForRanges(N, 256, [&](std::size_t j0, std::size_t j1) {
      std::vector<double> termFactors(b);
      std::vector<const double*> termRows(b);
      for (int k = 0; k < count; ++k) {
        const int i = first + k;
        double* h = block + static_cast<std::size_t>(k) * N;
        const double* g = J[order_[static_cast<std::size_t>(i)]].data();
        for (std::size_t j = j0; j < j1; ++j) h[j] = g[j] * weights[j];
        if (S_.Identity) continue;
        int terms = 0;
        for (int q = std::max(0, i - band_); q < i; ++q) {
          const double l = bandFactor_.data()[ColumnMajorAt(i - q, q, band_ + 1)];
          if (l == 0.0) continue;
          termFactors[static_cast<std::size_t>(terms)] = l;
          termRows[static_cast<std::size_t>(terms)] =
              rows.data() + static_cast<std::size_t>(q - first + static_cast<int>(before)) * N;
          ++terms;
        }
        SubtractBandTerms(h, j0, j1, termFactors.data(), termRows.data(), terms,
                          bandFactor_.data()[ColumnMajorAt(0, i, band_ + 1)]);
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
    // in groups of pieces (about kGramGroupWork, and enough pieces for
    // every thread) with the window's turn between them: one step of a
    // large problem takes seconds. Each piece is one product whatever the
    // grouping, so the result does not depend on it.
    const auto pieceWork = [&](const GramPiece& piece) { return static_cast<double>(piece.Rows) * piece.Columns * count; };
    for (std::size_t g0 = 0; g0 < pieces.size();) {
      std::size_t g1 = g0;
      for (double work = 0.0;
           g1 < pieces.size() && (g1 - g0 < fewestPieces || work + pieceWork(pieces[g1]) <= kGramGroupWork); ++g1) {
        work += pieceWork(pieces[g1]);
      }
      if (g0 > 0 && !GoOn(keepAlive)) return false;
      pool.ForChunks(g1 - g0, 1, [&](std::size_t u0, std::size_t u1) {
        for (std::size_t u = g0 + u0; u < g0 + u1; ++u) AddGramPiece(w, N_, block, count, pieces[u]);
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

// Each element sums its products in the order of a single product, so
// a batch gives the same bits as its products one at a time; the batch
// reads the sensitivities once, where single products read them once each
// (the sensitivities far outgrow the caches).
void DataSpaceSolver::GTranspose(const std::vector<const double*>& xs, const std::vector<double*>& outs) const {
  const ararofdoubleM& J = *jacobian_;
  const std::size_t K = xs.size();
  pool_->ForRanges(static_cast<std::size_t>(N_), 512, [&](std::size_t j0, std::size_t j1) {
    for (std::size_t k = 0; k < K; ++k) std::fill(outs[k] + j0, outs[k] + j1, 0.0);
    for (int p = 0; p < P_; ++p) {
      const double* row = J[p].data();
      for (std::size_t k = 0; k < K; ++k) {
        const double xp = xs[k][p];
        if (xp == 0.0) continue;
        double* out = outs[k];
        for (std::size_t j = j0; j < j1; ++j) out[j] += row[j] * xp;
      }
    }
    for (std::size_t k = 0; k < K; ++k) {
      for (std::size_t j = j0; j < j1; ++j) outs[k][j] *= weights_.data()[j];
    }
  });
}

void DataSpaceSolver::GTimes(const std::vector<const double*>& vs, const std::vector<double*>& outs) const {
  const ararofdoubleM& J = *jacobian_;
  const std::size_t K = vs.size();
  const auto N = static_cast<std::size_t>(N_);
  std::vector<double> wv(N * K);
  for (std::size_t k = 0; k < K; ++k) {
    for (std::size_t j = 0; j < N; ++j) wv[k * N + j] = weights_.data()[j] * vs[k][j];
  }
  // Four sums at a time: independent chains the processor overlaps, each
  // still adding in the order of j.
  constexpr std::size_t kSums = 4;
  pool_->ForRanges(static_cast<std::size_t>(P_), 64, [&](std::size_t p0, std::size_t p1) {
    for (std::size_t p = p0; p < p1; ++p) {
      const double* row = J[static_cast<std::ptrdiff_t>(p)].data();
      for (std::size_t k0 = 0; k0 < K; k0 += kSums) {
        const std::size_t count = std::min(kSums, K - k0);
        double sum[kSums] = {0.0, 0.0, 0.0, 0.0};
        const double* w[kSums];
        for (std::size_t i = 0; i < kSums; ++i) w[i] = wv.data() + (k0 + std::min(i, count - 1)) * N;
        for (std::size_t j = 0; j < N; ++j) {
          for (std::size_t i = 0; i < kSums; ++i) sum[i] += row[j] * w[i][j];
        }
        for (std::size_t i = 0; i < count; ++i) outs[k0 + i][p] = sum[i];
      }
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
  // The least |r|^2 / |b|^2 checked so far and the solution that had it,
  // kept when a refinement stops gaining.
  double bestRatio = std::numeric_limits<double>::infinity();
  std::vector<double> bestX;
};

void DataSpaceSolver::StartSamples(const std::vector<Sample*>& samples, const std::vector<const double*>& bs) const {
  const auto P = static_cast<std::size_t>(P_);
  const auto N = static_cast<std::size_t>(N_);
  std::vector<std::vector<double>> natural(samples.size(), std::vector<double>(P));
  // The band solves of a wide band over many parameters read a factor of
  // hundreds of megabytes each: the samples' solves run side by side.
  pool_->ForChunks(samples.size(), 1, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      Sample& s = *samples[i];
      s.c.assign(P, 0.0);
      ToBandOrder(bs[i], s.c.data());
      ForwardBand(s.c.data());
      std::vector<double> u(s.c);
      BackBand(u.data());
      FromBandOrder(u.data(), natural[i].data());
      s.columns.resize(N * static_cast<std::size_t>(1 + groups_));
      std::copy(HfT_.begin(), HfT_.end(), s.columns.begin() + static_cast<std::ptrdiff_t>(N));
    }
  });
  std::vector<const double*> xs;
  std::vector<double*> outs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    xs.push_back(natural[i].data());
    outs.push_back(samples[i]->columns.data());
  }
  GTranspose(xs, outs);
}

bool DataSpaceSolver::BorderedPart(Sample& s, std::vector<double>& v, std::vector<double>& a) const {
  const auto N = static_cast<std::size_t>(N_);
  const auto g = static_cast<std::size_t>(groups_);
  v.assign(s.columns.begin(), s.columns.begin() + static_cast<std::ptrdiff_t>(N));
  a.assign(g, 0.0);
  if (g == 0) return true;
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
  return true;
}

void DataSpaceSolver::FinishSamples(const std::vector<Sample*>& samples, std::vector<std::vector<double>>& xs,
                                    std::vector<char>& finished) const {
  const auto P = static_cast<std::size_t>(P_);
  const auto g = static_cast<std::size_t>(groups_);
  const std::size_t K = samples.size();
  xs.assign(K, {});
  finished.assign(K, 0);
  std::vector<std::vector<double>> v(K), a(K), hv(K);
  std::vector<std::size_t> live;
  std::vector<const double*> vs;
  std::vector<double*> outs;
  for (std::size_t i = 0; i < K; ++i) {
    if (!BorderedPart(*samples[i], v[i], a[i])) continue;
    hv[i].assign(P, 0.0);
    live.push_back(i);
    vs.push_back(v[i].data());
    outs.push_back(hv[i].data());
  }
  GTimes(vs, outs);
  // y = (I - F F^T)(c - H v) / lambda + F a / lambda, x = L^-T y; the
  // samples side by side, as in StartSamples.
  pool_->ForChunks(live.size(), 1, [&](std::size_t n0, std::size_t n1) {
    for (std::size_t n = n0; n < n1; ++n) {
      const std::size_t i = live[n];
      const Sample& s = *samples[i];
      std::vector<double> y(P), f(g);
      ToBandOrder(hv[i].data(), y.data());
      ForwardBand(y.data());
      for (std::size_t k = 0; k < P; ++k) y[k] = s.c[k] - y[k];
      Project(y.data(), f.data());
      for (std::size_t k = 0; k < g; ++k) {
        const double* column = F_.data() + k * P;
        for (std::size_t q = 0; q < P; ++q) y[q] += column[q] * a[i][k];
      }
      for (std::size_t k = 0; k < P; ++k) y[k] /= s.lambda;
      BackBand(y.data());
      std::vector<double>& x = xs[i];
      x.assign(P, 0.0);
      FromBandOrder(y.data(), x.data());
      finished[i] = std::all_of(x.begin(), x.end(), [](double value) { return std::isfinite(value); });
    }
  });
}

std::vector<double> DataSpaceSolver::Residuals(const std::vector<double>& lambdas, const std::vector<const double*>& bs,
                                               const std::vector<const double*>& xs,
                                               const std::vector<double*>& rs,
                                               const std::function<bool()>& between) const {
  const auto P = static_cast<std::size_t>(P_);
  const std::size_t K = xs.size();
  std::vector<std::vector<double>> gx(K, std::vector<double>(static_cast<std::size_t>(N_))), ggx(K, std::vector<double>(P));
  std::vector<double*> gxOut, ggxOut;
  std::vector<const double*> gxIn;
  for (std::size_t k = 0; k < K; ++k) {
    gxOut.push_back(gx[k].data());
    gxIn.push_back(gx[k].data());
    ggxOut.push_back(ggx[k].data());
  }
  GTranspose(xs, gxOut);
  if (!between()) return {};
  GTimes(gxIn, ggxOut);
  std::vector<double> squares(K, 0.0);
  for (std::size_t k = 0; k < K; ++k) {
    double* r = rs[k];
    for (std::size_t i = 0; i < P; ++i) {
      r[i] = bs[k][i] - ggx[k][i] - lambdas[k] * RowProduct(S_, xs[k], i);
      squares[k] += r[i] * r[i];
    }
  }
  return squares;
}

bool DataSpaceSolver::SolveAll(const arofdoubleM& lambdas, const ararofdoubleM& rhs, double tolerance,
                               ararofdoubleM& x, std::vector<char>& solved, const KeepAlive& keepAlive,
                               double acceptable) {
  const int K = lambdas.Length();
  solved.assign(static_cast<std::size_t>(K), 0);
  if (x.Length() < K) x.resize(static_cast<std::size_t>(K));
  if (!prepared_) return true;
  if (rhs.Length() < K) throw IndexError(K - 1, rhs.Length());
  std::vector<int> sampleOf;  // the lambda index of each sample
  std::vector<double> bb;
  for (int k = 0; k < K; ++k) {
    if (rhs[k].Length() < P_) throw IndexError(P_ - 1, rhs[k].Length());
    if (!(lambdas[k] > 0.0)) continue;
    sampleOf.push_back(k);
    bb.push_back(std::inner_product(rhs[k].begin(), rhs[k].begin() + P_, rhs[k].begin(), 0.0));
  }
  std::vector<Sample> samples(sampleOf.size());
  {
    std::vector<Sample*> all;
    std::vector<const double*> bs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i].lambda = lambdas[sampleOf[i]];
      all.push_back(&samples[i]);
      bs.push_back(rhs[sampleOf[i]].data());
    }
    if (!GoOn(keepAlive)) return false;
    StartSamples(all, bs);
  }
  std::vector<ShiftedSolves::System> systems(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    systems[i].Lambda = samples[i].lambda;
    systems[i].Columns = samples[i].columns.data();
    systems[i].Count = 1 + groups_;
  }
  // The window gets its turn between the products of a run; a stop leaves
  // the rest unsolved.
  bool stopped = false;
  const auto keepGoing = [&] {
    stopped = stopped || !GoOn(keepAlive);
    return !stopped;
  };
  // After each run of shifted solves: assemble, check, and refine with the
  // factor still at hand, the run's samples together.
  const auto afterRun = [&](std::vector<ShiftedSolves::System*>& run) {
    std::vector<ShiftedSolves::System*> live;
    std::vector<Sample*> liveSamples;
    const bool going = keepGoing();
    for (ShiftedSolves::System* system : run) {
      if (!going) system->Solved = false;
      if (!system->Solved) continue;
      live.push_back(system);
      liveSamples.push_back(&samples[static_cast<std::size_t>(system - systems.data())]);
    }
    std::vector<std::vector<double>> parts;
    std::vector<char> finished;
    FinishSamples(liveSamples, parts, finished);
    std::vector<ShiftedSolves::System*> checked;
    std::vector<std::size_t> checkedIndex;
    for (std::size_t n = 0; n < live.size(); ++n) {
      if (!finished[n]) {
        live[n]->Solved = false;
        continue;
      }
      Sample& s = *liveSamples[n];
      if (s.refinements > 0) {
        for (std::size_t p = 0; p < parts[n].size(); ++p) s.x[p] += parts[n][p];
      } else {
        s.x = std::move(parts[n]);
      }
      checked.push_back(live[n]);
      checkedIndex.push_back(static_cast<std::size_t>(live[n] - systems.data()));
    }
    if (!checked.empty() && !keepGoing()) {
      for (ShiftedSolves::System* system : checked) system->Solved = false;
      return;
    }
    std::vector<double> checkLambdas;
    std::vector<const double*> bs, xs;
    std::vector<std::vector<double>> r(checked.size(), std::vector<double>(static_cast<std::size_t>(P_)));
    std::vector<double*> rs;
    for (std::size_t n = 0; n < checked.size(); ++n) {
      const std::size_t i = checkedIndex[n];
      checkLambdas.push_back(samples[i].lambda);
      bs.push_back(rhs[sampleOf[i]].data());
      xs.push_back(samples[i].x.data());
      rs.push_back(r[n].data());
    }
    // Each product reads the sensitivities once (a gigabyte or more of a
    // large problem): the window's turn between the two.
    const std::vector<double> rr = Residuals(checkLambdas, bs, xs, rs, keepGoing);
    if (rr.size() != checked.size()) {
      for (ShiftedSolves::System* system : checked) system->Solved = false;
      return;
    }
    std::vector<Sample*> again;
    std::vector<Sample> corrections;
    corrections.reserve(checked.size());
    std::vector<const double*> againRhs;
    std::vector<ShiftedSolves::System*> againSystems;
    for (std::size_t n = 0; n < checked.size(); ++n) {
      const std::size_t i = checkedIndex[n];
      Sample& s = samples[i];
      if (rr[n] <= tolerance * bb[i]) {
        s.done = true;
        continue;
      }
      checked[n]->Solved = false;
      const double ratio = bb[i] > 0.0 ? rr[n] / bb[i] : std::numeric_limits<double>::infinity();
      const bool gaining = ratio < s.bestRatio;
      if (ratio < s.bestRatio) {
        s.bestRatio = ratio;
        s.bestX = s.x;
      }
      if (s.refinements == kRefinements || (s.refinements >= kSureRefinements && !gaining)) continue;
      // Refinement: the same system for the residual; only its first
      // column changes (the solved Hf^T columns stay).
      ++s.refinements;
      corrections.emplace_back();
      corrections.back().lambda = s.lambda;
      again.push_back(&corrections.back());
      againRhs.push_back(r[n].data());
      againSystems.push_back(checked[n]);
    }
    if (again.empty() || !keepGoing()) return;
    StartSamples(again, againRhs);
    for (std::size_t n = 0; n < again.size(); ++n) {
      ShiftedSolves::System* system = againSystems[n];
      Sample& s = samples[static_cast<std::size_t>(system - systems.data())];
      s.c = std::move(again[n]->c);
      std::copy(again[n]->columns.begin(), again[n]->columns.begin() + N_, s.columns.begin());
      system->Count = 1;
      system->Again = true;
    }
  };
  if (!shifted_.Solve(systems, *pool_, keepAlive, afterRun) || stopped) return false;
  const double usable = std::isnan(acceptable) ? tolerance : std::max(acceptable, tolerance);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    Sample& s = samples[i];
    if (!s.done && !(s.bestRatio <= usable)) continue;
    const int k = sampleOf[i];
    x[k] = arofdoubleM(std::move(s.done ? s.x : s.bestX));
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
