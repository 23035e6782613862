#pragma once
// A small synthetic survey for the inversion command: a ten-by-five mesh
// under flat ground, a magnetic block in columns 4-5 and rows 1-2 whose
// anomaly at twenty stations is the observed curve, and a start model of
// zeros in the section.

#include "app/project/project.h"
#include "engine/forward/forward.h"
#include "views/section_data/model_section_data.h"

namespace halvex::test {

inline constexpr int kInvColumns = 10;
inline constexpr int kInvRows = 5;
inline constexpr double kBlockValue = 0.05;

inline arofdoubleM InversionXNodes() {
  arofdoubleM x;
  for (int c = 0; c <= kInvColumns; ++c) x.push_back(100.0 * c);
  return x;
}

inline arofdoubleM InversionZNodes() { return {0.0, 40.0, 90.0, 150.0, 230.0, 330.0}; }

// The anomaly of the block at the stations, a metre above the ground.
inline tdata BlockSurvey(const Project& project) {
  Forward f;
  f.FieldMode = kMagneticMode;
  f.FieldGeometry = {static_cast<double>(project.Inclination), static_cast<double>(project.Declination),
                     static_cast<double>(project.Azimuth), project.NormalField};
  f.XNodes = InversionXNodes();
  f.ZNodes = InversionZNodes();
  f.ReliefShift = arofdoubleM(f.XNodes.size(), 0.0);
  f.Model = ararofdoubleM(kInvColumns, arofdoubleM(kInvRows, 0.0));
  for (int c = 4; c <= 5; ++c) {
    for (int r = 1; r <= 2; ++r) f.Model[c][r] = kBlockValue;
  }
  for (double x = 25.0; x < 1000.0; x += 50.0) {
    f.StationX.push_back(x);
    f.StationDepth.push_back(-1.0);
  }
  arofdoubleM field;
  f.CalcForward(true, field);
  tdata records;
  for (int i = 0; i < field.Length(); ++i) {
    records.push_back(tstation{f.StationX[i], field[i], 0.0, -1.0, 1.0, 1.0});
  }
  return records;
}

// Settings of a short smoothness-constrained run of three iterations.
inline void SetUpInversionProject(Project& project) {
  project.Inclination = 60;
  project.Declination = 0;
  project.Azimuth = 0;
  project.NormalField = 50000.0;
  project.MagData = BlockSurvey(project);
  project.HasMag = true;
  project.HasObserved = true;
  project.FieldMode = kMagneticMode;
  project.InversionStyle = TInversionStyle::Smoothness;
  project.MinRes = -1.0;
  project.MaxRes = 1.0;
  project.UseRMS = false;
  project.UseIterNumb = true;
  project.IterNumb = 3;
  project.DampingFac = 1.0;
  project.GeometryChanged = true;
  project.ProjectReady = false;
}

inline void InstallZeroModel(ModelSectionData& section) {
  section.InitModel(InversionXNodes(), InversionZNodes(), 0.0, arofcomplexM{});
  section.SetScale(1, -0.01, 0.06, 0.0);
  for (auto& column : section.FLayers[0]) {
    for (double& v : column) v = 0.0;
  }
}

// Mean squared residual of the active records, as the engine measures it.
inline double Misfit(const tdata& records) {
  double sum = 0.0;
  for (const tstation& s : records) sum += (s.Observed - s.Calculated) * (s.Observed - s.Calculated);
  return records.empty() ? 0.0 : sum / records.Length();
}

}  // namespace halvex::test
