// Writes a synthetic project of a chosen size for profiling the mesh
// inversion: a flat ground, a mesh of COLUMNS x ROWS cells, STATIONS evenly
// spaced stations, and the magnetic and gravity anomalies of one buried
// block (computed by the forward engine) with a little deterministic noise.
// The misfit stop rule is off, so a run goes on for the iteration count.
// With --graded the project is a GradedProfile (graded_profile.h): 3000 m,
// rows growing with depth, a body scaled to a peak of 20 nT and 20 mGal
// with noise of 0.5, whose inversion fits its data down to rounding.
//
// Usage: make_synthetic_project [--graded] COLUMNS ROWS STATIONS OUTPUT.igm [LENGTH]
// (LENGTH, metres of a graded profile: 3000 by default)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QString>

#include "app/project/project.h"
#include "deterministic_noise.h"
#include "field_of_bodies.h"
#include "graded_profile.h"
#include "app/files/project_file.h"
#include "engine/forward/forward.h"

namespace {

using namespace halvex;

constexpr double kLength = 2000.0;   // metres of profile
constexpr double kDepth = 500.0;     // metres of mesh below the ground
arofdoubleM FieldOfBlock(int mode, const arofdoubleM& x, const arofdoubleM& depth, double value) {
  tbody block;
  block.Value = value;
  block.Vertices = arofcomplexM{{900, 80}, {1150, 80}, {1150, 220}, {900, 220}};
  return FieldOfBodies(mode, x, depth, tbodies{block});
}

arofdoubleM EvenNodes(double length, int cells) {
  arofdoubleM nodes;
  for (int i = 0; i <= cells; ++i) nodes.push_back(length * i / cells);
  return nodes;
}

// The block of the plain project and its stations, a little above the
// ground.
void FillBlockSurvey(Project& project, int stations) {
  arofdoubleM x, magDepth, gravDepth;
  for (int i = 0; i < stations; ++i) {
    x.push_back(kLength * (i + 0.5) / stations);
    magDepth.push_back(-project.MagHeight);
    gravDepth.push_back(-project.GravHeight);
  }
  const arofdoubleM mag = FieldOfBlock(kMagneticMode, x, magDepth, 20.0);
  const arofdoubleM grav = FieldOfBlock(kGravityMode, x, gravDepth, 0.3);
  DeterministicNoise noise(20261214ULL);
  for (int i = 0; i < stations; ++i) {
    // Without relief the file's third column is the depth (negative above
    // the ground), and the reader takes it as it stands.
    project.MagData.push_back(tstation{x[i], mag[i] + noise.Next(0.5), 0.0, magDepth[i], magDepth[i], 1.0});
    project.GravData.push_back(tstation{x[i], grav[i] + noise.Next(0.005), 0.0, gravDepth[i], gravDepth[i], 1.0});
  }
}

void FillGradedSurvey(Project& project, const GradedProfile& mag, const GradedProfile& grav) {
  for (int i = 0; i < mag.StationX.Length(); ++i) {
    const double depth = mag.StationDepth[i];
    project.MagData.push_back(tstation{mag.StationX[i], mag.Observed[i], 0.0, depth, depth, 1.0});
    project.GravData.push_back(tstation{grav.StationX[i], grav.Observed[i], 0.0, depth, depth, 1.0});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool graded = argc > 1 && std::string_view(argv[1]) == "--graded";
  if (graded) {
    --argc;
    ++argv;
  }
  const double length = graded && argc == 6 ? std::atof(argv[5]) : GradedProfile::kLength;
  if (graded && argc == 6) --argc;
  if (argc != 5 || !(length > 0.0)) {
    std::fprintf(stderr, "usage: make_synthetic_project [--graded] COLUMNS ROWS STATIONS OUTPUT.igm [LENGTH]\n");
    return 1;
  }
  const int columns = std::atoi(argv[1]);
  const int rows = std::atoi(argv[2]);
  const int stations = std::atoi(argv[3]);
  if (columns < 1 || rows < 1 || stations < 2 || columns > 5000 || rows > 1000 || stations > 100000) {
    std::fprintf(stderr, "make_synthetic_project: sizes out of range\n");
    return 1;
  }
  Project project;
  arofdoubleM xNodes = EvenNodes(kLength, columns);
  arofdoubleM zNodes = EvenNodes(kDepth, rows);
  if (graded) {
    const GradedProfile mag(columns, rows, stations, kMagneticMode, length);
    const GradedProfile grav(columns, rows, stations, kGravityMode, length);
    FillGradedSurvey(project, mag, grav);
    xNodes = grav.XNodes;
    zNodes = grav.ZNodes;
  } else {
    FillBlockSurvey(project, stations);
  }
  project.HasMag = project.HasGrav = project.HasObserved = true;
  project.Inclination = static_cast<std::int32_t>(kWrittenInclinationDeg);
  project.NormalField = kWrittenNormalFieldNt;
  project.UseRMS = false;

  const auto cols = static_cast<std::size_t>(columns);
  const auto rws = static_cast<std::size_t>(rows);
  const ararofdoubleM values(cols, arofdoubleM(rws, 0.0));
  const ararofcomplexM limits(cols, arofcomplexM(rws, TComplexD{}));
  const ararofboolM fixed(cols, arofboolM(rws, BoolByte{0}));
  const SectionModelArrays model{xNodes, zNodes, values, limits, fixed, values, limits};
  const QString error = SaveProject(project, QString::fromLocal8Bit(argv[4]), true, true, model, {});
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
