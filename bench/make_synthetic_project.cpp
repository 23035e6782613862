// Writes a synthetic project of a chosen size for profiling the mesh
// inversion: a flat ground, a mesh of COLUMNS x ROWS cells, STATIONS evenly
// spaced stations, and the magnetic and gravity anomalies of one buried
// block (computed by the forward engine) with a little deterministic noise.
// The misfit stop rule is off, so a run goes on for the iteration count.
// With --graded the project is a GradedProfile (graded_profile.h): 3000 m,
// rows growing with depth, a body scaled to a peak of 20 nT and 20 mGal
// with noise of 0.5, whose inversion fits its data down to rounding.
// With --fixed every cell is fixed and the model holds the block (each
// mode's value in the cells whose centre lies inside it), so a mesh run
// has nothing to fit while the model still has a field.
//
// Usage: make_synthetic_project [--graded] [--fixed] COLUMNS ROWS STATIONS OUTPUT.igm [LENGTH]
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
// The block of the plain project: its corners and its value per mode.
constexpr double kBlockLeft = 900.0, kBlockRight = 1150.0, kBlockTop = 80.0, kBlockBottom = 220.0;
constexpr double kBlockMagValue = 20.0;
constexpr double kBlockGravValue = 0.3;

arofdoubleM FieldOfBlock(int mode, const arofdoubleM& x, const arofdoubleM& depth, double value) {
  tbody block;
  block.Value = value;
  block.Vertices = arofcomplexM{{kBlockLeft, kBlockTop}, {kBlockRight, kBlockTop}, {kBlockRight, kBlockBottom},
                                {kBlockLeft, kBlockBottom}};
  return FieldOfBodies(mode, x, depth, tbodies{block});
}

// Value in the cells whose centre lies inside the block, 0 elsewhere.
ararofdoubleM BlockModel(const arofdoubleM& xNodes, const arofdoubleM& zNodes, double value) {
  ararofdoubleM model(static_cast<std::size_t>(xNodes.Length() - 1),
                      arofdoubleM(static_cast<std::size_t>(zNodes.Length() - 1), 0.0));
  for (int c = 0; c < model.Length(); ++c) {
    const double x = (xNodes[c] + xNodes[c + 1]) / 2;
    for (int r = 0; r < model[c].Length(); ++r) {
      const double z = (zNodes[r] + zNodes[r + 1]) / 2;
      if (x > kBlockLeft && x < kBlockRight && z > kBlockTop && z < kBlockBottom) model[c][r] = value;
    }
  }
  return model;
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
  const arofdoubleM mag = FieldOfBlock(kMagneticMode, x, magDepth, kBlockMagValue);
  const arofdoubleM grav = FieldOfBlock(kGravityMode, x, gravDepth, kBlockGravValue);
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
  bool graded = false, fixedCells = false;
  for (; argc > 1 && std::string_view(argv[1]).starts_with("--"); --argc, ++argv) {
    const std::string_view flag = argv[1];
    graded = graded || flag == "--graded";
    fixedCells = fixedCells || flag == "--fixed";
    if (flag != "--graded" && flag != "--fixed") argc = 0;  // the usage below
  }
  const double length = graded && argc == 6 ? std::atof(argv[5]) : GradedProfile::kLength;
  if (graded && argc == 6) --argc;
  if (argc != 5 || !(length > 0.0)) {
    std::fprintf(stderr,
                 "usage: make_synthetic_project [--graded] [--fixed] COLUMNS ROWS STATIONS OUTPUT.igm [LENGTH]\n");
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
  // The active mode's values first, then the other mode's.
  const bool magnetic = project.FieldMode == kMagneticMode;
  const double activeValue = magnetic ? kBlockMagValue : kBlockGravValue;
  const double otherValue = magnetic ? kBlockGravValue : kBlockMagValue;
  const ararofdoubleM values = fixedCells ? BlockModel(xNodes, zNodes, activeValue) : ararofdoubleM(cols, arofdoubleM(rws, 0.0));
  const ararofdoubleM otherValues = fixedCells ? BlockModel(xNodes, zNodes, otherValue) : values;
  const ararofcomplexM limits(cols, arofcomplexM(rws, TComplexD{}));
  const ararofboolM fixed(cols, arofboolM(rws, static_cast<BoolByte>(fixedCells ? 1 : 0)));
  const SectionModelArrays model{xNodes, zNodes, values, limits, fixed, otherValues, limits};
  const QString error = SaveProject(project, QString::fromLocal8Bit(argv[4]), true, true, model, {});
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
