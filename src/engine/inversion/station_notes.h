#pragma once
// What the window and the project runner say about the stations an
// inversion leaves out, before it starts, and why a run stops on a misfit
// that is not a number. One wording for both.

#include <string>

namespace halvex {

// Stations on cell corners in the magnetic mode (Forward::
// StationsWithoutField); empty when count is 0.
std::string CornerStationsNote(int count);

// Said instead of starting a run that would have no station to fit. Cell
// corners are named only where stations were left out on them: a gravity
// run or one of the "Objects" style leaves none out.
std::string NothingLeftToFit(bool someOnCorners);

}  // namespace halvex
