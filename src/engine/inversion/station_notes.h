#pragma once
// What the window and the project runner say about the stations an
// inversion leaves out, before it starts, and why a run stops on a misfit
// that is not a number. One wording for both.

#include <string>

namespace halvex {

// Stations on cell corners in the magnetic mode (Forward::
// StationsWithoutField); empty when count is 0.
std::string CornerStationsNote(int count);

// Said instead of starting a run that would have no station to fit.
inline constexpr const char* kNothingLeftToFit =
    "No station is left to fit: every station either lies on a cell corner or has no observed value, "
    "so the inversion does not start.";

}  // namespace halvex
