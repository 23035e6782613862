/*
 * Checks the SVD routines. SVDecompose replaces its matrix argument with U and returns the
 * singular values w and V, and SVBackSubstitute solves with that triple. SolveLeastSquaresSVD
 * solves from the matrix directly, leaves it unchanged and gives zero for components with
 * negligible singular values.
 */
#include "engine/numerics/svd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace halvex {
namespace {

// A reproducible matrix with entries in [-1, 1).
ararofdoubleM PseudoRandomMatrix(int rows, int columns, std::uint32_t seed) {
  // Each value takes one linear congruential step; its top 24 bits divided by 2^23 lie in [0, 2),
  // and subtracting 1 gives [-1, 1).
  ararofdoubleM a(static_cast<std::size_t>(rows), arofdoubleM(static_cast<std::size_t>(columns)));
  for (auto& row : a) {
    for (double& value : row) {
      seed = seed * 1664525u + 1013904223u;
      value = static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
    }
  }
  return a;
}

// Checks A = U diag(W) V^T, orthonormal columns of U (up to Rank of them)
// and of V, and W >= 0.
void ExpectValidDecomposition(const ararofdoubleM& a) {
  const int m = a.Length();
  const int n = a[0].Length();
  ararofdoubleM u = a;
  arofdoubleM w;
  ararofdoubleM v;
  // u enters as A and leaves as U; w has one value per column, and v is n by n.
  SVDecompose(u, w, v);
  ASSERT_EQ(w.Length(), n);
  ASSERT_EQ(v.Length(), n);
  for (double value : w) EXPECT_GE(value, 0.0);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      // V keeps column k in v[.][k], so A[i][j] is the sum over k of U[i][k]·w[k]·V[j][k].
      for (int k = 0; k < n; ++k) sum += u[i][k] * w[k] * v[j][k];
      EXPECT_NEAR(sum, a[i][j], 1e-12) << i << "," << j;
    }
  }
  for (int p = 0; p < n; ++p) {
    for (int q = 0; q < n; ++q) {
      double vv = 0;
      for (int k = 0; k < n; ++k) vv += v[k][p] * v[k][q];
      EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-12);
      // The check on U's columns is limited to tall or square matrices and to nonzero singular
      // values.
      if (m < n || w[p] == 0 || w[q] == 0) continue;
      double uu = 0;
      for (int k = 0; k < m; ++k) uu += u[k][p] * u[k][q];
      EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-12);
    }
  }
}

TEST(SVDecompose, ReconstructsTheMatrix) {
  ExpectValidDecomposition(PseudoRandomMatrix(6, 4, 1));
  ExpectValidDecomposition(PseudoRandomMatrix(25, 25, 2));
  // Rank-one and all-zero matrices exercise zero singular values.
  ExpectValidDecomposition(ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{2, 4}, arofdoubleM{3, 6}});
  ExpectValidDecomposition(ararofdoubleM{arofdoubleM{0, 0}, arofdoubleM{0, 0}});
  ExpectValidDecomposition(PseudoRandomMatrix(2, 3, 3));  // fewer rows than columns
  ExpectValidDecomposition(PseudoRandomMatrix(110, 105, 4));
}

TEST(SVDecompose, SingularValuesOfAKnownMatrix) {
  // Rows of a diagonal matrix in shuffled order: singular values 3, 2, 1.
  ararofdoubleM u{arofdoubleM{0, 2, 0}, arofdoubleM{0, 0, -1}, arofdoubleM{3, 0, 0}};
  arofdoubleM w;
  ararofdoubleM v;
  SVDecompose(u, w, v);
  std::vector<double> values(w.begin(), w.end());
  // The values may come in any order, so they are sorted before comparing.
  std::sort(values.begin(), values.end());
  EXPECT_NEAR(values[0], 1, 1e-14);
  EXPECT_NEAR(values[1], 2, 1e-14);
  EXPECT_NEAR(values[2], 3, 1e-14);
}

