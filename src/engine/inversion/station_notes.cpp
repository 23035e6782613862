#include "engine/inversion/station_notes.h"

namespace halvex {

std::string CornerStationsNote(int count) {
  if (count <= 0) return {};
  const std::string stations =
      count == 1 ? "1 station lies" : std::to_string(count) + " stations lie";
  return stations +
         " on cell corners at the ground surface.\n"
         "The magnetic field is undefined there: it grows without bound towards the corner of a magnetised "
         "cell. Their calculated values stay \"*\" and an inversion leaves them out.\n"
         "A height above the ground (the sensor's height) makes them usable.";
}

}  // namespace halvex
