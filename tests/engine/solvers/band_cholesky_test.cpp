#include "engine/solvers/band_cholesky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/solvers/dense_blas.h"

namespace halvex {
namespace {

// A symmetric positive definite band matrix in lower band storage: a
// diagonal that outweighs its row, off-diagonals that vary along the band.
std::vector<double> BandMatrix(int n, int kd) {
  std::vector<double> ab(static_cast<std::size_t>(kd + 1) * n, 0.0);
  for (int j = 0; j < n; ++j) {
    ab[static_cast<std::size_t>(j) * (kd + 1)] = 2.0 * kd + 1.0 + 0.1 * std::sin(j);
    for (int d = 1; d <= kd && j + d < n; ++d) ab[static_cast<std::size_t>(d) + static_cast<std::size_t>(j) * (kd + 1)] = std::cos(0.7 * j + d);
  }
  return ab;
}

std::vector<double> LibraryFactor(std::vector<double> ab, int n, int kd) {
  EXPECT_EQ(LAPACKE_dpbtrf(LAPACK_COL_MAJOR, 'L', n, kd, ab.data(), kd + 1), 0);
  return ab;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double largest = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

TEST(BandCholesky, SlicesGiveTheLibrarysFactor) {
  struct Case {
    int n, kd, slice;
  };
  // Slices longer than the band, shorter than it, equal to it, one slice,
  // a last slice shorter than the rest, and a diagonal matrix.
  const Case cases[] = {{500, 7, 50}, {500, 7, 5}, {500, 7, 7}, {500, 7, 0}, {503, 12, 40}, {40, 0, 3}, {30, 29, 4}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.n) + " " + std::to_string(c.kd) + " " + std::to_string(c.slice);
    std::vector<double> ab = BandMatrix(c.n, c.kd);
    const std::vector<double> expected = LibraryFactor(ab, c.n, c.kd);
    ASSERT_EQ(FactorBandCholesky(ab.data(), c.n, c.kd, {}, c.slice), 0) << what;
    EXPECT_LE(LargestDifference(ab, expected), 1e-12) << what;
  }
}

TEST(BandCholesky, ReportsTheFirstMinorThatIsNotPositiveDefinite) {
  const int n = 300, kd = 6;
  std::vector<double> ab = BandMatrix(n, kd);
  ab[static_cast<std::size_t>(217) * (kd + 1)] = -1.0;  // in the fifth slice of 50
  std::vector<double> library = ab;
  const lapack_int expected = LAPACKE_dpbtrf(LAPACK_COL_MAJOR, 'L', n, kd, library.data(), kd + 1);
  ASSERT_GT(expected, 0);
  EXPECT_EQ(FactorBandCholesky(ab.data(), n, kd, {}, 50), expected);
}

TEST(BandCholesky, AKeepAliveThatSaysStopAbandonsItBetweenSlices) {
  const int n = 300, kd = 6;
  std::vector<double> ab = BandMatrix(n, kd);
  int calls = 0;
  EXPECT_EQ(FactorBandCholesky(ab.data(), n, kd, [&] { return ++calls < 2; }, 50), kBandCholeskyAbandoned);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace halvex
