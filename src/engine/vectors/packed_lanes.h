/*
 * Callers use one spelling of each four-lane operation, and the preprocessor picks one of two
 * bodies for it. Comparisons and LeadingLanes give lanes of all ones or all zeros. And, AndNot and
 * Select use these lanes to blank out or merge lanes. The portable bodies follow the SSE summation
 * order and the same NaN choices, so both builds round alike.
 */
#pragma once
// Four single-precision lanes for the packed vector operations: SSE
// registers on x86-64, a plain four-float struct elsewhere. Both give the
// same lane-by-lane IEEE results, except the approximate reciprocal and
// reciprocal square root, which the portable form computes exactly.

#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#else
#include <bit>
#include <cmath>
#endif

namespace halvex::packed {

#if defined(__SSE2__) || defined(_M_X64)

// False in the portable branch, so callers can test at compile time which form was built.
inline constexpr bool kUsesSse = true;

struct Lanes {
  // One 128-bit register; lane 0 is the low 32 bits.
  __m128 v;
};

inline Lanes Zero() { return {_mm_setzero_ps()}; }
inline Lanes Splat(float s) { return {_mm_set1_ps(s)}; }
// _mm_load_ps and _mm_store_ps need p aligned to 16 bytes. The portable Load and Store have no
// such requirement, so an unaligned pointer that works there faults here.
inline Lanes Load(const float* p) { return {_mm_load_ps(p)}; }
inline void Store(float* p, Lanes a) { _mm_store_ps(p, a.v); }

inline Lanes operator+(Lanes a, Lanes b) { return {_mm_add_ps(a.v, b.v)}; }
inline Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Lanes operator/(Lanes a, Lanes b) { return {_mm_div_ps(a.v, b.v)}; }
inline Lanes Sqrt(Lanes a) { return {_mm_sqrt_ps(a.v)}; }
// Approximate: relative error up to 1.5 * 2^-12.
inline Lanes Reciprocal(Lanes a) { return {_mm_rcp_ps(a.v)}; }
// Approximate like Reciprocal, while the portable form computes 1/sqrt exactly.
inline Lanes RSqrt(Lanes a) { return {_mm_rsqrt_ps(a.v)}; }
// a > b ? a : b, and a < b ? a : b (the second operand when either is NaN).
inline Lanes Max(Lanes a, Lanes b) { return {_mm_max_ps(a.v, b.v)}; }
// Because of the NaN rule, Max(x, NaN) is NaN but Max(NaN, x) is x, so operand order matters for
// both Max and Min.
inline Lanes Min(Lanes a, Lanes b) { return {_mm_min_ps(a.v, b.v)}; }

inline Lanes And(Lanes a, Lanes b) { return {_mm_and_ps(a.v, b.v)}; }
inline Lanes Or(Lanes a, Lanes b) { return {_mm_or_ps(a.v, b.v)}; }
inline Lanes Xor(Lanes a, Lanes b) { return {_mm_xor_ps(a.v, b.v)}; }
// The first operand is the one inverted: the result is ~mask & b. Select depends on this order.
inline Lanes AndNot(Lanes mask, Lanes b) { return {_mm_andnot_ps(mask.v, b.v)}; }

// A lane is all ones where the comparison holds and zero otherwise, and every comparison with a
// NaN lane is false. An all-ones lane read as a float is a NaN, so these results are for the bit
// operations, not for arithmetic.
inline Lanes CmpGT(Lanes a, Lanes b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline Lanes CmpLT(Lanes a, Lanes b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline Lanes CmpEQ(Lanes a, Lanes b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
inline Lanes CmpGE(Lanes a, Lanes b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline Lanes CmpLE(Lanes a, Lanes b) { return {_mm_cmple_ps(a.v, b.v)}; }

// (l0 + l2) + (l1 + l3).
inline float HorizontalSum(Lanes a) {
  // movehl copies lanes 2 and 3 into lanes 0 and 1, so pairs holds l0+l2 in lane 0 and l1+l3 in
  // lane 1.
  const __m128 pairs = _mm_add_ps(a.v, _mm_movehl_ps(a.v, a.v));
  // Shuffle control 1 brings lane 1 into lane 0, add_ss adds only lane 0, and cvtss reads it.
  // Example: lanes 1, 2, 3, 4 give pairs 4, 6, then 10.
  return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

// All bits set in the lanes below n (0 <= n <= 4), zero in the others.
inline Lanes LeadingLanes(int n) {
  // _mm_set_epi32 takes the highest lane first, so lane i holds the integer i.
  const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
  // A signed compare of i < n gives all ones in a lane. Example: n = 3 sets lanes 0 to 2 and
  // clears lane 3; n = 0 clears all lanes and n = 4 sets all.
  return {_mm_castsi128_ps(_mm_cmplt_epi32(lane, _mm_set1_epi32(n)))};
}

#else

inline constexpr bool kUsesSse = false;

struct Lanes {
  // A plain array, with no alignment beyond that of float.
  float v[4];
};

namespace detail {
// Applies f to each pair of lanes at the same index. Unary operations pass a twice and ignore the
// second argument.
template <class F>
Lanes Map(Lanes a, Lanes b, F f) {
  return {{f(a.v[0], b.v[0]), f(a.v[1], b.v[1]), f(a.v[2], b.v[2]), f(a.v[3], b.v[3])}};
}
template <class F>
Lanes MapBits(Lanes a, Lanes b, F f) {
  // bit_cast copies each lane's 32 bits exactly into an integer and back, so a mask or NaN pattern
  // reaches f unaltered.
  return Map(a, b, [f](float x, float y) {
    return std::bit_cast<float>(f(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y)));
  });
}
// The same pattern that an SSE compare writes into a lane.
inline float Mask(bool set) { return std::bit_cast<float>(set ? 0xFFFFFFFFu : 0u); }
}  // namespace detail

inline Lanes Zero() { return {{0.0f, 0.0f, 0.0f, 0.0f}}; }
inline Lanes Splat(float s) { return {{s, s, s, s}}; }
inline Lanes Load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void Store(float* p, Lanes a) {
  for (int i = 0; i < 4; ++i) p[i] = a.v[i];
}

inline Lanes operator+(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return x + y; }); }
inline Lanes operator-(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return x - y; }); }
inline Lanes operator*(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return x * y; }); }
inline Lanes operator/(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return x / y; }); }
inline Lanes Sqrt(Lanes a) { return detail::Map(a, a, [](float x, float) { return std::sqrt(x); }); }
inline Lanes Reciprocal(Lanes a) { return detail::Map(a, a, [](float x, float) { return 1.0f / x; }); }
// Exact here, so Reciprocal and RSqrt results differ between the two builds.
inline Lanes RSqrt(Lanes a) { return detail::Map(a, a, [](float x, float) { return 1.0f / std::sqrt(x); }); }
// Written as x > y ? x : y so that, as with the SSE instruction, a NaN in either lane yields y;
// Min follows the same rule.
inline Lanes Max(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return x > y ? x : y; }); }
inline Lanes Min(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return x < y ? x : y; }); }

