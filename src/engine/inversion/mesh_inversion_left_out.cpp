// Stations an inversion cannot fit, and the stop on a misfit that is not a
// number.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/base/no_value.h"
#include "engine/inversion/inversion_stop.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/inversion/station_notes.h"

namespace halvex {

// A station counts only if its observed value is not the no-value marker and it is not left out;
// std::binary_search needs LeftOutStations in ascending order.
bool MeshInversion::Fitted(int j) const {
  if (IsNoValue(ObsData[j])) return false;
  return LeftOutStations.empty() || !std::binary_search(LeftOutStations.begin(), LeftOutStations.end(), j);
}

// False for an empty ObsData, as for one whose stations are all unfitted.
bool MeshInversion::AnyStationFitted() const {
  for (int j = 0; j < ObsData.Length(); ++j) {
    if (Fitted(j)) return true;
  }
  return false;
}

void MeshInversion::LeaveOutStationsWithoutField() {
  LeftOutStations = StationsWithoutField();
  // Throws InversionStopped when no station is left to fit; the flag passed says whether any
  // station was left out for having no field.
  if (!AnyStationFitted()) throw InversionStopped(NothingLeftToFit(!LeftOutStations.empty()));
}

// Each row holds one parameter's sensitivities indexed by station, so left-out stations add
// nothing to products formed from the Jacobian.
void MeshInversion::ZeroLeftOutSensitivities() {
  for (arofdoubleM& row : Jacobian) {
    for (const int s : LeftOutStations) {
      // Indices at or past a row's length are skipped.
      if (s < row.Length()) row[s] = 0.0;
    }
  }
}

namespace {

// Default stream formatting, six significant digits.
std::string Metres(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

}  // namespace

// The causes are tried in order: non-finite calculated fields at fitted stations, no fitted
// station, a model term with no free cell, and otherwise the general message.
std::string MeshInversion::NotANumberCause() const {
  const std::string misfit = "The misfit of iteration " + std::to_string(Iteration) + " is not a number";
  int bad = 0;
  int first = -1;
  // Bounded by both lengths; first keeps the earliest bad station for its position in the text.
  for (int j = 0; j < ObsData.Length() && j < CalcData.Length(); ++j) {
    if (!Fitted(j) || std::isfinite(CalcData[j])) continue;
    if (first < 0) first = j;
    ++bad;
  }
  if (bad > 0) {
    return misfit + ": the calculated field is not a number at " + std::to_string(bad) + " station" +
           (bad == 1 ? "" : "s") + " (the first at x = " + Metres(StationX[first]) + " m, depth " +
           Metres(StationDepth[first]) + " m), which a station on a corner of a magnetised body gives. "
           "A height above the ground (the sensor's height) makes such a station usable. The inversion stops.";
  }
  if (!AnyStationFitted()) return misfit + ": no station has an observed value to fit. The inversion stops.";
  // The parameter count and the model term are those of the last mesh run:
  // they say nothing of a run of the "Objects" style.
  if (!FitsObjects(InversionStyle) && ParamCount() == 0 && UseModelTerm) {
    return misfit + ": no cell is free to change (every cell is fixed), so the model term has no value. "
           "The inversion stops.";
  }
  return misfit + ": the sensitivities or the solves of the step gave values that are not numbers. "
         "The inversion stops.";
}

void MeshInversion::StopIfNotANumber(double misfit) const {
  // Only NaN stops the run; an infinite misfit passes.
  if (std::isnan(misfit)) throw InversionStopped(NotANumberCause());
}

}  // namespace halvex
