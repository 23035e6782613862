#include "engine/vectors/batched_row_dots.h"

#include "engine/vectors/packed_lanes.h"

#if defined(__x86_64__) || defined(__i386__)
#define HALVEX_HAS_WIDE_PATHS 1
#include <immintrin.h>
#endif

namespace halvex {
namespace {

using packed::Lanes;
using packed::Load;

// Vectors per pass over the row: two accumulators each, four row registers
// and a product fit the sixteen SSE registers without spilling; the next
// group finds the row in the first-level cache.
constexpr int kGroup = 4;

// The accumulation of TSSEVector::Dot for V vectors: per sixteen slots, the
// first accumulator takes slots 0-3 and 8-11, the second 4-7 and 12-15;
// leftover groups of four go to the first, the masked tail too.
template <int V>
void DotGroup(const float* row, int n, const float* const* vectors, float* out) {
  Lanes first[V];
  Lanes second[V];
  for (int v = 0; v < V; ++v) {
    first[v] = packed::Zero();
    second[v] = packed::Zero();
  }
  const int whole = n & ~3;
  int i = 0;
  for (; i + 16 <= whole; i += 16) {
    const Lanes r0 = Load(row + i);
    const Lanes r1 = Load(row + i + 4);
    const Lanes r2 = Load(row + i + 8);
    const Lanes r3 = Load(row + i + 12);
    for (int v = 0; v < V; ++v) {
      const float* x = vectors[v] + i;
      first[v] = first[v] + r0 * Load(x);
      second[v] = second[v] + r1 * Load(x + 4);
      first[v] = first[v] + r2 * Load(x + 8);
      second[v] = second[v] + r3 * Load(x + 12);
    }
  }
  for (; i < whole; i += 4) {
    const Lanes r = Load(row + i);
    for (int v = 0; v < V; ++v) first[v] = first[v] + r * Load(vectors[v] + i);
  }
  if (whole < n) {
    const Lanes mask = packed::LeadingLanes(n - whole);
    const Lanes r = Load(row + whole);
    for (int v = 0; v < V; ++v) first[v] = first[v] + packed::And(mask, r * Load(vectors[v] + whole));
  }
  for (int v = 0; v < V; ++v) out[v] = packed::HorizontalSum(first[v] + second[v]);
}

#ifdef HALVEX_HAS_WIDE_PATHS

// Vectors per pass in the eight-lane form: two accumulators each, two row
// registers and a product fit the sixteen AVX registers.
constexpr int kWideGroup = 5;

// Per sixteen slots, the first accumulator takes slots 0-7, the second
// 8-15; a leftover group of eight and the masked tail go to the first.
template <int V>
__attribute__((target("avx2,fma"))) void WideDotGroup(const float* row, int n, const float* const* vectors,
                                                      float* out) {
  __m256 first[V];
  __m256 second[V];
  for (int v = 0; v < V; ++v) {
    first[v] = _mm256_setzero_ps();
    second[v] = _mm256_setzero_ps();
  }
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256 r0 = _mm256_loadu_ps(row + i);
    const __m256 r1 = _mm256_loadu_ps(row + i + 8);
    for (int v = 0; v < V; ++v) {
      first[v] = _mm256_fmadd_ps(r0, _mm256_loadu_ps(vectors[v] + i), first[v]);
      second[v] = _mm256_fmadd_ps(r1, _mm256_loadu_ps(vectors[v] + i + 8), second[v]);
    }
  }
  if (i + 8 <= n) {
    const __m256 r = _mm256_loadu_ps(row + i);
    for (int v = 0; v < V; ++v) first[v] = _mm256_fmadd_ps(r, _mm256_loadu_ps(vectors[v] + i), first[v]);
    i += 8;
  }
  if (i < n) {
    // Masked loads read nothing past the storage, which is padded only to
    // a multiple of four.
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
    const __m256 r = _mm256_maskload_ps(row + i, mask);
    for (int v = 0; v < V; ++v) first[v] = _mm256_fmadd_ps(r, _mm256_maskload_ps(vectors[v] + i, mask), first[v]);
  }
  for (int v = 0; v < V; ++v) {
    const __m256 sum = _mm256_add_ps(first[v], second[v]);
    const __m128 half = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
    const __m128 pairs = _mm_add_ps(half, _mm_movehl_ps(half, half));
    out[v] = _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
  }
}

__attribute__((target("avx2,fma"))) void WideBatchedRowDots(const float* row, int n, const float* const* vectors,
                                                            int count, float* out) {
  int v = 0;
  for (; v + kWideGroup <= count; v += kWideGroup) WideDotGroup<kWideGroup>(row, n, vectors + v, out + v);
  switch (count - v) {
    case 4:
      WideDotGroup<4>(row, n, vectors + v, out + v);
      break;
    case 3:
      WideDotGroup<3>(row, n, vectors + v, out + v);
      break;
    case 2:
      WideDotGroup<2>(row, n, vectors + v, out + v);
      break;
    case 1:
      WideDotGroup<1>(row, n, vectors + v, out + v);
      break;
    default:
      break;
  }
}

bool ProcessorHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}

