#include "engine/numerics/svd.h"

#include <algorithm>
#include <cmath>

namespace halvex {
namespace {

// Sweeps allowed for one singular value before the decomposition moves on.
constexpr int kMaxSweeps = 130;
// Singular values below this fraction of the largest are dropped by the
// solver: the objects inversion's normal matrices are often nearly singular.
constexpr double kSingularCutoff = 1e-8;

// Computed directly: the matrices here are scaled well away from overflow.
double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

struct Dimensions {
  int m;
  int n;
};

// Householder reduction of column I below the diagonal; returns the new
// diagonal element. Each vector is scaled by the sum of the magnitudes of
// its part for stability.
double ReduceColumn(ararofdoubleM& a, Dimensions dim, int i) {
  double scale = 0.0;
  for (int k = i; k < dim.m; ++k) scale += std::fabs(a[k][i]);
  if (scale == 0.0) return 0.0;
  double s = 0.0;
  for (int k = i; k < dim.m; ++k) {
    a[k][i] /= scale;
    s += a[k][i] * a[k][i];
  }
  const double f = a[i][i];
  const double g = -SignTransfer(std::sqrt(s), f);
  const double h = f * g - s;
  a[i][i] = f - g;
  for (int j = i + 1; j < dim.n; ++j) {
    double sum = 0.0;
    for (int k = i; k < dim.m; ++k) sum += a[k][i] * a[k][j];
    const double factor = sum / h;
    for (int k = i; k < dim.m; ++k) a[k][j] += factor * a[k][i];
  }
  for (int k = i; k < dim.m; ++k) a[k][i] *= scale;
  return scale * g;
}

// Householder reduction of row I right of the super-diagonal; returns the
// new super-diagonal element of column I + 1. Rv1 serves as work space.
double ReduceRow(ararofdoubleM& a, arofdoubleM& rv1, Dimensions dim, int i) {
  const int l = i + 1;
  double scale = 0.0;
  for (int k = l; k < dim.n; ++k) scale += std::fabs(a[i][k]);
  if (scale == 0.0) return 0.0;
  double s = 0.0;
  for (int k = l; k < dim.n; ++k) {
    a[i][k] /= scale;
    s += a[i][k] * a[i][k];
  }
  const double f = a[i][l];
  const double g = -SignTransfer(std::sqrt(s), f);
  const double h = f * g - s;
  a[i][l] = f - g;
  for (int k = l; k < dim.n; ++k) rv1[k] = a[i][k] / h;
  for (int j = l; j < dim.m; ++j) {
    double sum = 0.0;
    for (int k = l; k < dim.n; ++k) sum += a[j][k] * a[i][k];
    for (int k = l; k < dim.n; ++k) a[j][k] += sum * rv1[k];
  }
  for (int k = l; k < dim.n; ++k) a[i][k] *= scale;
  return scale * g;
}

// Bidiagonal form: W the diagonal, Rv1 the super-diagonal (Rv1[0] = 0).
// Returns anorm, the largest |W[i]| + |Rv1[i]|.
double Bidiagonalize(ararofdoubleM& a, arofdoubleM& w, arofdoubleM& rv1, Dimensions dim) {
  double anorm = 0.0;
  double rowResult = 0.0;
  for (int i = 0; i < dim.n; ++i) {
    rv1[i] = rowResult;
    w[i] = i < dim.m ? ReduceColumn(a, dim, i) : 0.0;
    rowResult = (i < dim.m && i != dim.n - 1) ? ReduceRow(a, rv1, dim, i) : 0.0;
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  return anorm;
}

void AccumulateRight(const ararofdoubleM& a, const arofdoubleM& rv1, ararofdoubleM& v,
                     Dimensions dim) {
  double g = 0.0;
  int l = dim.n;
  for (int i = dim.n - 1; i >= 0; --i) {
    if (i < dim.n - 1) {
      if (g != 0.0) {
        // Double division avoids a possible underflow.
        for (int j = l; j < dim.n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
        for (int j = l; j < dim.n; ++j) {
          double s = 0.0;
          for (int k = l; k < dim.n; ++k) s += a[i][k] * v[k][j];
          for (int k = l; k < dim.n; ++k) v[k][j] += s * v[k][i];
        }
      }
      for (int j = l; j < dim.n; ++j) v[i][j] = v[j][i] = 0.0;
    }
    v[i][i] = 1.0;
    g = rv1[i];
    l = i;
  }
}

void AccumulateLeft(ararofdoubleM& a, const arofdoubleM& w, Dimensions dim) {
  for (int i = std::min(dim.m, dim.n) - 1; i >= 0; --i) {
    const int l = i + 1;
    for (int j = l; j < dim.n; ++j) a[i][j] = 0.0;
    if (w[i] != 0.0) {
      const double g = 1.0 / w[i];
      for (int j = l; j < dim.n; ++j) {
        double s = 0.0;
        for (int k = l; k < dim.m; ++k) s += a[k][i] * a[k][j];
        const double f = (s / a[i][i]) * g;
        for (int k = i; k < dim.m; ++k) a[k][j] += f * a[k][i];
      }
      for (int j = i; j < dim.m; ++j) a[j][i] *= g;
    } else {
      for (int j = i; j < dim.m; ++j) a[j][i] = 0.0;
    }
    a[i][i] += 1.0;
  }
}

// Rotates columns P and Q of M (Rows rows) by the plane rotation (C, S).
void RotateColumns(ararofdoubleM& m, int rows, int p, int q, double c, double s) {
  for (int j = 0; j < rows; ++j) {
    const double y = m[j][p];
    const double z = m[j][q];
    m[j][p] = y * c + z * s;
    m[j][q] = z * c - y * s;
  }
}

class Diagonalizer {
 public:
  Diagonalizer(ararofdoubleM& u, arofdoubleM& w, ararofdoubleM& v, arofdoubleM& rv1,
               Dimensions dim, double anorm)
      : u_(u), w_(w), v_(v), rv1_(rv1), dim_(dim), anorm_(anorm) {}

  void Run() {
    for (int k = dim_.n - 1; k >= 0; --k) DiagonalizeValue(k);
  }

 private:
  // "Zero" relative to the matrix: no epsilon constant is needed.
  bool Negligible(double x) const { return std::fabs(x) + anorm_ == anorm_; }

  void DiagonalizeValue(int k) {
    for (int sweep = 0;; ++sweep) {
      const int l = SplitPoint(k);
      if (l == k) {
        if (w_[k] < 0.0) {
          w_[k] = -w_[k];
          for (int j = 0; j < dim_.n; ++j) v_[j][k] = -v_[j][k];
        }
        return;
      }
      if (sweep == kMaxSweeps) return;  // go on with the values reached
      ShiftedQrSweep(l, k);
    }
  }

  // The start L of the unreduced block ending at K; when W[L - 1] is
  // negligible, Rv1[L] is first cancelled by rotations.
  int SplitPoint(int k) {
    int l = k;
    for (; l >= 0; --l) {
      if (l == 0 || Negligible(rv1_[l])) return l;
      if (Negligible(w_[l - 1])) break;
    }
    CancelSuperDiagonal(l, k);
    return l;
  }

  void CancelSuperDiagonal(int l, int k) {
    const int nm = l - 1;
    double c = 0.0;
    double s = 1.0;
    for (int i = l; i <= k; ++i) {
      const double f = s * rv1_[i];
      rv1_[i] = c * rv1_[i];
      if (Negligible(f)) break;
      const double g = w_[i];
      const double h = Hypot(f, g);
      w_[i] = h;
      const double inverse = 1.0 / h;
      c = g * inverse;
      s = -f * inverse;
      RotateColumns(u_, dim_.m, nm, i, c, s);
    }
  }

  // One implicit-shift QR sweep over the block L .. K, the shift from the
  // bottom 2 x 2 minor.
  void ShiftedQrSweep(int l, int k) {
    double x = w_[l];
    const int nm = k - 1;
    double y = w_[nm];
    double z = w_[k];
    double g = rv1_[nm];
    double h = rv1_[k];
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    g = Hypot(f, 1.0);
    f = ((x - z) * (x + z) + h * ((y / (f + SignTransfer(g, f))) - h)) / x;
    double c = 1.0;
    double s = 1.0;
    for (int j = l; j <= nm; ++j) {
      const int i = j + 1;
      g = rv1_[i];
      y = w_[i];
      h = s * g;
      g = c * g;
      z = Hypot(f, h);
      rv1_[j] = z;
      c = f / z;
      s = h / z;
      f = x * c + g * s;
      g = g * c - x * s;
      h = y * s;
      y *= c;
      RotateColumns(v_, dim_.n, j, i, c, s);
      z = Hypot(f, h);
      w_[j] = z;
      if (z != 0.0) {
        const double inverse = 1.0 / z;
        c = f * inverse;
        s = h * inverse;
      }
      f = c * g + s * y;
      x = c * y - s * g;
      RotateColumns(u_, dim_.m, j, i, c, s);
    }
    rv1_[l] = 0.0;
    rv1_[k] = f;
    w_[k] = x;
  }

  ararofdoubleM& u_;
  arofdoubleM& w_;
  ararofdoubleM& v_;
  arofdoubleM& rv1_;
  Dimensions dim_;
  double anorm_;
};

}  // namespace

double SignTransfer(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

double MaxDouble(double a, double b) { return a > b ? a : b; }

void SVDecompose(ararofdoubleM& a, arofdoubleM& w, ararofdoubleM& v) {
  const Dimensions dim{a.Length(), a.empty() ? 0 : a[0].Length()};
  w = arofdoubleM(static_cast<std::size_t>(dim.n));
  v = ararofdoubleM(static_cast<std::size_t>(dim.n), arofdoubleM(static_cast<std::size_t>(dim.n)));
  arofdoubleM rv1(static_cast<std::size_t>(dim.n));
  const double anorm = Bidiagonalize(a, w, rv1, dim);
  AccumulateRight(a, rv1, v, dim);
  AccumulateLeft(a, w, dim);
  Diagonalizer(a, w, v, rv1, dim, anorm).Run();
}

arofdoubleM SVBackSubstitute(const ararofdoubleM& u, const arofdoubleM& w,
                             const ararofdoubleM& v, const arofdoubleM& b) {
  const int m = u.Length();
  const int n = w.Length();
  arofdoubleM t(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    if (w[j] == 0.0) continue;
    double s = 0.0;
    for (int i = 0; i < m; ++i) s += u[i][j] * b[i];
    t[j] = s / w[j];
  }
  arofdoubleM x(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    double s = 0.0;
    for (int k = 0; k < n; ++k) s += v[j][k] * t[k];
    x[j] = s;
  }
  return x;
}

arofdoubleM SolveLeastSquaresSVD(const ararofdoubleM& a, const arofdoubleM& b) {
  const int n = a.Length();
  ararofdoubleM u(static_cast<std::size_t>(n), arofdoubleM(static_cast<std::size_t>(n)));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) u[i][j] = a[i][j];
  }
  arofdoubleM w;
  ararofdoubleM v;
  SVDecompose(u, w, v);
  double wmax = 0.0;
  for (double value : w) wmax = MaxDouble(wmax, value);
  for (double& value : w) {
    if (value < kSingularCutoff * wmax) value = 0.0;
  }
  return SVBackSubstitute(u, w, v, b);
}

}  // namespace halvex
