#include "engine/data_space_solver.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/checked_int.h"
#include "engine/dense_blas.h"
#include "engine/errors.h"

namespace halvex {
namespace {

// Columns of Y per band solve and per product task: fixed, so that every
// element comes from the same call whatever the thread count.
constexpr int kColumnsPerTask = 16;
// Rows and columns of one tile of U^T Y.
constexpr int kProductTile = 128;

std::size_t At(int row, int column, int rows) {
  return static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * static_cast<std::size_t>(rows);
}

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

// The first parameter of every group joined by non-zero links, and the
// largest diagonal of S in the group: the pin's weight, on the scale of
// the group's own entries.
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
  std::vector<int> pinOf(static_cast<std::size_t>(P), -1);
  std::vector<Pin> pins;
  for (int p = 0; p < P; ++p) {
    const int r = root(p);
    int& pin = pinOf[static_cast<std::size_t>(r)];
    if (pin < 0) {
      pin = static_cast<int>(pins.size());
      pins.push_back(Pin{r, 0.0});
    }
    double& weight = pins[static_cast<std::size_t>(pin)].weight;
    weight = std::max(weight, std::abs(S.Diagonal[p]));
  }
  for (Pin& pin : pins) {
    if (pin.weight == 0.0) pin.weight = 1.0;
  }
  return pins;
}

// Whether the band and the data-space system cost clearly less than a
// dense factorisation of order P: the fallback is then the better choice.
bool Suits(int P, int N, int groups, int band) {
  if (N == 0 || P == 0) return false;
  const double p = P, n = static_cast<double>(N) + groups, b = band;
  if (4.0 * b > p) return false;
  // The band factor and solves, U^T Y, and ten lambdas' systems of order n,
  // against one factorisation of order P (a direct solve of the fallback).
  const double work = p * b * b + 4.0 * p * b * n + 2.0 * p * n * n + 7.0 * n * n * n;
  return work < p * p * p / 3.0;
}

}  // namespace

bool DataSpaceSolver::Prepare(const ararofdoubleM& jacobian, const arofdoubleM& weights, const RegularisationRows& S,
                              WorkerPool& pool, const KeepAlive& keepAlive) {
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
  if (!Suits(P, N, groups, band)) return false;
  P_ = P;
  N_ = N;
  n_ = CheckedAdd(N, groups);
  band_ = band;
  groups_ = groups;
  order_ = std::move(order);
  S_ = S;
  const auto elements = static_cast<std::size_t>(CheckedMul(P, n_));
  // Kept from the last problem of this size: fresh pages cost more than
  // the work done on them.
  if (U_.size() != elements) {
    U_ = LargePageArray(elements);
    Y_ = LargePageArray(elements);
  }
  double* u = U_.data();
  pool.ForChunks(static_cast<std::size_t>(P), 256, [&](std::size_t p0, std::size_t p1) {
    for (std::size_t p = p0; p < p1; ++p) {
      const double* row = jacobian[static_cast<std::ptrdiff_t>(p)].data();
      for (int j = 0; j < N; ++j) u[p + static_cast<std::size_t>(j) * static_cast<std::size_t>(P)] = row[j] * weights.data()[j];
    }
  });
  std::fill(u + At(0, N, P), u + elements, 0.0);
  for (int g = 0; g < groups; ++g) {
    const Pin& pin = pins[static_cast<std::size_t>(g)];
    u[At(pin.parameter, N + g, P)] = std::sqrt(pin.weight);
  }
  UseBlasThreads(1);
  if (!S.Identity) {
    // S~ = S + E E^T in LAPACK's lower band storage.
    const auto rows = static_cast<std::size_t>(band) + 1;
    bandFactor_.assign(rows * static_cast<std::size_t>(P), 0.0);
    for (int i = 0; i < P; ++i) {
      const int a = at[static_cast<std::size_t>(i)];
      bandFactor_[At(0, a, band + 1)] += S.Diagonal[i];
      for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) {
        const int b = at[static_cast<std::size_t>(S.Column[e])];
        // The links are mirrored: the lower triangle takes each pair once.
        if (b < a && S.Entry[e] != 0.0) bandFactor_[At(a - b, b, band + 1)] += S.Entry[e];
      }
    }
    for (const Pin& pin : pins) bandFactor_[At(0, at[static_cast<std::size_t>(pin.parameter)], band + 1)] += pin.weight;
    const lapack_int info = LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'L', P, band, bandFactor_.data(), band + 1);
    if (info != 0) return false;
  }
  if (!GoOn(keepAlive)) return false;
  const auto tasks = static_cast<std::size_t>((n_ + kColumnsPerTask - 1) / kColumnsPerTask);
  pool.ForChunks(tasks, 1, [&](std::size_t t0, std::size_t t1) {
    for (std::size_t t = t0; t < t1; ++t) {
      const int c = static_cast<int>(t) * kColumnsPerTask;
      const int columns = std::min(kColumnsPerTask, n_ - c);
      std::copy(u + At(0, c, P), u + At(0, c + columns, P), Y_.data() + At(0, c, P));
      SolveBand(Y_.data() + At(0, c, P), columns);
    }
  });
  if (!GoOn(keepAlive)) return false;
  // U^T Y is symmetric: its lower triangle in square tiles, one product
  // each (a call per column strip would pack all of U^T every time), then
  // mirrored.
  UtY_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), 0.0);
  std::vector<std::pair<int, int>> tiles;  // first row and column of each
  for (int c = 0; c < n_; c += kProductTile) {
    for (int r = c; r < n_; r += kProductTile) tiles.emplace_back(r, c);
  }
  pool.ForChunks(tiles.size(), 1, [&](std::size_t t0, std::size_t t1) {
    for (std::size_t t = t0; t < t1; ++t) {
      const auto [r, c] = tiles[t];
      cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, std::min(kProductTile, n_ - r), std::min(kProductTile, n_ - c),
                  P, 1.0, U_.data() + At(0, r, P), P, Y_.data() + At(0, c, P), P, 0.0, UtY_.data() + At(r, c, n_), n_);
    }
  });
  for (int c = 0; c < n_; ++c) {
    for (int r = c + 1; r < n_; ++r) UtY_[At(c, r, n_)] = UtY_[At(r, c, n_)];
  }
  if (!GoOn(keepAlive)) return false;
  prepared_ = true;
  return true;
}

