/*
 * Tests DataSpaceSolver against a dense double Cholesky of (J W² Jᵀ + λS) x = b, where J holds P
 * parameters by N data. Helpers build a grid Laplacian in compressed rows (Diagonal plus RowStart,
 * Column and Entry), smooth sensitivities, right-hand sides, and a reference solve and residual.
 * The tests call Prepare before Solve or SolveAll, and check the solutions over many lambdas, the
 * refusal of unsuited problems and missed tolerances, PreparedFor matching weights and S exactly,
 * the bandwidth and group count found, and identical bits on one thread and on eight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/solvers/data_space_solver.h"
#include "engine/solvers/dense_blas.h"

namespace halvex {
namespace {

// The links of a grid of parameters numbered along its rows (the wide
// band), weight 1 to each neighbour; cut splits the grid into two groups
// at that column, isolated leaves the last parameter without links, and
// diagonal adds to every diagonal (the own weights of the focused style).
RegularisationRows GridLaplacian(int columns, int rows, int cut = -1, bool isolated = false, double diagonal = 0.0) {
  // Parameter p = r * columns + c, so its right neighbour is p + 1 and the one below is p +
  // columns; in a 20 x 4 grid, p = 25 is row 1, column 5, and links to 26 and 45.
  const int P = columns * rows;
  std::vector<std::vector<int>> links(static_cast<std::size_t>(P));
  // Each link goes into both rows, which keeps S symmetric; isolated drops every link touching
  // parameter P - 1, leaving that row with only the diagonal argument.
  auto link = [&](int a, int b) {
    if (isolated && (a == P - 1 || b == P - 1)) return;
    links[static_cast<std::size_t>(a)].push_back(b);
    links[static_cast<std::size_t>(b)].push_back(a);
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int p = r * columns + c;
      // A cut skips the link between columns cut - 1 and cut in every row, so with 20 columns and
      // cut 9 the grid splits into columns 0 to 8 and 9 to 19.
      if (c + 1 < columns && c + 1 != cut) link(p, p + 1);
      if (r + 1 < rows) link(p, p + columns);
    }
  }
  RegularisationRows S;
  // Identity false makes readers use the compressed rows rather than λ times the identity.
  S.Identity = false;
  S.Diagonal = arofdoubleM(static_cast<std::size_t>(P));
  // RowStart holds P + 1 offsets, and row p's entries lie in Column and Entry from RowStart[p] up
  // to, but not including, RowStart[p + 1].
  S.RowStart = arofintM(static_cast<std::size_t>(P) + 1);
  S.RowStart[0] = 0;
  for (int p = 0; p < P; ++p) {
    for (const int q : links[static_cast<std::size_t>(p)]) {
      S.Column.push_back(q);
      S.Entry.push_back(-1.0);
    }
    // The diagonal is the link count plus the own weight, so each row sums to that own weight: 0
    // for a plain Laplacian and 0.05 in the own-weights case.
    S.Diagonal[p] = diagonal + static_cast<double>(links[static_cast<std::size_t>(p)].size());
    S.RowStart[p + 1] = S.RowStart[p] + static_cast<int>(links[static_cast<std::size_t>(p)].size());
  }
  return S;
}

// A parameter row whose links all weigh nothing.
RegularisationRows Unlinked(int P) {
  // P columns by one row gives a chain, and zeroing every entry and diagonal keeps its pattern but
  // gives each parameter no weight, which Prepare is expected to decline.
  RegularisationRows S = GridLaplacian(P, 1);
  for (double& e : S.Entry) e = 0.0;
  for (double& d : S.Diagonal) d = 0.0;
  return S;
}

// Smooth sensitivities of P parameters to N data, no two alike.
ararofdoubleM Sensitivities(int P, int N) {
  ararofdoubleM j(static_cast<std::size_t>(P), arofdoubleM(static_cast<std::size_t>(N)));
  for (int p = 0; p < P; ++p) {
    // p % 17 repeats the peak position every 17 parameters, and the 0.01 * p term keeps the
    // repeats from being equal.
    for (int d = 0; d < N; ++d) j[p][d] = 1.0 / (1.0 + 0.3 * (p % 17 - d) * (p % 17 - d) + 0.01 * p);
  }
  return j;
}

// (G W^2 G^T + lambda S) x = b by a dense double Cholesky.
std::vector<double> DenseSolve(const ararofdoubleM& j, const arofdoubleM& w, const RegularisationRows& S, double lambda,
                               const arofdoubleM& b) {
  const int P = j.Length();
  const int N = j[0].Length();
  std::vector<double> m(static_cast<std::size_t>(P) * P, 0.0);
  // Column-major indexing with leading dimension P, matching the LAPACK_COL_MAJOR call below.
  auto at = [&](int r, int c) -> double& { return m[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * P]; };
  for (int r = 0; r < P; ++r) {
    for (int c = 0; c < P; ++c) {
      for (int d = 0; d < N; ++d) at(r, c) += j[r][d] * w[d] * w[d] * j[c][d];
    }
    // An identity S adds λ to the diagonal only; otherwise λ times the diagonal and each
    // compressed entry of the row is added.
    if (S.Identity) {
      at(r, r) += lambda;
      continue;
    }
    at(r, r) += lambda * S.Diagonal[r];
    for (int e = S.RowStart[r]; e < S.RowStart[r + 1]; ++e) at(r, S.Column[e]) += lambda * S.Entry[e];
  }
  std::vector<double> x(b.begin(), b.end());
  // dposv factors and solves in place, so x starts as b and ends as the solution; a nonzero
  // return, such as a matrix that is not positive definite, fails the test.
  EXPECT_EQ(LAPACKE_dposv(LAPACK_COL_MAJOR, 'L', P, 1, m.data(), P, x.data(), P), 0);
  return x;
}

arofdoubleM RightHandSide(int P) {
  arofdoubleM b(static_cast<std::size_t>(P));
  for (int p = 0; p < P; ++p) b[p] = std::sin(0.7 * p) + 0.2;
  return b;
}

TEST(DataSpaceSolver, SolvesEveryLambdaAsTheDenseSystemDoes) {
  struct Case {
    std::string what;
    RegularisationRows S;
  };
  const Case cases[] = {
      {"identity", RegularisationRows{}},
      {"one group of links", GridLaplacian(20, 4)},
      {"two groups and a parameter without links", GridLaplacian(20, 4, 9, true)},
      {"links with own weights", GridLaplacian(20, 4, -1, false, 0.05)},
  };
  // P = 80 matches the 20 x 4 grids of the cases.
  const int P = 80, N = 12;
  const ararofdoubleM j = Sensitivities(P, N);
  arofdoubleM w(static_cast<std::size_t>(N), 1.0);
  // A weight of 0 removes datum 3 from J W² Jᵀ, and a weight of 2 counts datum 5 four times.
  w[3] = 0.0;  // a station without an observed value
  w[5] = 2.0;
  const arofdoubleM b = RightHandSide(P);
  WorkerPool pool(4);
  for (const Case& c : cases) {
    DataSpaceSolver solver;
    ASSERT_TRUE(solver.Prepare(j, w, c.S, pool)) << c.what;
    // One Prepare serves every λ from 1e-5 to 1e3; the same factors are reused for each solve.
    for (const double lambda : {1e-5, 1e-3, 0.1, 10.0, 1e3}) {
      const std::vector<double> expected = DenseSolve(j, w, c.S, lambda, b);
      arofdoubleM x;
      ASSERT_TRUE(solver.Solve(lambda, b, 1e-13, x)) << c.what << " " << lambda;
      double norm = 0.0, error = 0.0;
      for (int p = 0; p < P; ++p) {
        norm += expected[static_cast<std::size_t>(p)] * expected[static_cast<std::size_t>(p)];
        error += (x[p] - expected[static_cast<std::size_t>(p)]) * (x[p] - expected[static_cast<std::size_t>(p)]);
      }
      // Relative error in the 2-norm: the square root of the summed squared differences over the
      // summed squared reference values.
      EXPECT_LE(std::sqrt(error / norm), 1e-8) << c.what << " " << lambda;
    }
  }
}

TEST(DataSpaceSolver, NarrowsTheBandOfAGridNumberedAlongItsLongSide) {
  WorkerPool pool(1);
  DataSpaceSolver solver;
  const ararofdoubleM j = Sensitivities(400, 10);
  // Numbered along its 100-long rows the grid couples p to p + 100, and the solver is expected to
  // bring the band down to at most 8.
  ASSERT_TRUE(solver.Prepare(j, arofdoubleM(10, 1.0), GridLaplacian(100, 4), pool));
  EXPECT_LE(solver.Bandwidth(), 8);  // 100 along the rows
  // Without a cut, every parameter is reachable through links, which makes one group.
  EXPECT_EQ(solver.Groups(), 1);
}

TEST(DataSpaceSolver, DeclinesProblemsItDoesNotSuit) {
  WorkerPool pool(1);
  struct Case {
    std::string what;
    int P, N;
    RegularisationRows S;
  };
  const Case cases[] = {
      {"twice as many data as parameters", 80, 160, RegularisationRows{}},
      {"no data", 80, 0, RegularisationRows{}},
      {"a group for every parameter", 80, 4, Unlinked(80)},
  };
  for (const Case& c : cases) {
    DataSpaceSolver solver;
    EXPECT_FALSE(solver.Prepare(Sensitivities(c.P, c.N), arofdoubleM(static_cast<std::size_t>(c.N), 1.0), c.S, pool))
        << c.what;
    arofdoubleM x;
    // After a declined Prepare, Solve also returns false.
    EXPECT_FALSE(solver.Solve(1.0, RightHandSide(c.P), 1e-13, x)) << c.what;
  }
}

TEST(DataSpaceSolver, RefusesASolutionThatMissesItsTolerance) {
  WorkerPool pool(1);
  DataSpaceSolver solver;
  const ararofdoubleM j = Sensitivities(80, 12);
  ASSERT_TRUE(solver.Prepare(j, arofdoubleM(12, 1.0), GridLaplacian(20, 4), pool));
  // A length-1 x lets the test see that a refused solve leaves it untouched.
  arofdoubleM x{1.0};
  // A negative tolerance cannot be met, so Solve refuses; λ = 0 is refused as well.
  EXPECT_FALSE(solver.Solve(1e-3, RightHandSide(80), -1.0, x));
  EXPECT_EQ(x.Length(), 1);  // left as it was
  EXPECT_FALSE(solver.Solve(0.0, RightHandSide(80), 1e-13, x));
}

// A run keeps its matrices while weights and regularisation stay; a
// changed focusing weight or data weight needs them built again.
TEST(DataSpaceSolver, KnowsWhatItWasPreparedFor) {
  WorkerPool pool(2);
  const ararofdoubleM j = Sensitivities(80, 12);
  const arofdoubleM weights(12, 1.0);
  const RegularisationRows S = GridLaplacian(20, 4);
  DataSpaceSolver solver;
  // A fresh solver matches nothing; after Prepare, only the same weights and S match.
  EXPECT_FALSE(solver.PreparedFor(weights, S));
  ASSERT_TRUE(solver.Prepare(j, weights, S, pool));
  EXPECT_TRUE(solver.PreparedFor(weights, S));
  RegularisationRows focused = S;
  // A change of 1e-9 already counts, so the comparison is exact, not within a tolerance.
  focused.Diagonal[5] += 1e-9;
  EXPECT_FALSE(solver.PreparedFor(weights, focused));
  RegularisationRows relinked = S;
  relinked.Entry[3] = -0.5;
  EXPECT_FALSE(solver.PreparedFor(weights, relinked));
  arofdoubleM other = weights;
  other[11] = 2.0;
  EXPECT_FALSE(solver.PreparedFor(other, S));
  // An identity S differs from the grid rows it was prepared with.
  EXPECT_FALSE(solver.PreparedFor(weights, RegularisationRows{}));
}

TEST(DataSpaceSolver, OneThreadAndManyGiveTheSameBits) {
  const ararofdoubleM j = Sensitivities(400, 20);
  // Cut 17 splits the 40 x 10 grid into two groups, so that path is also run on both thread
  // counts.
  const RegularisationRows S = GridLaplacian(40, 10, 17);
  arofdoubleM x[2];
  int k = 0;
  for (const int threads : {1, 8}) {
    WorkerPool pool(threads);
    DataSpaceSolver solver;
    ASSERT_TRUE(solver.Prepare(j, arofdoubleM(20, 1.0), S, pool));
    ASSERT_TRUE(solver.Solve(0.01, RightHandSide(400), 1e-13, x[k++]));
  }
  // Bitwise equality, not closeness: the thread count must not change the order of sums.
  EXPECT_EQ(x[0], x[1]);
}

// Relative residual |b - (G W^2 G^T + lambda S) x| / |b|.
double RelativeResidual(const ararofdoubleM& j, const arofdoubleM& w, const RegularisationRows& S, double lambda,
                        const arofdoubleM& b, const arofdoubleM& x) {
  const int P = j.Length();
  const int N = j[0].Length();
  // gx = W² Jᵀ x is built once over the data, so each row then needs one pass over N instead of
  // forming the P x P matrix.
  std::vector<double> gx(static_cast<std::size_t>(N), 0.0);
  for (int p = 0; p < P; ++p) {
    for (int d = 0; d < N; ++d) gx[static_cast<std::size_t>(d)] += j[p][d] * w[d] * w[d] * x[p];
  }
  double rr = 0.0, bb = 0.0;
  for (int p = 0; p < P; ++p) {
    // This reads S.Diagonal and the compressed rows directly, so it only serves non-identity S, as
    // every caller here passes.
    double r = b[p] - lambda * S.Diagonal[p] * x[p];
    for (int e = S.RowStart[p]; e < S.RowStart[p + 1]; ++e) r -= lambda * S.Entry[e] * x[S.Column[e]];
    for (int d = 0; d < N; ++d) r -= j[p][d] * gx[static_cast<std::size_t>(d)];
    rr += r * r;
    bb += b[p] * b[p];
  }
  return std::sqrt(rr / bb);
}

// More data than one piece of the data-space matrix holds in either
// direction, several lambdas solved together: every solution fits its
// own system, and the bits do not depend on the thread count.
TEST(DataSpaceSolver, ManyDataAndLambdasTogetherSolveTheirOwnSystems) {
  // 1600 parameters come from the 40 x 40 grid, and 1400 data exceed what one piece of the
  // data-space matrix holds.
  const int P = 1600, N = 1400;
  const ararofdoubleM j = Sensitivities(P, N);
  const RegularisationRows S = GridLaplacian(40, 40, -1, false, 0.05);
  const arofdoubleM w(static_cast<std::size_t>(N), 1.0);
  const arofdoubleM lambdas{1e-3, 0.1, 10.0};
  ararofdoubleM rhs;
  for (int k = 0; k < lambdas.Length(); ++k) {
    arofdoubleM b = RightHandSide(P);
    // The k-th right-hand side adds 0.1k cos(0.3p), so k = 0 is the plain RightHandSide and each λ
    // gets a different b.
    for (int p = 0; p < P; ++p) b[p] += 0.1 * k * std::cos(0.3 * p);
    rhs.push_back(b);
  }
  ararofdoubleM x[2];
  int run = 0;
  for (const int threads : {1, 8}) {
    WorkerPool pool(threads);
    DataSpaceSolver solver;
    ASSERT_TRUE(solver.Prepare(j, w, S, pool));
    std::vector<char> solved;
    // SolveAll fills one solution row and one solved flag per λ, and each solution is then checked
    // against its own system's residual.
    ASSERT_TRUE(solver.SolveAll(lambdas, rhs, 1e-20, x[run], solved));
    for (int k = 0; k < lambdas.Length(); ++k) {
      ASSERT_TRUE(solved[static_cast<std::size_t>(k)]) << lambdas[k];
      EXPECT_LE(RelativeResidual(j, w, S, lambdas[k], rhs[k], x[run][k]), 1e-9) << lambdas[k];
    }
    ++run;
  }
  EXPECT_EQ(x[0], x[1]);
}

}  // namespace
}  // namespace halvex
