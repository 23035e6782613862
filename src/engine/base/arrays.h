#pragma once
// The array types in which models, meshes, observations, flags, bounds and
// word lists travel between the shell, the section views and the engine.
// A two-dimensional array is an array of arrays, each with its own length;
// model arrays are indexed [column][row].

#include <cstdint>
#include <string>

#include "engine/base/dyn_array.h"

namespace halvex {

// A pair of reals: a point (x, y or z), or a (minimum, maximum) pair.
struct TComplexD {
  double re = 0.0;
  double im = 0.0;
  friend bool operator==(const TComplexD&, const TComplexD&) = default;
};

// One byte per flag: 0 is false, any other value true. The byte is kept as
// read, so a flag read as 2 stays 2 when written back.
using BoolByte = std::uint8_t;

using arofdoubleM = DynArray<double>;
using ararofdoubleM = DynArray<arofdoubleM>;
using arofintM = DynArray<std::int32_t>;
using ararofintM = DynArray<arofintM>;
using arofboolM = DynArray<BoolByte>;
using ararofboolM = DynArray<arofboolM>;
using arofcomplexM = DynArray<TComplexD>;
using ararofcomplexM = DynArray<arofcomplexM>;
using arofstrM = DynArray<std::string>;

}  // namespace halvex
