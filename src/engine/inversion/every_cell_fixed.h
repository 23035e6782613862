#pragma once
// A model whose every cell is fixed leaves a mesh run nothing to fit: its
// misfit would be 0 / 0 and its search one of no parameters. The window
// and the project runner refuse such a run before it starts, with one
// wording.

#include "engine/base/arrays.h"
#include "engine/forward/inversion_style.h"

namespace halvex {

// Whether a run of this style would have no cell to fit: every cell is
// fixed, in a style that fits the free cells. The "Blocks" style fits
// blocks of equal value whatever the flags and the "Objects" style fits
// bodies, so neither is refused. False without cells.
bool FitsNoCell(TInversionStyle style, const ararofboolM& fixed);

// The refusal's first sentence: the runner's line, and the start of the
// window's message.
inline constexpr const char* kEveryCellFixedNote =
    "Every cell of the model is fixed, so the inversion has nothing to fit.";

}  // namespace halvex
