#pragma once

#include <cstddef>

#include "engine/base/arrays.h"

namespace halvex {

// The regularisation that a batched solve adds to the normal matrix inside
// its product, lambda times S: the identity, or the model-term operator L
// as sparse rows (its own diagonal and its links).
struct RegularisationRows {
  bool Identity = true;
  arofdoubleM Diagonal;   // L[p][p]
  arofintM RowStart;      // P + 1 entries: row p's links are RowStart[p] .. RowStart[p + 1] - 1
  arofintM Column;        // q of each link
  arofdoubleM Entry;      // L[p][q] of each link (minus the link weight)
};

// (S x)_i in double precision, x as Singles or Doubles; S checked by
// RequireRegularisationRows for the length of x.
template <class T>
double RowProduct(const RegularisationRows& S, const T* x, std::size_t i) {
  if (S.Identity) return x[i];
  double sum = S.Diagonal.data()[i] * x[i];
  const int end = S.RowStart.data()[i + 1];
  for (int e = S.RowStart.data()[i]; e < end; ++e) sum += S.Entry.data()[e] * x[S.Column.data()[e]];
  return sum;
}

// IndexError unless S has the rows of P parameters and its links stay
// within them, so that loops over it can index without checks.
void RequireRegularisationRows(const RegularisationRows& S, int P);

// Whether a and b are the same operator, entry for entry.
bool SameRegularisation(const RegularisationRows& a, const RegularisationRows& b);

}  // namespace halvex
