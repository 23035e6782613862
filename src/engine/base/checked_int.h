#pragma once
// 32-bit integer arithmetic that raises OverflowError instead of wrapping,
// for sizes and indices computed from file contents or user input.

#include <climits>
#include <cstddef>

#include "engine/base/errors.h"

namespace halvex {

inline int CheckedAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw OverflowError("Integer overflow in addition");
  return sum;
}

inline int CheckedSub(int a, int b) {
  int difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) throw OverflowError("Integer overflow in subtraction");
  return difference;
}

inline int CheckedMul(int a, int b) {
  int product = 0;
  if (__builtin_mul_overflow(a, b, &product)) throw OverflowError("Integer overflow in multiplication");
  return product;
}

// A container size as the 32-bit Integer that the rest of the system counts in.
inline int CheckedLength(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX)) throw OverflowError("Array length exceeds the integer range");
  return static_cast<int>(n);
}

}  // namespace halvex
