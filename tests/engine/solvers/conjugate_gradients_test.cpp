#include "engine/solvers/conjugate_gradients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/single_rows.h"
#include "engine/solvers/direct_solve.h"

namespace halvex {
namespace {

using testing::MatrixRows;
using testing::VectorOf;

using Matrix = std::vector<std::vector<double>>;

// A symmetric positive definite 3 x 3 system with the exact solution
// (1, -2, 3).
const Matrix kSpd = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
const std::vector<float> kSpdRhs = {2, -2, 4};

std::vector<std::vector<float>> Singles(const Matrix& a) {
  std::vector<std::vector<float>> f(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) f[i].assign(a[i].begin(), a[i].end());
  return f;
}

// The Hilbert matrix 1 / (i + k + 1): positive definite, and of order 8
// conditioned near 1e10, far beyond what single-precision residuals resolve.
Matrix Hilbert(int n) {
  Matrix h(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) h[i][k] = 1.0 / (i + k + 1);
  return h;
}

std::vector<double> ColumnMajor(const Matrix& a) {
  const std::size_t n = a.size();
  std::vector<double> m(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) m[i + k * n] = a[i][k];
  return m;
}

CGOptions Options(double tolerance, int maxIterations, int* pumps = nullptr) {
  CGOptions options;
  options.Tolerance = tolerance;
  options.MaxIterations = maxIterations;
  if (pumps) options.ProcessMessages = [pumps] { ++*pumps; };
  return options;
}

TEST(ConjugateGradients, AnIdentityConvergesInOneStep) {
  WorkerPool pool(1);
  CGWorkspace work;
  int pumps = 0;
  arofdoubleM x;
  const DynArray<TSSEVector> rows = MatrixRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  const CGSummary summary = SolveCG(rows, 2, VectorOf({1, -2, 3}), Options(1e-13, 10, &pumps), work, pool, x);
  EXPECT_EQ(summary.End, CGEnd::Converged);
  EXPECT_EQ(summary.Iterations, 1);
  EXPECT_EQ(x, (arofdoubleM{1, -2, 3}));
  EXPECT_EQ(pumps, 1);  // once, at the end
}

TEST(ConjugateGradients, ASmallSpdSystemReachesItsExactSolution) {
  WorkerPool pool(2);
  CGWorkspace work;
  arofdoubleM x;
  const DynArray<TSSEVector> rows = MatrixRows(Singles(kSpd));
  // A second solve reuses the workspace and gives the same bits.
  for (int round = 0; round < 2; ++round) {
    const arofdoubleM before = x;
    const CGSummary summary = SolveCG(rows, 2, VectorOf(kSpdRhs), Options(1e-10, 10), work, pool, x);
    EXPECT_EQ(summary.End, CGEnd::Converged);
    EXPECT_LE(summary.Iterations, 4);  // three in exact arithmetic
    EXPECT_NEAR(x[0], 1.0, 1e-5);
    EXPECT_NEAR(x[1], -2.0, 1e-5);
    EXPECT_NEAR(x[2], 3.0, 1e-5);
    if (round == 1) {
      EXPECT_EQ(x, before);
    }
  }
}

// Each system of a batch is the system A + lambda I: it comes out as a
// solve of that matrix of its own, and bit for bit as in a batch of one.
TEST(ConjugateGradients, TheBatchEqualsTheSingleSolves) {
  WorkerPool pool(2);
  const arofdoubleM lambdas = {0.0, 0.5, 4.0};
  const DynArray<TSSEVector> rows = MatrixRows(Singles(kSpd));
  DynArray<TSSEVector> b;
  for (const std::vector<float>& v : {kSpdRhs, std::vector<float>{1, 0, -1}, std::vector<float>{0.5f, 2, 0}}) {
    b.push_back(VectorOf(v));
  }
  CGBatchWorkspace batchWork;
  ararofdoubleM batch;
  const std::vector<CGSummary> summaries =
      SolveCGBatch(rows, RegularisationRows{}, lambdas, b, Options(1e-10, 10), batchWork, pool, batch);
  ASSERT_EQ(summaries.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(summaries[k].End, CGEnd::Converged) << k;
    Matrix shifted = kSpd;
    for (int i = 0; i < 3; ++i) shifted[i][i] += lambdas[k];
    CGWorkspace work;
    arofdoubleM alone;
    SolveCG(MatrixRows(Singles(shifted)), 2, b[k], Options(1e-10, 10), work, pool, alone);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(batch[k][i], alone[i], 1e-5 * (1.0 + std::fabs(alone[i]))) << k << " " << i;

    ararofdoubleM one;
    SolveCGBatch(rows, RegularisationRows{}, arofdoubleM{lambdas[k]}, DynArray<TSSEVector>{b[k]}, Options(1e-10, 10),
                 batchWork, pool, one);
    EXPECT_EQ(one[0], batch[k]) << k;
  }
}

// Conjugate gradients on an ill-conditioned system need far more iterations
// than its order allows them (single-precision residuals drift from the
// true ones); given half the order they end without a solution, which the
// direct solve in double precision then gives.
TEST(ConjugateGradients, TheDirectSolveFinishesWhatTheConjugateGradientsCannot) {
  const int n = 8;
  const Matrix h = Hilbert(n);
  arofdoubleM b(static_cast<std::size_t>(n));
  std::vector<float> bf(n);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int k = 0; k < n; ++k) sum += h[i][k];  // the solution is all ones
    b[i] = sum;
    bf[static_cast<std::size_t>(i)] = static_cast<float>(sum);
  }
  WorkerPool pool(1);
  CGBatchWorkspace cgWork;
  ararofdoubleM iterate;
  const CGOptions options = Options(1e-13, n / 2);
  const CGSummary cg = SolveCGBatch(MatrixRows(Singles(h)), RegularisationRows{}, arofdoubleM{0.0},
                                    DynArray<TSSEVector>{VectorOf(bf)}, options, cgWork, pool, iterate)[0];
  EXPECT_EQ(cg.End, CGEnd::IterationLimit);
  EXPECT_TRUE(NeedsDirectSolve(cg));

