#include "engine/normal_matrix.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/dense_blas.h"
#include "engine/errors.h"

namespace halvex {
namespace {

// Columns of the matrix per product: a block is some tenths of a second of
// work at the largest meshes, so the window is kept alive between blocks.
constexpr std::size_t kColumnBlock = 512;
// Rows of one product call: a multiple of the library's register blocks,
// enough work per call to hide its start.
constexpr std::size_t kRowsPerProduct = 256;
// Square tiles for copying the upper triangle down.
constexpr std::size_t kTile = 64;

// [i * N + j] = Single(J[i][j] w[j]).
std::vector<float> WeightedSingles(const ararofdoubleM& jacobian, const arofdoubleM& weights, std::size_t P,
                                   std::size_t N, WorkerPool& pool) {
  std::vector<float> jw(P * N);
  for (std::size_t i = 0; i < P; ++i) {
    const arofdoubleM& row = jacobian[static_cast<std::ptrdiff_t>(i)];
    if (row.size() != N) throw IndexError(static_cast<long long>(N) - 1, static_cast<long long>(row.size()));
  }
  pool.ForChunks(P, 64, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const double* row = jacobian[static_cast<std::ptrdiff_t>(i)].data();
      float* out = jw.data() + i * N;
      for (std::size_t j = 0; j < N; ++j) out[j] = static_cast<float>(row[j] * weights.data()[j]);
    }
  });
  return jw;
}

void CopyUpperToLower(float* const* rows, std::size_t k0, std::size_t k1) {
  for (std::size_t i0 = 0; i0 < k1; i0 += kTile) {
    const std::size_t i1 = std::min(k1, i0 + kTile);
    for (std::size_t i = i0; i < i1; ++i) {
      const float* upper = rows[i];
      for (std::size_t k = std::max(k0, i + 1); k < k1; ++k) rows[k][i] = upper[k];
    }
  }
}

}  // namespace

bool AccumulateNormalMatrix(const ararofdoubleM& jacobian, const arofdoubleM& weights,
                            DynArray<TSSEVector>& rows, WorkerPool& pool, const KeepAlive& keepAlive) {
  const std::size_t P = jacobian.size();
  const std::size_t N = P == 0 ? 0 : jacobian[0].size();
  if (rows.size() < P) throw IndexError(static_cast<long long>(P) - 1, static_cast<long long>(rows.size()));
  if (weights.size() < N) throw IndexError(static_cast<long long>(N) - 1, static_cast<long long>(weights.size()));
  std::vector<float*> rowData(P);
  for (std::size_t i = 0; i < P; ++i) {
    TSSEVector& row = rows[static_cast<std::ptrdiff_t>(i)];
    if (static_cast<std::size_t>(row.Count()) < P) throw IndexError(static_cast<long long>(P) - 1, row.Count());
    rowData[i] = row.Data();
  }
  // Every element below P is written below; the spare slots of the packed
  // layout must be zero.
  pool.ForChunks(P, kTile, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      TSSEVector& row = rows[static_cast<std::ptrdiff_t>(i)];
      std::fill(row.Data() + P, row.Data() + row.Capacity(), 0.0f);
      if (N == 0) std::fill(row.Data(), row.Data() + P, 0.0f);
    }
  });
  if (P == 0) return true;
  if (N == 0) return true;  // no data: the matrix is zero
  const std::vector<float> jw = WeightedSingles(jacobian, weights, P, N, pool);
  // The library runs on one thread per call and the engine's threads share
  // the rows out: each element is then summed by the same kernel in the same
  // order whatever the thread count, so any count gives the same bits.
  UseBlasThreads(1);
  std::vector<float> block(P * std::min(P, kColumnBlock));
  for (std::size_t k0 = 0; k0 < P; k0 += kColumnBlock) {
    const std::size_t k1 = std::min(P, k0 + kColumnBlock);
    const std::size_t width = k1 - k0;
    // Rows 0 .. k1 - 1 of columns k0 .. k1 - 1: the upper triangle's part
    // of this block of columns (and the lower half of its diagonal square).
    pool.ForChunks(k1, kRowsPerProduct, [&](std::size_t i0, std::size_t i1) {
      cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(i1 - i0), static_cast<int>(width),
                  static_cast<int>(N), 1.0f, jw.data() + i0 * N, static_cast<int>(N), jw.data() + k0 * N,
                  static_cast<int>(N), 0.0f, block.data() + i0 * width, static_cast<int>(width));
    });
    pool.ForChunks(k1, kTile, [&](std::size_t i0, std::size_t i1) {
      for (std::size_t i = i0; i < i1; ++i) {
        const std::size_t start = std::max(k0, i);
        if (start >= k1) continue;
        std::memcpy(rowData[i] + start, block.data() + i * width + (start - k0), (k1 - start) * sizeof(float));
      }
    });
    if (k1 < P && !GoOn(keepAlive)) return false;
  }
  pool.ForChunks(P, kTile, [&](std::size_t k0, std::size_t k1) { CopyUpperToLower(rowData.data(), k0, k1); });
  return true;
}

}  // namespace halvex
