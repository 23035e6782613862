// Writes a synthetic project of a chosen size for profiling the mesh
// inversion: a flat ground, a mesh of COLUMNS x ROWS cells, STATIONS evenly
// spaced stations, and the magnetic and gravity anomalies of one buried
// block (computed by the forward engine) with a little deterministic noise.
// The misfit stop rule is off, so a run goes on for the iteration count.
//
// Usage: make_synthetic_project COLUMNS ROWS STATIONS OUTPUT.igm

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "app/project/project.h"
#include "deterministic_noise.h"
#include "field_of_bodies.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_synthetic_project COLUMNS ROWS STATIONS OUTPUT.igm\n");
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
  project.HasMag = project.HasGrav = project.HasObserved = true;
  project.Inclination = static_cast<std::int32_t>(kWrittenInclinationDeg);
  project.NormalField = kWrittenNormalFieldNt;
  project.UseRMS = false;
  project.MinRMS = 0.0;

  const arofdoubleM xNodes = EvenNodes(kLength, columns);
  const arofdoubleM zNodes = EvenNodes(kDepth, rows);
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
