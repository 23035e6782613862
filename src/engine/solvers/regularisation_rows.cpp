/*
 * Validates and compares the sparse operators that RowProduct walks: RequireRegularisationRows
 * checks lengths, row starts and columns once, so later loops index without checks, and
 * SameRegularisation compares two operators entry for entry.
 */
#include "engine/solvers/regularisation_rows.h"

#include <algorithm>

#include "engine/base/errors.h"

namespace halvex {

void RequireRegularisationRows(const RegularisationRows& S, int P) {
  if (S.Identity) return;
  if (S.Diagonal.Length() < P) throw IndexError(P - 1, S.Diagonal.Length());
  if (S.RowStart.Length() < P + 1) throw IndexError(P, S.RowStart.Length());
  // RowStart[P] is the total link count, which Column and Entry must both cover; for example, P =
  // 3 with RowStart {0, 2, 3, 5} needs 5 links.
  const int links = S.RowStart[P];
  if (S.Column.Length() < links) throw IndexError(links - 1, S.Column.Length());
  if (S.Entry.Length() < links) throw IndexError(links - 1, S.Entry.Length());
  // Row starts that are non-negative and never decrease keep every row's link range within 0 ..
  // links.
  for (int i = 0; i < P; ++i) {
    if (S.RowStart[i] < 0 || S.RowStart[i] > S.RowStart[i + 1]) throw IndexError(S.RowStart[i], links);
  }
  for (int e = 0; e < links; ++e) {
    if (S.Column[e] < 0 || S.Column[e] >= P) throw IndexError(S.Column[e], P);
  }
}

bool SameRegularisation(const RegularisationRows& a, const RegularisationRows& b) {
  if (a.Identity != b.Identity) return false;
  // Two identities match even when their arrays differ, since those arrays are never read.
  if (a.Identity) return true;
  const auto same = [](const auto& x, const auto& y) {
    return x.Length() == y.Length() && std::equal(x.begin(), x.end(), y.begin());
  };
  return same(a.Diagonal, b.Diagonal) && same(a.RowStart, b.RowStart) && same(a.Column, b.Column) &&
         same(a.Entry, b.Entry);
}

}  // namespace halvex
