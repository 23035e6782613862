#include "engine/dense_cholesky.h"

#include <algorithm>
#include <cstddef>

#include "engine/dense_blas.h"

namespace halvex {
namespace {

// Columns factored at a time, and columns of the trailing update between
// two keep-alive calls (some tenths of a second at the largest meshes).
constexpr int kPanel = 256;
constexpr int kUpdateSlice = 1024;

std::size_t At(int row, int column, int n) {
  return static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * static_cast<std::size_t>(n);
}

}  // namespace

int FactorCholesky(double* a, int n, int threads, const KeepAlive& keepAlive) {
  UseBlasThreads(threads);
  for (int j = 0; j < n; j += kPanel) {
    const int jb = std::min(kPanel, n - j);
    const lapack_int info = LAPACKE_dpotrf_work(LAPACK_COL_MAJOR, 'L', jb, a + At(j, j, n), n);
    if (info > 0) return j + static_cast<int>(info);
    if (info < 0) return n > 0 ? n : 1;  // an argument the library refused: treat as not factorable
    const int below = n - j - jb;
    if (below == 0) break;
    cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasTrans, CblasNonUnit, below, jb, 1.0, a + At(j, j, n), n,
                a + At(j + jb, j, n), n);
    // Right-looking update of the trailing matrix: A22 -= L21 L21^T.
    for (int c = j + jb; c < n; c += kUpdateSlice) {
      const int cb = std::min(kUpdateSlice, n - c);
      cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, cb, jb, -1.0, a + At(c, j, n), n, 1.0, a + At(c, c, n), n);
      const int r = c + cb;
      if (r < n) {
        cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, n - r, cb, jb, -1.0, a + At(r, j, n), n,
                    a + At(c, j, n), n, 1.0, a + At(r, c, n), n);
      }
      if (!GoOn(keepAlive)) return kCholeskyAbandoned;
    }
  }
  return 0;
}

void SolveWithCholesky(const double* l, int n, double* b) {
  cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, n, l, n, b, 1);
  cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, n, l, n, b, 1);
}

}  // namespace halvex
