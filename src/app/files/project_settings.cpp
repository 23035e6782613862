#include "app/files/project_settings.h"

namespace halvex {
namespace {

// One list of the shared fields serves both directions, so a field added
// to the store cannot be carried one way only.
template <typename From, typename To>
void CopyShared(const From& from, To& to) {
  to.ObsLook = from.ObsLook;
  to.CalcLook = from.CalcLook;
  to.SectionLook = from.SectionLook;
  to.MinRMS = from.MinRMS;
  to.UseRMS = from.UseRMS;
  to.Ex = from.Ex;
  to.IterNumb = from.IterNumb;
  to.UseIterNumb = from.UseIterNumb;
  to.MinRes = from.MinRes;
  to.MaxRes = from.MaxRes;
  to.EMinRes = from.EMinRes;
  to.EMaxRes = from.EMaxRes;
  to.RobustWeights = from.RobustWeights;
  to.DampingFac = from.DampingFac;
  to.Alfa = from.Alfa;
  to.InversionStyle = from.InversionStyle;
  to.ExtEdge = from.ExtEdge;
  to.FlatnessRatio = from.FlatnessRatio;
  to.NormalField = from.NormalField;
  to.Inclination = from.Inclination;
  to.Declination = from.Declination;
  to.Azimuth = from.Azimuth;
}

}  // namespace

StoredSettings SettingsOf(const Project& project, const QString& lastPath) {
  StoredSettings settings;
  CopyShared(project, settings);
  settings.LastPath = lastPath;
  return settings;
}

void ApplySettings(const StoredSettings& settings, Project& project) {
  CopyShared(settings, project);
}

}  // namespace halvex