void DataSpaceSolver::SolveBand(double* z, int columns) const {
  if (S_.Identity || columns <= 0) return;
  const auto P = static_cast<std::size_t>(P_);
  // Reused by each thread: a fresh block of this size would be fresh pages.
  thread_local std::vector<double> ordered;
  ordered.resize(P * static_cast<std::size_t>(columns));
  for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
    for (std::size_t k = 0; k < P; ++k) ordered[k + c * P] = z[static_cast<std::size_t>(order_[k]) + c * P];
  }
  LAPACKE_dpbtrs_work(LAPACK_COL_MAJOR, 'L', P_, band_, columns, bandFactor_.data(), band_ + 1, ordered.data(), P_);
  for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
    for (std::size_t k = 0; k < P; ++k) z[static_cast<std::size_t>(order_[k]) + c * P] = ordered[k + c * P];
  }
}

void DataSpaceSolver::Residual(double lambda, const double* b, const double* x, double* r) const {
  std::vector<double> v(static_cast<std::size_t>(N_));
  cblas_dgemv(CblasColMajor, CblasTrans, P_, N_, 1.0, U_.data(), P_, x, 1, 0.0, v.data(), 1);
  std::copy(b, b + P_, r);
  cblas_dgemv(CblasColMajor, CblasNoTrans, P_, N_, -1.0, U_.data(), P_, v.data(), 1, 1.0, r, 1);
  for (std::size_t i = 0; i < static_cast<std::size_t>(P_); ++i) r[i] -= lambda * RowProduct(S_, x, i);
}

bool DataSpaceSolver::Solve(double lambda, const arofdoubleM& b, double tolerance, arofdoubleM& x) const {
  if (!prepared_ || !(lambda > 0.0)) return false;
  if (b.Length() < P_) throw IndexError(P_ - 1, b.Length());
  const auto P = static_cast<std::size_t>(P_);
  const auto n = static_cast<std::size_t>(n_);
  std::vector<double> k(UtY_);
  for (std::size_t j = 0; j < n; ++j) k[j + j * n] += j < static_cast<std::size_t>(N_) ? lambda : -1.0;
  std::vector<lapack_int> pivots(n);
  if (LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, n_, n_, k.data(), n_, pivots.data()) != 0) return false;
  // x = (z - Y K^-1 U^T z) / lambda, z = S~^-1 rhs.
  auto solve = [&](const double* rhs, double* out) {
    std::copy(rhs, rhs + P, out);
    SolveBand(out, 1);
    std::vector<double> t(n);
    cblas_dgemv(CblasColMajor, CblasTrans, P_, n_, 1.0, U_.data(), P_, out, 1, 0.0, t.data(), 1);
    LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'N', n_, 1, k.data(), n_, pivots.data(), t.data(), n_);
    cblas_dgemv(CblasColMajor, CblasNoTrans, P_, n_, -1.0, Y_.data(), P_, t.data(), 1, 1.0, out, 1);
    for (std::size_t i = 0; i < P; ++i) out[i] /= lambda;
  };
  std::vector<double> solution(P), r(P), correction(P);
  solve(b.data(), solution.data());
  // One step of refinement: the cancellation in z - Y K^-1 U^T z grows as
  // lambda shrinks, and the correction wins back what it lost.
  Residual(lambda, b.data(), solution.data(), r.data());
  solve(r.data(), correction.data());
  for (std::size_t i = 0; i < P; ++i) solution[i] += correction[i];
  Residual(lambda, b.data(), solution.data(), r.data());
  double rr = 0.0, bb = 0.0;
  for (std::size_t i = 0; i < P; ++i) {
    rr += r[i] * r[i];
    bb += b.data()[i] * b.data()[i];
  }
  if (!(rr <= tolerance * bb)) return false;
  x = arofdoubleM(std::move(solution));
  return true;
}

}  // namespace halvex
