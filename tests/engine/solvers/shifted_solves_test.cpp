#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/solvers/dense_blas.h"
#include "engine/solvers/shifted_solves.h"

namespace halvex {
namespace {

// B = X^T X for an order-m matrix of rank k with a decaying spectrum, as the
// Gram matrix of sensitivities has: both triangles, column-major.
std::vector<double> DecayingGram(int m, int k) {
  std::vector<double> x(static_cast<std::size_t>(k) * m), b(static_cast<std::size_t>(m) * m);
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < m; ++c) x[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * k] = std::pow(0.9, r) * std::sin(1.3 * r * c + 0.7 * c);
  }
  cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, m, m, k, 1.0, x.data(), k, x.data(), k, 0.0, b.data(), m);
  return b;
}

// |(B + lambda I) x - rhs| / |rhs|.
double RelativeResidual(const std::vector<double>& b, int m, double lambda, const double* x, const std::vector<double>& rhs) {
  std::vector<double> r(rhs);
  cblas_dgemv(CblasColMajor, CblasNoTrans, m, m, -1.0, b.data(), m, x, 1, 1.0, r.data(), 1);
  double rr = 0.0, bb = 0.0;
  for (int i = 0; i < m; ++i) {
    r[static_cast<std::size_t>(i)] -= lambda * x[i];
    rr += r[static_cast<std::size_t>(i)] * r[static_cast<std::size_t>(i)];
    bb += rhs[static_cast<std::size_t>(i)] * rhs[static_cast<std::size_t>(i)];
  }
  return std::sqrt(rr / bb);
}

// Ten lambdas over a spread of forty, two right-hand sides each, on a
// matrix large enough that the plan factors only some of them: every
// system is solved, the iterated ones as closely as the factored ones, and
// with the same bits on one thread and on eight.
TEST(ShiftedSolves, SolvesEveryLambdaWithFewerFactorisations) {
  const int m = 1500;
  const std::vector<double> b = DecayingGram(m, 300);
  std::vector<double> lambdas;
  for (int k = 0; k < 10; ++k) lambdas.push_back(0.5 * std::pow(40.0, k / 9.0));
  EXPECT_LT(ShiftedSolves::EstimatedWork(m, lambdas, 2, 0.0), 10.0 * m * m * m / 3.0);
  std::vector<double> rhs(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) rhs[static_cast<std::size_t>(i)] = std::cos(0.01 * i) + 0.1;
  std::vector<std::vector<double>> solutions[2];
  int run = 0;
  for (const int threads : {1, 8}) {
    WorkerPool pool(threads);
    ShiftedSolves solves;
    solves.SetMatrix(b.data(), m);
    std::vector<std::vector<double>> columns(lambdas.size());
    std::vector<ShiftedSolves::System> systems(lambdas.size());
    for (std::size_t k = 0; k < lambdas.size(); ++k) {
      columns[k] = rhs;
      columns[k].insert(columns[k].end(), rhs.rbegin(), rhs.rend());
      systems[k] = ShiftedSolves::System{lambdas[k], columns[k].data(), 2, false};
    }
    ASSERT_TRUE(solves.Solve(systems, pool));
    std::vector<double> reversed(rhs.rbegin(), rhs.rend());
    for (std::size_t k = 0; k < lambdas.size(); ++k) {
      ASSERT_TRUE(systems[k].Solved) << k;
      EXPECT_LE(RelativeResidual(b, m, lambdas[k], columns[k].data(), rhs), 1e-11) << k;
      EXPECT_LE(RelativeResidual(b, m, lambdas[k], columns[k].data() + m, reversed), 1e-11) << k;
    }
    EXPECT_GT(solves.HeldLambda(), 0.0);
    solutions[run++] = columns;
  }
  EXPECT_EQ(solutions[0], solutions[1]);
}

// A lambda near the factor kept from the call before is reached from it
// without a factorisation of its own; a system whose shifted matrix is not
// positive definite stays unsolved.
TEST(ShiftedSolves, ReusesTheHeldFactorAndRefusesAnIndefiniteShift) {
  const int m = 1200;
  const std::vector<double> b = DecayingGram(m, 200);
  WorkerPool pool(4);
  ShiftedSolves solves;
  solves.SetMatrix(b.data(), m);
  std::vector<double> rhs(static_cast<std::size_t>(m), 1.0);
  std::vector<double> x = rhs;
  std::vector<ShiftedSolves::System> first{{2.0, x.data(), 1, false}};
  ASSERT_TRUE(solves.Solve(first, pool));
  EXPECT_EQ(solves.HeldLambda(), 2.0);
  EXPECT_LT(solves.EstimatedWork({2.2}, 1), m * static_cast<double>(m) * m / 3.0);
  x = rhs;
  std::vector<ShiftedSolves::System> near{{2.2, x.data(), 1, false}};
  ASSERT_TRUE(solves.Solve(near, pool));
  EXPECT_TRUE(near[0].Solved);
  EXPECT_EQ(solves.HeldLambda(), 2.0);
  EXPECT_LE(RelativeResidual(b, m, 2.2, x.data(), rhs), 1e-11);

  // B - I: the shift cannot make a rank-200 Gram matrix definite.
  std::vector<double> shifted(b);
  for (int i = 0; i < m; ++i) shifted[static_cast<std::size_t>(i) * m + i] -= 2.0;
  solves.SetMatrix(shifted.data(), m);
  x = rhs;
  std::vector<ShiftedSolves::System> indefinite{{1.0, x.data(), 1, false}};
  ASSERT_TRUE(solves.Solve(indefinite, pool));
  EXPECT_FALSE(indefinite[0].Solved);
}

}  // namespace
}  // namespace halvex
