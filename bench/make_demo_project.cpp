// Writes the example project examples/demo.igm: a profile of 100 stations
// over gently varying relief, with the magnetic and gravity anomalies of
// two buried bodies (computed by the forward engine) and a little
// deterministic noise, a configuration block and no model, so the program
// builds its default mesh on opening.
//
// Usage: make_demo_project [output.igm]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include <QString>

#include "app/project/project.h"
#include "deterministic_noise.h"
#include "field_of_bodies.h"
#include "app/files/project_file.h"
#include "engine/forward/forward.h"

namespace {

using namespace halvex;

constexpr double kMagHeight = 2.0;
constexpr double kGravHeight = 0.5;
constexpr int kStations = 100;

double Relief(double x) {
  return 150.0 + 8.0 * std::sin(2.0 * std::numbers::pi * x / 1500.0) +
         3.0 * std::cos(2.0 * std::numbers::pi * x / 530.0);
}

// Two bodies in depth below the highest relief point: a block and a
// dipping slab, each with a susceptibility (in the unit of the model
// section, the one its default colour scale of -100 to 100 is made for) and
// a density contrast (g/cm^3).
struct Body {
  arofcomplexM corners;  // top-left, top-right, bottom-right, bottom-left
  double susceptibility;
  double density;
};

const Body kBodies[] = {
    {arofcomplexM{{600, 60}, {800, 60}, {800, 160}, {600, 160}}, 20.0, 0.3},
    {arofcomplexM{{1200, 90}, {1500, 130}, {1500, 270}, {1200, 230}}, 10.0, -0.2},
};

// Anomaly of the bodies in one field mode at stations at the given
// elevations, by the engine's "Objects" route: the bodies are given as
// they are, with no mesh.
arofdoubleM FieldOfDemoBodies(int mode, const arofdoubleM& x, const arofdoubleM& depth) {
  tbodies bodies;
  for (const Body& body : kBodies) {
    tbody b;
    b.Value = mode == kGravityMode ? body.density : body.susceptibility;
    b.Vertices = body.corners;
    bodies.push_back(b);
  }
  return FieldOfBodies(mode, x, depth, bodies);
}

}  // namespace

int main(int argc, char** argv) {
  const QString output = QString::fromLocal8Bit(argc > 1 ? argv[1] : "examples/demo.igm");
  Project project;
  double reliefMax = -1e300;
  for (double x = 0.0; x <= 2000.0; x += 50.0) {
    project.ReliefPoints.push_back(TComplexD{x, Relief(x)});
    reliefMax = std::max(reliefMax, Relief(x));
  }
  project.HasRelief = true;

  arofdoubleM x, magElevation, gravElevation, magDepth, gravDepth;
  for (int i = 0; i < kStations; ++i) {
    const double position = 10.0 + 20.0 * i;
    // Heights in centimetres, as a levelled survey would give them.
    x.push_back(position);
    magElevation.push_back(std::round((Relief(position) + kMagHeight) * 100.0) / 100.0);
    gravElevation.push_back(std::round((Relief(position) + kGravHeight) * 100.0) / 100.0);
    magDepth.push_back(reliefMax - magElevation.back());
    gravDepth.push_back(reliefMax - gravElevation.back());
  }
  const arofdoubleM mag = FieldOfDemoBodies(kMagneticMode, x, magDepth);
  const arofdoubleM grav = FieldOfDemoBodies(kGravityMode, x, gravDepth);

  DeterministicNoise noise(20240601ULL);
  for (int i = 0; i < kStations; ++i) {
    const double magValue = std::round((mag[i] + noise.Next(0.5)) * 1000.0) / 1000.0;
    const double gravValue = std::round((grav[i] + noise.Next(0.005)) * 1e5) / 1e5;
    project.MagData.push_back(tstation{x[i], magValue, 0.0, 0.0, magElevation[i], 1.0});
    project.GravData.push_back(tstation{x[i], gravValue, 0.0, 0.0, gravElevation[i], 1.0});
  }
  project.HasMag = project.HasGrav = project.HasObserved = true;
  project.Inclination = static_cast<std::int32_t>(kWrittenInclinationDeg);
  project.NormalField = kWrittenNormalFieldNt;

  const arofdoubleM noNodes;
  const ararofdoubleM noValues;
  const ararofcomplexM noLimits;
  const ararofboolM noFlags;
  const SectionModelArrays noModel{noNodes, noNodes, noValues, noLimits,
                                   noFlags, noValues, noLimits};
  const QString error = SaveProject(project, output, true, false, noModel, {});
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
