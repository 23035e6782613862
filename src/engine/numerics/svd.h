#pragma once
// Singular value decomposition (Golub-Reinsch) and the least-squares solver
// built on it, for the normal equations of the objects inversion.
// Matrices are indexed [row][column].

#include "engine/base/arrays.h"

namespace halvex {

// A (m rows of at least n values, n = the length of row 0) is replaced by U
// (m x n); W gets the n singular values, V the n x n matrix, so that
// A = U diag(W) V^T. The values are not sorted and are all >= 0 unless the
// 130 QR sweeps allowed for one of them ran out, in which case the
// decomposition goes on with the values reached. An m < n matrix is
// treated as if padded with zero rows (U then keeps its m rows).
void SVDecompose(ararofdoubleM& a, arofdoubleM& w, ararofdoubleM& v);

// X = V diag(W') U^T B with W'[j] = 1 / W[j], or 0 where W[j] = 0.
arofdoubleM SVBackSubstitute(const ararofdoubleM& u, const arofdoubleM& w,
                             const ararofdoubleM& v, const arofdoubleM& b);

// The least-squares solution of A X = B for a square A (its leading n x n
// block, n = its row count), with singular values below 1e-8 times the
// largest dropped, so a singular matrix gives the minimum-norm solution and
// an all-zero one X = 0. A is not changed.
arofdoubleM SolveLeastSquaresSVD(const ararofdoubleM& a, const arofdoubleM& b);

// |A| with the sign of B (-|A| when B < 0, else |A|).
double SignTransfer(double a, double b);
// A when A > B, else B.
double MaxDouble(double a, double b);

}  // namespace halvex