// Vectors per pass in the sixteen-lane form: two accumulators each and two
// row registers fit the thirty-two AVX-512 registers, so the ten samples of
// a search share one pass.
constexpr int kWidestGroup = 10;

// Per thirty-two slots, the first accumulator takes slots 0-15, the second
// 16-31; a leftover group of sixteen and the masked tail go to the first.
template <int V>
__attribute__((target("avx512f"))) void WidestDotGroup(const float* row, int n, const float* const* vectors,
                                                       float* out) {
  __m512 first[V];
  __m512 second[V];
  for (int v = 0; v < V; ++v) {
    first[v] = _mm512_setzero_ps();
    second[v] = _mm512_setzero_ps();
  }
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m512 r0 = _mm512_loadu_ps(row + i);
    const __m512 r1 = _mm512_loadu_ps(row + i + 16);
    for (int v = 0; v < V; ++v) {
      first[v] = _mm512_fmadd_ps(r0, _mm512_loadu_ps(vectors[v] + i), first[v]);
      second[v] = _mm512_fmadd_ps(r1, _mm512_loadu_ps(vectors[v] + i + 16), second[v]);
    }
  }
  if (i + 16 <= n) {
    const __m512 r = _mm512_loadu_ps(row + i);
    for (int v = 0; v < V; ++v) first[v] = _mm512_fmadd_ps(r, _mm512_loadu_ps(vectors[v] + i), first[v]);
    i += 16;
  }
  if (i < n) {
    // Masked-out lanes are not read, so nothing past the storage is touched.
    const __mmask16 mask = static_cast<__mmask16>((1u << (n - i)) - 1u);
    const __m512 r = _mm512_maskz_loadu_ps(mask, row + i);
    for (int v = 0; v < V; ++v) first[v] = _mm512_fmadd_ps(r, _mm512_maskz_loadu_ps(mask, vectors[v] + i), first[v]);
  }
  for (int v = 0; v < V; ++v) {
    // Halves, then quarters, added by lane shuffles (the masked form: the
    // plain one trips a false uninitialised warning in some compilers);
    // then the last four.
    __m512 sum = _mm512_add_ps(first[v], second[v]);
    sum = _mm512_add_ps(sum, _mm512_mask_shuffle_f32x4(sum, 0xFFFF, sum, sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm512_add_ps(sum, _mm512_mask_shuffle_f32x4(sum, 0xFFFF, sum, sum, _MM_SHUFFLE(2, 3, 0, 1)));
    alignas(64) float lanes[16];
    _mm512_store_ps(lanes, sum);
    out[v] = (lanes[0] + lanes[2]) + (lanes[1] + lanes[3]);
  }
}

template <int V>
__attribute__((target("avx512f"))) void WidestRemainder(const float* row, int n, const float* const* vectors,
                                                        int count, float* out) {
  if constexpr (V > 0) {
    if (count == V) {
      WidestDotGroup<V>(row, n, vectors, out);
    } else {
      WidestRemainder<V - 1>(row, n, vectors, count, out);
    }
  }
}

__attribute__((target("avx512f"))) void WidestBatchedRowDots(const float* row, int n, const float* const* vectors,
                                                             int count, float* out) {
  int v = 0;
  for (; v + kWidestGroup <= count; v += kWidestGroup) WidestDotGroup<kWidestGroup>(row, n, vectors + v, out + v);
  WidestRemainder<kWidestGroup - 1>(row, n, vectors + v, count - v, out + v);
}

bool ProcessorHasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}

#else

bool ProcessorHasAvx2() { return false; }
bool ProcessorHasAvx512() { return false; }

#endif

}  // namespace

int BatchedRowDotsLanes() { return ProcessorHasAvx512() ? 16 : ProcessorHasAvx2() ? 8 : 4; }

void BatchedRowDots(const float* row, int n, const float* const* vectors, int count, float* out) {
#ifdef HALVEX_HAS_WIDE_PATHS
  if (ProcessorHasAvx512()) {
    WidestBatchedRowDots(row, n, vectors, count, out);
    return;
  }
  if (ProcessorHasAvx2()) {
    WideBatchedRowDots(row, n, vectors, count, out);
    return;
  }
#endif
  int v = 0;
  for (; v + kGroup <= count; v += kGroup) DotGroup<kGroup>(row, n, vectors + v, out + v);
  switch (count - v) {
    case 3:
      DotGroup<3>(row, n, vectors + v, out + v);
      break;
    case 2:
      DotGroup<2>(row, n, vectors + v, out + v);
      break;
    case 1:
      DotGroup<1>(row, n, vectors + v, out + v);
      break;
    default:
      break;
  }
}

}  // namespace halvex
