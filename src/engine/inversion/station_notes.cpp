/*
 * Builds the wording for stations that an inversion leaves out: a note on stations at cell
 * corners, and the message given instead of a run with nothing to fit.
 */
#include "engine/inversion/station_notes.h"

namespace halvex {

std::string CornerStationsNote(int count) {
  // Zero or a negative count gives the empty string, so callers can show the note only when it is
  // non-empty.
  if (count <= 0) return {};
  // One station takes singular wording throughout: count 1 gives "1 station lies ... Its
  // calculated value ... makes it usable", while count 3 gives "3 stations lie ...".
  const bool one = count == 1;
  const std::string stations =
      one ? "1 station lies on a cell corner" : std::to_string(count) + " stations lie on cell corners";
  return stations +
         " at the ground surface.\n"
         "The magnetic field is undefined there: it grows without bound towards the corner of a magnetised "
         "cell. " +
         (one ? "Its calculated value stays \"*\" and an inversion leaves it out.\n"
              : "Their calculated values stay \"*\" and an inversion leaves them out.\n") +
         "A height above the ground (the sensor's height) makes " + (one ? "it" : "them") + " usable.";
}

std::string NothingLeftToFit(bool someOnCorners) {
  return someOnCorners ? "No station is left to fit: every station either lies on a cell corner or has no "
                         "observed value, so the inversion does not start."
                       : "No station is left to fit: no station has an observed value, so the inversion "
                         "does not start.";
}

}  // namespace halvex
