#pragma once
// The first range the regularisation search scans, taken from the diagonal
// of the normal matrix: from a tenth of its smallest entry (but at least
// 1e-4 of its largest) up to HighFactor times its largest.

#include <algorithm>

namespace halvex {

struct LambdaRange {
  double Lo = 0.0;
  double Hi = 0.0;
  double Largest = 0.0;  // the largest diagonal entry
};

// Diagonal(p) is entry (p, p) of an N x N normal matrix, N >= 1.
template <class DiagonalEntry>
LambdaRange InitialLambdaRange(int N, DiagonalEntry Diagonal, double HighFactor) {
  double smallest = 0.0;
  double largest = 0.0;
  for (int p = 0; p < N; ++p) {
    const double a = Diagonal(p);
    smallest = p == 0 ? a : std::min(smallest, a);
    largest = p == 0 ? a : std::max(largest, a);
  }
  return {std::max(0.1 * smallest, 0.0001 * largest), HighFactor * largest, largest};
}

}  // namespace halvex