TEST(SVBackSubstitute, SolvesAnOverdeterminedLineFit) {
  // y = a + b x through (0, 1), (1, 3), (2, 7), (3, 9): least squares a = 0.8, b = 2.8.
  ararofdoubleM u{arofdoubleM{1, 0}, arofdoubleM{1, 1}, arofdoubleM{1, 2}, arofdoubleM{1, 3}};
  arofdoubleM w;
  ararofdoubleM v;
  SVDecompose(u, w, v);
  // For the line fit, mean x is 1.5 and mean y is 5, so b = 14 / 5 = 2.8 and a = 5 - 2.8·1.5 =
  // 0.8.
  const arofdoubleM x = SVBackSubstitute(u, w, v, arofdoubleM{1, 3, 7, 9});
  ASSERT_EQ(x.Length(), 2);
  EXPECT_NEAR(x[0], 0.8, 1e-13);
  EXPECT_NEAR(x[1], 2.8, 1e-13);
}

TEST(SolveLeastSquaresSVD, RankDeficientSystemsGiveTheMinimumNormSolution) {
  // Columns 0 and 1 are equal: x0 + x1 fits the mean of 1 and 3, split evenly.
  const ararofdoubleM a{arofdoubleM{1, 1, 0}, arofdoubleM{1, 1, 0}, arofdoubleM{0, 0, 2}};
  const arofdoubleM x = SolveLeastSquaresSVD(a, arofdoubleM{1, 3, 4});
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 1, 1e-12);
  EXPECT_NEAR(x[2], 2, 1e-12);
  EXPECT_EQ(a[0][0], 1);  // the matrix is left as it was

  const arofdoubleM tiny = SolveLeastSquaresSVD(
      ararofdoubleM{arofdoubleM{2, 0}, arofdoubleM{0, 1e-10}}, arofdoubleM{2, 1});
  // The 1e-10 singular value is dropped, so the second component is exactly 0 rather than 1e10.
  EXPECT_NEAR(tiny[0], 1, 1e-15);
  EXPECT_EQ(tiny[1], 0);

  const arofdoubleM zero = SolveLeastSquaresSVD(
      ararofdoubleM{arofdoubleM{0, 0}, arofdoubleM{0, 0}}, arofdoubleM{5, 6});
  EXPECT_EQ(zero, (arofdoubleM{0, 0}));
}

TEST(SolveLeastSquaresSVD, SolvesAWellConditionedSystemFromItsLeadingBlock) {
  const ararofdoubleM a{arofdoubleM{4, 1, 99}, arofdoubleM{1, 3, 99}};
  // x0 and x1 solve the leading two columns: 4·1 + 1·2 = 6 and 1·1 + 3·2 = 7.
  const arofdoubleM x = SolveLeastSquaresSVD(a, arofdoubleM{6, 7});  // x = (1, 2)
  EXPECT_NEAR(x[0], 1, 1e-14);
  EXPECT_NEAR(x[1], 2, 1e-14);
  const ararofdoubleM big = PseudoRandomMatrix(20, 20, 9);
  arofdoubleM b(20);
  for (int i = 0; i < 20; ++i) {
    // b = A x for x_j = j - 7.5, so the solver must return that x.
    for (int j = 0; j < 20; ++j) b[i] += big[i][j] * (j - 7.5);
  }
  const arofdoubleM solution = SolveLeastSquaresSVD(big, b);
  for (int j = 0; j < 20; ++j) EXPECT_NEAR(solution[j], j - 7.5, 1e-9);
}

TEST(SvdHelpers, SignTransferAndMaxDouble) {
  // The result has the magnitude of the first argument and the sign of the second, positive for 0.
  EXPECT_EQ(SignTransfer(-3, 0), 3);
  EXPECT_EQ(SignTransfer(3, -0.1), -3);
  EXPECT_EQ(SignTransfer(-3, -0.0), 3);  // -0 is not below 0
  EXPECT_EQ(MaxDouble(2, 2), 2);
  EXPECT_EQ(MaxDouble(-1, 4), 4);
}

}  // namespace
}  // namespace halvex
