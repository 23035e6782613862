#pragma once
// Stations placed by a sensor height: those of a synthetic survey and of
// column data stand on one level, the sensor height above the top of the
// model, and follow the height when the user changes it. The stations of a
// project file keep the heights the file gives each of them.

#include "app/project/station.h"

namespace halvex {

// Every station of Set stands at depth -Height (a set without stations
// does not).
bool StandAtSensorHeight(const tdata& set, double height);

// Puts every station of Set at depth -Height; its height as written to a
// file follows.
void PutAtSensorHeight(tdata& set, double height);

}  // namespace halvex