inline Lanes And(Lanes a, Lanes b) { return detail::MapBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x & y; }); }
inline Lanes Or(Lanes a, Lanes b) { return detail::MapBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x | y; }); }
inline Lanes Xor(Lanes a, Lanes b) { return detail::MapBits(a, b, [](std::uint32_t x, std::uint32_t y) { return x ^ y; }); }
inline Lanes AndNot(Lanes mask, Lanes b) {
  return detail::MapBits(mask, b, [](std::uint32_t x, std::uint32_t y) { return ~x & y; });
}

inline Lanes CmpGT(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return detail::Mask(x > y); }); }
inline Lanes CmpLT(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return detail::Mask(x < y); }); }
inline Lanes CmpEQ(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return detail::Mask(x == y); }); }
inline Lanes CmpGE(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return detail::Mask(x >= y); }); }
inline Lanes CmpLE(Lanes a, Lanes b) { return detail::Map(a, b, [](float x, float y) { return detail::Mask(x <= y); }); }

// Same pairing as the SSE form, so both builds round the sum identically.
inline float HorizontalSum(Lanes a) { return (a.v[0] + a.v[2]) + (a.v[1] + a.v[3]); }

inline Lanes LeadingLanes(int n) {
  // Each lane i is set when i < n, which matches the lanes the SSE form sets.
  return {{detail::Mask(0 < n), detail::Mask(1 < n), detail::Mask(2 < n), detail::Mask(3 < n)}};
}

#endif

// Lanes of a where the mask is set, of b elsewhere.
inline Lanes Select(Lanes mask, Lanes a, Lanes b) { return Or(And(mask, a), AndNot(mask, b)); }

}  // namespace halvex::packed