  const std::vector<double> normal = ColumnMajor(h);
  std::vector<double> factor(normal.size());
  arofdoubleM x;
  ASSERT_TRUE(SolveDirectly(DirectSolveMatrices{normal.data(), factor.data(), n}, RegularisationRows{}, 0.0, b,
                            DirectSolveOptions{}, pool, x));
  for (int i = 0; i < n; ++i) {
    double residual = -b[i];
    for (int k = 0; k < n; ++k) residual += h[i][k] * x[k];
    EXPECT_LT(std::fabs(residual), 1e-12) << i;
  }
}

TEST(ConjugateGradients, TheDirectSolveRefusesAMatrixNotPositiveDefinite) {
  const Matrix indefinite = {{1, 2}, {2, 1}};
  const std::vector<double> normal = ColumnMajor(indefinite);
  std::vector<double> factor(normal.size());
  WorkerPool pool(1);
  arofdoubleM x = {7, 7};
  EXPECT_FALSE(SolveDirectly(DirectSolveMatrices{normal.data(), factor.data(), 2}, RegularisationRows{}, 0.0,
                             arofdoubleM{1, 1}, DirectSolveOptions{}, pool, x));
  EXPECT_EQ(x, (arofdoubleM{7, 7}));
  // Lambda times the identity makes it definite.
  EXPECT_TRUE(SolveDirectly(DirectSolveMatrices{normal.data(), factor.data(), 2}, RegularisationRows{}, 2.0,
                            arofdoubleM{5, 5}, DirectSolveOptions{}, pool, x));
  EXPECT_NEAR(x[0], 1.0, 1e-14);
  EXPECT_NEAR(x[1], 1.0, 1e-14);
}

}  // namespace
}  // namespace halvex
