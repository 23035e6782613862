#include "engine/solvers/dense_cholesky.h"

#include <algorithm>
#include <cstddef>

#include "engine/base/column_major.h"
#include "engine/solvers/dense_blas.h"

namespace halvex {
namespace {

// Columns factored at a time, and the columns of one task of the trailing
// update or of the Gram matrix.
constexpr int kPanel = 256;
constexpr int kTaskColumns = 128;
constexpr int kTaskRows = 512;

std::size_t Tasks(int count, int per) { return static_cast<std::size_t>((count + per - 1) / per); }

}  // namespace

int FactorCholesky(double* a, int n, WorkerPool& pool, const KeepAlive& keepAlive) {
  UseBlasThreads(1);
  for (int j = 0; j < n; j += kPanel) {
    const int jb = std::min(kPanel, n - j);
    const lapack_int info = LAPACKE_dpotrf_work(LAPACK_COL_MAJOR, 'L', jb, a + ColumnMajorAt(j, j, n), n);
    if (info > 0) return j + static_cast<int>(info);
    if (info < 0) return n;  // an argument the library refused: not factorable here
    const int first = j + jb;
    const int below = n - first;
    if (below == 0) break;
    // L21 = A21 L11^-T, in blocks of rows.
    pool.ForChunks(Tasks(below, kTaskRows), 1, [&](std::size_t t0, std::size_t t1) {
      for (std::size_t t = t0; t < t1; ++t) {
        const int r = first + static_cast<int>(t) * kTaskRows;
        const int rows = std::min(kTaskRows, n - r);
        cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasTrans, CblasNonUnit, rows, jb, 1.0, a + ColumnMajorAt(j, j, n), n,
                    a + ColumnMajorAt(r, j, n), n);
      }
    });
    // A22 -= L21 L21^T, lower triangle, in blocks of columns.
    pool.ForChunks(Tasks(below, kTaskColumns), 1, [&](std::size_t t0, std::size_t t1) {
      for (std::size_t t = t0; t < t1; ++t) {
        const int c = first + static_cast<int>(t) * kTaskColumns;
        const int cb = std::min(kTaskColumns, n - c);
        cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, cb, jb, -1.0, a + ColumnMajorAt(c, j, n), n, 1.0, a + ColumnMajorAt(c, c, n), n);
        const int r = c + cb;
        if (r < n) {
          cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, n - r, cb, jb, -1.0, a + ColumnMajorAt(r, j, n), n,
                      a + ColumnMajorAt(c, j, n), n, 1.0, a + ColumnMajorAt(r, c, n), n);
        }
      }
    });
    if (!GoOn(keepAlive)) return kCholeskyAbandoned;
  }
  return 0;
}

void SolveWithCholesky(const double* l, int n, double* b) {
  UseBlasThreads(1);
  cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, n, l, n, b, 1);
  cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, n, l, n, b, 1);
}

bool LowerGram(const double* x, int k, int n, double* c, WorkerPool& pool, const KeepAlive& keepAlive) {
  UseBlasThreads(1);
  const auto threads = static_cast<std::size_t>(pool.ThreadCount());
  // A product of order P by thousands of data takes seconds: the window
  // gets its turn between slices of tasks.
  return InSlices(Tasks(n, kTaskColumns), threads, keepAlive, [&](std::size_t s0, std::size_t s1) {
    pool.ForChunks(s1 - s0, 1, [&](std::size_t t0, std::size_t t1) {
      for (std::size_t t = s0 + t0; t < s0 + t1; ++t) {
        const int c0 = static_cast<int>(t) * kTaskColumns;
        const int cb = std::min(kTaskColumns, n - c0);
        // Rows c0 .. n - 1 of columns c0 .. c0 + cb - 1.
        cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, n - c0, cb, k, 1.0, x + ColumnMajorAt(0, c0, k), k,
                    x + ColumnMajorAt(0, c0, k), k, 0.0, c + ColumnMajorAt(c0, c0, n), n);
      }
    });
  });
}

}  // namespace halvex
