// The regularisation of the current style as the sparse rows the batched
// conjugate gradients and the data-space solver add to the normal matrix.

#include "engine/base/checked_int.h"
#include "engine/base/errors.h"
#include "engine/inversion/mesh_inversion.h"

namespace halvex {

RegularisationRows MeshInversion::BuildRegularisationRows() const {
  RegularisationRows S;
  S.Identity = !UseModelTerm;
  if (S.Identity) return S;
  const int P = ParamCount();
  const bool focused = IsFocused(InversionStyle);
  const arofdoubleM* F = nullptr;
  double e = 0.0;
  if (focused) FocusSource(F, e);
  S.Diagonal = arofdoubleM(static_cast<std::size_t>(P));
  S.RowStart = arofintM(static_cast<std::size_t>(P) + 1);
  S.RowStart[0] = 0;
  for (int p = 0; p < P; ++p) {
    double diagonal = focused ? (1.0 - Sharpness) * FocusWeight((*F)[p], e) : 0.0;
    for (const TFlatLink& link : Flatness.FlatnessLinks[p]) {
      if (link.Q < 0 || link.Q >= P) throw IndexError(link.Q, P);
      const double f = focused ? FocusWeight((*F)[link.Q] - (*F)[p], e) : 1.0;
      S.Column.push_back(link.Q);
      S.Entry.push_back(-link.W * f);
      diagonal += link.W * f;
    }
    S.Diagonal[p] = diagonal;
    S.RowStart[p + 1] = CheckedAdd(S.RowStart[p], Flatness.FlatnessLinks[p].Length());
  }
  return S;
}

}  // namespace halvex
