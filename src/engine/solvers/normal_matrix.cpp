#include "engine/solvers/normal_matrix.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/solvers/dense_blas.h"
#include "engine/base/errors.h"

namespace halvex {
namespace {

// The upper triangle is computed in square tiles, one product call each: a
// multiple of the library's register blocks, enough work per call to hide
// its start, and enough tiles that every thread has work even for a small
// matrix. The tiles are fixed, so any thread count gives the same bits.
constexpr std::size_t kProductTile = 256;
// Square tiles for copying the upper triangle down.
constexpr std::size_t kTile = 64;

// [i * N + j] = Single(J[i][j] w[j]).
// Left uninitialised until the threads write it: a cleared vector of
// hundreds of megabytes costs a pass on one thread first.
std::unique_ptr<float[]> WeightedSingles(const ararofdoubleM& jacobian, const arofdoubleM& weights, std::size_t P,
                                         std::size_t N, WorkerPool& pool) {
  auto jw = std::make_unique_for_overwrite<float[]>(P * N);
  for (std::size_t i = 0; i < P; ++i) {
    const arofdoubleM& row = jacobian[static_cast<std::ptrdiff_t>(i)];
    if (row.size() != N) throw IndexError(static_cast<long long>(N) - 1, static_cast<long long>(row.size()));
  }
  pool.ForChunks(P, kTile, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const double* row = jacobian[static_cast<std::ptrdiff_t>(i)].data();
      float* out = jw.get() + i * N;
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
  const std::unique_ptr<float[]> jw = WeightedSingles(jacobian, weights, P, N, pool);
  // The library runs on one thread per call and the engine's threads share
  // the tiles out: each element is then summed by the same kernel in the
  // same order whatever the thread count, so any count gives the same bits.
  UseBlasThreads(1);
  struct Tile {
    std::size_t i0, k0;  // first row and column
  };
  std::vector<Tile> tiles;
  // Column by column of tiles, so that neighbouring calls share a panel.
  for (std::size_t k0 = 0; k0 < P; k0 += kProductTile) {
    for (std::size_t i0 = 0; i0 <= k0; i0 += kProductTile) tiles.push_back(Tile{i0, k0});
  }
  const auto threads = static_cast<std::size_t>(pool.ThreadCount());
  const bool done = InSlices(tiles.size(), 2 * threads, keepAlive, [&](std::size_t t0, std::size_t t1) {
    pool.ForChunks(t1 - t0, 1, [&](std::size_t c0, std::size_t c1) {
      thread_local std::vector<float> product;
      product.resize(kProductTile * kProductTile);
      for (std::size_t c = c0; c < c1; ++c) {
        const Tile& tile = tiles[t0 + c];
        const std::size_t rows = std::min(kProductTile, P - tile.i0);
        const std::size_t width = std::min(kProductTile, P - tile.k0);
        cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(rows), static_cast<int>(width),
                    static_cast<int>(N), 1.0f, jw.get() + tile.i0 * N, static_cast<int>(N), jw.get() + tile.k0 * N,
                    static_cast<int>(N), 0.0f, product.data(), static_cast<int>(width));
        for (std::size_t i = tile.i0; i < tile.i0 + rows; ++i) {
          const std::size_t start = std::max(tile.k0, i);
          if (start >= tile.k0 + width) continue;
          std::memcpy(rowData[i] + start, product.data() + (i - tile.i0) * width + (start - tile.k0),
                      (tile.k0 + width - start) * sizeof(float));
        }
      }
    });
  });
  if (!done) return false;
  pool.ForChunks(P, kTile, [&](std::size_t k0, std::size_t k1) { CopyUpperToLower(rowData.data(), k0, k1); });
  return true;
}

}  // namespace halvex
