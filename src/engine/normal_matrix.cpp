#include "engine/normal_matrix.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/errors.h"

namespace halvex {
namespace {

// Rows summed together share each load of a datum's column; their chunk of
// Singles stays in the first-level cache while all data pass over it.
constexpr std::size_t kRowBlock = 8;
constexpr std::size_t kColumnChunk = 512;
// Square tiles for copying the upper triangle down.
constexpr std::size_t kTile = 64;

// acc[k] = Single(acc[k] + u * t[k]) for k < n, in double precision.
void AddProductsRounded(float* acc, const double* t, double u, std::size_t n) {
  std::size_t k = 0;
#ifdef __SSE2__
  const __m128d scale = _mm_set1_pd(u);
  for (; k + 4 <= n; k += 4) {
    const __m128 a = _mm_loadu_ps(acc + k);
    __m128d low = _mm_cvtps_pd(a);
    __m128d high = _mm_cvtps_pd(_mm_movehl_ps(a, a));
    low = _mm_add_pd(low, _mm_mul_pd(scale, _mm_loadu_pd(t + k)));
    high = _mm_add_pd(high, _mm_mul_pd(scale, _mm_loadu_pd(t + k + 2)));
    _mm_storeu_ps(acc + k, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
  }
#endif
  for (; k < n; ++k) {
    const double product = u * t[k];
    acc[k] = static_cast<float>(static_cast<double>(acc[k]) + product);
  }
}

struct WeightedColumns {
  std::vector<double> byRow;     // [i * N + j] = J[i][j] w[j]
  std::vector<double> byDatum;   // [j * P + k] = J[k][j] w[j]
};

WeightedColumns Weighted(const ararofdoubleM& jacobian, const arofdoubleM& weights, std::size_t P,
                         std::size_t N) {
  WeightedColumns wc;
  wc.byRow.resize(P * N);
  wc.byDatum.resize(P * N);
  for (std::size_t i = 0; i < P; ++i) {
    const arofdoubleM& row = jacobian[static_cast<std::ptrdiff_t>(i)];
    if (row.size() != N) throw IndexError(static_cast<long long>(N) - 1, static_cast<long long>(row.size()));
    for (std::size_t j = 0; j < N; ++j) {
      const double v = row.data()[j] * weights.data()[j];
      wc.byRow[i * N + j] = v;
      wc.byDatum[j * P + i] = v;
    }
  }
  return wc;
}

void SumRowBlock(const WeightedColumns& wc, float* const* rows, std::size_t i0, std::size_t i1,
                 std::size_t P, std::size_t N) {
  for (std::size_t k0 = i0 - i0 % kColumnChunk; k0 < P; k0 += kColumnChunk) {
    const std::size_t k1 = std::min(P, k0 + kColumnChunk);
    for (std::size_t j = 0; j < N; ++j) {
      const double* t = wc.byDatum.data() + j * P;
      for (std::size_t i = i0; i < i1; ++i) {
        const std::size_t start = std::max(k0, i);
        if (start >= k1) continue;
        AddProductsRounded(rows[i] + start, t + start, wc.byRow[i * N + j], k1 - start);
      }
    }
  }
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

void AccumulateNormalMatrix(const ararofdoubleM& jacobian, const arofdoubleM& weights,
                            DynArray<TSSEVector>& rows, WorkerPool& pool) {
  const std::size_t P = jacobian.size();
  const std::size_t N = P == 0 ? 0 : jacobian[0].size();
  if (rows.size() < P) throw IndexError(static_cast<long long>(P) - 1, static_cast<long long>(rows.size()));
  if (weights.size() < N) throw IndexError(static_cast<long long>(N) - 1, static_cast<long long>(weights.size()));
  std::vector<float*> rowData(P);
  for (std::size_t i = 0; i < P; ++i) {
    TSSEVector& row = rows[static_cast<std::ptrdiff_t>(i)];
    if (static_cast<std::size_t>(row.Count()) < P) throw IndexError(static_cast<long long>(P) - 1, row.Count());
    row.Clear();
    rowData[i] = row.Data();
  }
  const WeightedColumns wc = Weighted(jacobian, weights, P, N);
  pool.ForChunks(P, kRowBlock, [&](std::size_t i0, std::size_t i1) {
    SumRowBlock(wc, rowData.data(), i0, i1, P, N);
  });
  pool.ForChunks(P, kTile, [&](std::size_t k0, std::size_t k1) { CopyUpperToLower(rowData.data(), k0, k1); });
}

}  // namespace halvex
