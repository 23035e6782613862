#include "engine/solvers/band_cholesky.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/solvers/dense_blas.h"

namespace halvex {
namespace {

// Multiply-adds of one slice: about kd^2 / 2 per column, a few hundredths
// of a second on one core.
constexpr double kSliceWork = 2e8;

int SliceColumns(int kd) {
  const double perColumn = 0.5 * static_cast<double>(kd) * kd + 1.0;
  return std::max({kd, 64, static_cast<int>(kSliceWork / perColumn)});
}

// After columns [.., j1) are factored, with w the columns of the last
// slice that reach past it: L21 = A21 L11^-T on the h x w coupling block
// (rows j1 .., columns j1 - w ..), then A22 -= L21 L21^T on the leading
// h x h of the rest. In band storage with leading dimension kd + 1, the
// elements (r, c), r >= c, of a block starting on the diagonal lie at
// stride kd: the library reads them as a plain matrix with leading
// dimension kd.
void TakeOutCoupling(double* ab, int n, int kd, int j1, int w) {
  const int ldab = kd + 1;
  const int h = std::min(kd, n - j1);
  if (h <= 0 || w <= 0) return;
  const auto at = [&](int i, int j) -> double& { return ab[static_cast<std::size_t>(i - j) + static_cast<std::size_t>(j) * ldab]; };
  // The coupling block, zero outside the band.
  std::vector<double> x(static_cast<std::size_t>(h) * w, 0.0);
  for (int c = 0; c < w; ++c) {
    const int j = j1 - w + c;
    for (int r = 0; r < h; ++r) {
      if (j1 + r - j <= kd) x[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * h] = at(j1 + r, j);
    }
  }
  const double* t = ab + static_cast<std::size_t>(j1 - w) * ldab;  // the last w x w of L11
  cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasTrans, CblasNonUnit, h, w, 1.0, t, kd, x.data(), h);
  for (int c = 0; c < w; ++c) {
    const int j = j1 - w + c;
    for (int r = 0; r < h; ++r) {
      if (j1 + r - j <= kd) at(j1 + r, j) = x[static_cast<std::size_t>(r) + static_cast<std::size_t>(c) * h];
    }
  }
  cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, h, w, -1.0, x.data(), h, 1.0, ab + static_cast<std::size_t>(j1) * ldab, kd);
}

}  // namespace

int FactorBandCholesky(double* ab, int n, int kd, const KeepAlive& keepAlive, int columnsPerSlice) {
  UseBlasThreads(1);
  const int ldab = kd + 1;
  if (kd == 0 || n <= 0) {
    const lapack_int info = n <= 0 ? 0 : LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'L', n, kd, ab, ldab);
    return info < 0 ? n : static_cast<int>(info);
  }
  const int slice = columnsPerSlice > 0 ? columnsPerSlice : SliceColumns(kd);
  for (int j0 = 0; j0 < n;) {
    const int j1 = std::min(n, j0 + slice);
    const lapack_int info =
        LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'L', j1 - j0, kd, ab + static_cast<std::size_t>(j0) * ldab, ldab);
    if (info > 0) return j0 + static_cast<int>(info);
    if (info < 0) return n;  // an argument the library refused: not factorable here
    if (j1 == n) break;
    TakeOutCoupling(ab, n, kd, j1, std::min(kd, j1 - j0));
    j0 = j1;
    if (!GoOn(keepAlive)) return kBandCholeskyAbandoned;
  }
  return 0;
}

}  // namespace halvex
