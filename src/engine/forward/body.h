#pragma once
// A body of the forward problem: an infinitely long prism across the profile
// with a polygonal cross-section and one property value.

#include "engine/base/arrays.h"

namespace halvex {

struct tbody {
  // Susceptibility in the magnetic mode, density in the gravity mode.
  double Value = 0.0;
  // Corners (x in re, depth in im) in the order top-left, top-right,
  // bottom-right, bottom-left; the outline closes from the last to the first.
  arofcomplexM Vertices;
  // Mesh column and row of a cell body; 0 for a drawn object.
  int Col = 0;
  int Row = 0;
};

using tbodies = DynArray<tbody>;

}  // namespace halvex
