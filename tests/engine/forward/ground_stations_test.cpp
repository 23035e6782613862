// Stations on the ground: at mesh nodes (cell corners) and between them (on
// the cells' top edges), over a level and a sloping relief. The field there
// is the limit of the field a sensor measures as it comes down to the
// ground, which a station a hair above gives independently.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/forward/forward.h"

namespace halvex {
namespace {

constexpr double kHair = 1e-7;  // metres above the ground

struct Ground {
  const char* what;
  arofdoubleM relief;  // per x node
};

// Four columns 100 m wide and three rows; every cell has its own value.
Forward GroundMesh(int mode, const Ground& ground) {
  Forward f;
  f.FieldMode = mode;
  f.FieldGeometry = {60, 10, 35, 50000};
  f.XNodes = {0, 100, 200, 300, 400};
  f.ZNodes = {0, 50, 120, 200};
  f.ReliefShift = ground.relief;
  f.Model = ararofdoubleM{{0.5, 1.0, -0.3}, {2.0, 0.2, 0.7}, {-1.0, 0.4, 1.1}, {0.8, -0.6, 0.3}};
  f.BuildBodiesFromMesh();
  return f;
}

// The nodes on the ground and the midpoints of the top edges between them,
// then the same places kHair above, and (with twice) 2 kHair above.
void PlaceStations(Forward& f, bool nodes, bool between, bool twice = false) {
  f.StationX.clear();
  f.StationDepth.clear();
  for (int pass = 0; pass < (twice ? 3 : 2); ++pass) {
    for (int i = 0; i + 1 < f.XNodes.Length(); ++i) {
      const double left = f.MeshNodeDepth(i, 0);
      const double right = f.MeshNodeDepth(i + 1, 0);
      const double lift = pass * kHair;
      if (nodes) {
        f.StationX.push_back(f.XNodes[i]);
        f.StationDepth.push_back(left - lift);
      }
      if (between) {
        f.StationX.push_back(0.5 * (f.XNodes[i] + f.XNodes[i + 1]));
        f.StationDepth.push_back(0.5 * (left + right) - lift);
      }
    }
  }
}

const Ground kGrounds[] = {{"level", {0, 0, 0, 0, 0}}, {"sloping", {0, 6, 20, 11, 3}}};

double LargestMagnitude(const arofdoubleM& values) {
  double largest = 0.0;
  for (double v : values) largest = std::max(largest, std::fabs(v));
  return largest;
}

// Gravity is continuous everywhere: at corners the r ln r terms tend to 0.
// Its vertical gradient (about 2 pi G per metre for a density of 1) moves
// the field by some 4e-9 mGal over kHair, so the limit is taken from the
// fields at kHair and 2 kHair: 2 g(h) - g(2h) leaves O(h^2) over an edge
// and O(h) with a coefficient of a few G at a corner (h ln h terms).
TEST(GroundStations, GravityIsFiniteAndContinuousAtNodesAndBetweenThem) {
  for (const Ground& ground : kGrounds) {
    Forward f = GroundMesh(kGravityMode, ground);
    PlaceStations(f, true, true, true);
    arofdoubleM field;
    f.CalcForward(true, field);
    const int third = field.Length() / 3;
    const double scale = LargestMagnitude(field);
    for (int s = 0; s < third; ++s) {
      ASSERT_TRUE(std::isfinite(field[s])) << ground.what << " station " << s;
      const double limit = 2.0 * field[s + third] - field[s + 2 * third];
      EXPECT_NEAR(field[s], limit, 1e-9 * scale) << ground.what << " station " << s;
    }
  }
}

// On a top edge a sensor measures the field of the air side (the limit
// taken from kHair and 2 kHair above, as for gravity); the forward problem
// (kernel) and the sensitivities (body fields) give the same limit, so the
// field is the sum of the cells' fields times their values.
TEST(GroundStations, MagneticOnTopEdgesIsTheAirSideInFieldAndBodyFieldsAlike) {
  for (const Ground& ground : kGrounds) {
    Forward f = GroundMesh(kMagneticMode, ground);
    PlaceStations(f, false, true, true);
    arofdoubleM field;
    f.CalcForward(true, field);
    const int third = field.Length() / 3;
    const double scale = LargestMagnitude(field);
    arofdoubleM summed(static_cast<std::size_t>(field.Length()), 0.0);
    for (int b = 0; b < static_cast<int>(f.Bodies.size()); ++b) {
      arofdoubleM unit;
      f.CalcBodyField(f.StationX, f.StationDepth, b, unit);
      for (int s = 0; s < field.Length(); ++s) summed[s] += f.Bodies[b].Value * unit[s];
    }
    for (int s = 0; s < third; ++s) {
      const double limit = 2.0 * field[s + third] - field[s + 2 * third];
      EXPECT_NEAR(field[s], limit, 1e-9 * scale) << ground.what << " station " << s;
      EXPECT_NEAR(field[s], summed[s], 1e-12 * scale) << ground.what << " station " << s;
    }
  }
}

// At a node where the magnetisation changes the field grows without bound
// (as ln r) towards it: no value. Where every cell around is 0 there is
// nothing to diverge.
TEST(GroundStations, MagneticAtAMagnetisedNodeHasNoValue) {
  Forward f = GroundMesh(kMagneticMode, kGrounds[1]);
  PlaceStations(f, true, false);
  f.Model[0] = arofdoubleM{0.0, 0.0, 0.0};  // node 0 touches only column 0
  arofdoubleM field;
  f.CalcForward(true, field);
  const int half = field.Length() / 2;
  EXPECT_TRUE(std::isfinite(field[0]));
  for (int s = 1; s < half; ++s) EXPECT_TRUE(std::isnan(field[s])) << s;
  for (int s = half; s < field.Length(); ++s) EXPECT_TRUE(std::isfinite(field[s])) << s;
}

}  // namespace
}  // namespace halvex
