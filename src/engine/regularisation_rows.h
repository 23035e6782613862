#pragma once

#include "engine/arrays.h"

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

// IndexError unless S has the rows of P parameters and its links stay
// within them, so that loops over it can index without checks.
void RequireRegularisationRows(const RegularisationRows& S, int P);

}  // namespace halvex
