#include "app/project/project.h"

#include <cmath>
#include <iterator>
#include <set>

namespace halvex {

namespace {

// True when an accepted position lies within the tolerance of X. Only the
// nearest accepted neighbours on either side can.
bool HasPositionNear(const std::set<double>& accepted, double x) {
  const auto above = accepted.lower_bound(x);
  if (above != accepted.end() && std::fabs(*above - x) < kSamePositionTolerance) return true;
  if (above != accepted.begin() &&
      std::fabs(*std::prev(above) - x) < kSamePositionTolerance) {
    return true;
  }
  return false;
}

}  // namespace

Project::Project() {
  ModeScale[kMagneticMode] = arofdoubleM{-100.0, 100.0, 0.0, 1.0};
  ModeScale[kGravityMode] = arofdoubleM{-10.0, 10.0, 0.0, 0.0};
}

void Project::BuildXPositions() {
  // Stations are taken in file order, magnetic first, and one joins the
  // list only when no position already taken lies within the tolerance;
  // an ordered set gives that first-come rule in n log n.
  std::set<double> accepted;
  for (const tdata* set : {&MagData, &GravData}) {
    for (const tstation& station : *set) {
      // A position that is not a number has no place on the profile (and
      // would break the ordering of the set).
      if (std::isnan(station.X)) continue;
      if (!HasPositionNear(accepted, station.X)) accepted.insert(station.X);
    }
  }
  XPositions = arofdoubleM(std::vector<double>(accepted.begin(), accepted.end()));
}

void Project::ClearProject() {
  ReliefXs.clear();
  ReliefZs.clear();
  ReliefPoints.clear();
  MagData.clear();
  GravData.clear();
  XPositions.clear();
  HasRelief = false;
  HasObserved = false;
  ProjectReady = false;
  CurrentFile.clear();
}

void Project::StartAnew() {
  ClearProject();
  const Project fresh;
  ReliefMax = fresh.ReliefMax;
  RelativeHeights = fresh.RelativeHeights;
  ModeValues = fresh.ModeValues;
  ModeLimits = fresh.ModeLimits;
  ModeScale = fresh.ModeScale;
  FileXNodes = fresh.FileXNodes;
  FileZNodes = fresh.FileZNodes;
  FileFixed = fresh.FileFixed;
  HasGrav = fresh.HasGrav;
  HasMag = fresh.HasMag;
  FileHasModel = fresh.FileHasModel;
  FileModelRepaired = fresh.FileModelRepaired;
  FileNotes = fresh.FileNotes;
  FileHasConfig = fresh.FileHasConfig;
  GeometryChanged = true;
  ImportCurve = fresh.ImportCurve;
  ColumnDataLoaded = fresh.ColumnDataLoaded;
}

void Project::StoreModeModel(int mode, const ararofdoubleM& values,
                             const ararofcomplexM& limits) {
  // DynArray copies deeply, so the stored model shares nothing with the
  // section's working arrays.
  ModeValues.at(static_cast<std::size_t>(mode)) = values;
  ModeLimits.at(static_cast<std::size_t>(mode)) = limits;
}

void Project::RecordModeScale(int mode, double scaleMin, double scaleMax, double halfSpace,
                              double reliefStretch) {
  arofdoubleM& scale = ModeScale.at(static_cast<std::size_t>(mode));
  if (scale.size() < 4) scale.resize(4);
  scale[0] = scaleMin;
  scale[1] = scaleMax;
  scale[2] = halfSpace;
  for (arofdoubleM& each : ModeScale) {
    if (each.size() < 4) each.resize(4);
    each[3] = reliefStretch;
  }
}

void Project::RecordShownScale(int mode, double scaleMin, double scaleMax, double halfSpace) {
  arofdoubleM& scale = ModeScale.at(static_cast<std::size_t>(mode));
  if (scale.size() < 3) scale.resize(3);
  scale[0] = scaleMin;
  scale[1] = scaleMax;
  scale[2] = halfSpace;
}

tdata& Project::ModeData(int mode) { return mode == kGravityMode ? GravData : MagData; }

const tdata& Project::ModeData(int mode) const {
  return mode == kGravityMode ? GravData : MagData;
}

void ExchangeModeCells(ararofdoubleM& values, ararofcomplexM& limits,
                       ararofdoubleM& otherValues, ararofcomplexM& otherLimits) {
  for (int c = 0; c < values.Length(); ++c) {
    for (int r = 0; r < values[c].Length(); ++r) {
      std::swap(values[c][r], otherValues[c][r]);
      std::swap(limits[c][r], otherLimits[c][r]);
    }
  }
}

}  // namespace halvex
