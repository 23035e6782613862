// The forward problem against closed-form anomalies written independently
// of the edge terms: a two-dimensional rectangular prism (corner sums of
// angles and logarithms) and a horizontal circular cylinder (a line mass and
// a line dipole), for gravity and for induced magnetisation at several field
// inclinations, declinations and profile azimuths.
//
// Units: densities in g/cm^3 give mGal with G = 6.6732e-11; a cell value v
// in the magnetic mode is an SI susceptibility of 4 pi 1e-4 v.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/forward/forward.h"

namespace halvex {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoG = 2.0 * 0.0066732;  // 2 G, for g/cm^3, metres and mGal

struct Direction {
  double inclination, declination, azimuth;
};

const Direction kDirections[] = {
    {90, 0, 0}, {0, 0, 0}, {60, 10, 35}, {-45, 0, 90}, {30, 20, 200}, {75, -5, 180},
};

// Along-profile and downward shares of a unit vector along the field.
struct Shares {
  double along, down;
};

Shares SharesOf(const Direction& d) {
  const double i = d.inclination * kPi / 180.0;
  const double ad = (d.azimuth - d.declination) * kPi / 180.0;
  return {std::cos(i) * std::cos(ad), std::sin(i)};
}

// Total-field anomaly of induced magnetisation, from the two area integrals
// of the 2D dipole field: J1 = int (x^2 - z^2) / r^4, J2 = int 2 x z / r^4.
double MagneticFromIntegrals(double value, double field, const Shares& s, double j1, double j2) {
  const double chiOver2Pi = 2e-4 * value;  // (4 pi 1e-4 value) / (2 pi)
  return chiOver2Pi * field *
         ((s.along * s.along - s.down * s.down) * j1 + 2.0 * s.along * s.down * j2);
}

// Corner sum f(x2, z2) - f(x1, z2) - f(x2, z1) + f(x1, z1) over a rectangle
// given relative to the station.
template <class F>
double CornerSum(double x1, double x2, double z1, double z2, F f) {
  return f(x2, z2) - f(x1, z2) - f(x2, z1) + f(x1, z1);
}

struct Prism {
  double left, right, top, bottom;
};

double PrismGravity(const Prism& p, double sx, double sz) {
  auto f = [](double x, double z) {
    return x * std::log(std::hypot(x, z)) + z * std::atan2(x, z);
  };
  return kTwoG * CornerSum(p.left - sx, p.right - sx, p.top - sz, p.bottom - sz, f);
}

double PrismMagnetic(const Prism& p, double sx, double sz, const Direction& d, double field) {
  const double x1 = p.left - sx, x2 = p.right - sx, z1 = p.top - sz, z2 = p.bottom - sz;
  const double j1 = -CornerSum(x1, x2, z1, z2, [](double x, double z) { return std::atan2(z, x); });
  const double j2 =
      -CornerSum(x1, x2, z1, z2, [](double x, double z) { return std::log(std::hypot(x, z)); });
  return MagneticFromIntegrals(1.0, field, SharesOf(d), j1, j2);
}

struct Cylinder {
  double x, z, area;
};

double CylinderGravity(const Cylinder& c, double sx, double sz) {
  const double x = c.x - sx, z = c.z - sz;
  return kTwoG * c.area * z / (x * x + z * z);
}

double CylinderMagnetic(const Cylinder& c, double sx, double sz, const Direction& d,
                        double field) {
  const double x = c.x - sx, z = c.z - sz, r2 = x * x + z * z;
  return MagneticFromIntegrals(1.0, field, SharesOf(d), c.area * (x * x - z * z) / (r2 * r2),
                               c.area * 2.0 * x * z / (r2 * r2));
}

std::vector<double> Profile() {
  std::vector<double> x;
  for (double s = -400; s <= 600; s += 37.5) x.push_back(s);
  return x;
}

// Compares a computed profile with the oracle, relative to its largest value
// so that zero crossings do not demand impossible digits.
void ExpectProfile(const arofdoubleM& computed, const std::vector<double>& expected,
                   double relative, const char* what) {
  double peak = 0.0;
  for (double v : expected) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0);
  for (std::size_t s = 0; s < expected.size(); ++s) {
    EXPECT_NEAR(computed[s], expected[s], relative * peak) << what << " station " << s;
  }
}

// A flat 10 x 10 m mesh from x = 0 to 200 and depth 0 to 100; the cells of
// one block hold 1, the rest 0, so the shared inner edges must cancel.
Forward MeshWithBlock(int mode, const Direction& d, double stationDepth) {
  Forward f;
  f.FieldMode = mode;
  f.FieldGeometry = {d.inclination, d.declination, d.azimuth, 50000};
  f.XNodes = arofdoubleM(21);
  f.ReliefShift = arofdoubleM(21);
  for (int i = 0; i <= 20; ++i) f.XNodes[i] = 10.0 * i;
  f.ZNodes = arofdoubleM(11);
  for (int j = 0; j <= 10; ++j) f.ZNodes[j] = 10.0 * j;
  f.Model = ararofdoubleM(20, arofdoubleM(10));
  for (int c = 6; c < 14; ++c) {
    for (int r = 2; r < 6; ++r) f.Model[c][r] = 1.0;
  }
  for (double x : Profile()) {
    f.StationX.push_back(x);
    f.StationDepth.push_back(stationDepth);
  }
  return f;
}

TEST(ForwardOracle, BlockOfMeshCellsIsTheRectangularPrism) {
  const Prism block{60, 140, 20, 60};
  for (double stationDepth : {0.0, -15.0}) {
    for (const Direction& d : kDirections) {
      for (int mode : {kMagneticMode, kGravityMode}) {
        Forward f = MeshWithBlock(mode, d, stationDepth);
        arofdoubleM field;
        f.CalcForward(true, field);
        std::vector<double> expected;
        for (double x : Profile()) {
          expected.push_back(mode == kGravityMode ? PrismGravity(block, x, stationDepth)
                                                  : PrismMagnetic(block, x, stationDepth, d, 50000));
        }
        ExpectProfile(field, expected, 1e-6, mode == kGravityMode ? "gravity" : "magnetic");
      }
    }
  }
}

tbody PolygonCylinder(double xc, double zc, double radius, int sides, double* area) {
  tbody body;
  body.Value = 1.0;
  // Corners run the same way round as the cells: along the top with rising
  // x, then down the right side.
  for (int k = 0; k < sides; ++k) {
    const double t = 2.0 * kPi * k / sides;
    body.Vertices.push_back({xc + radius * std::cos(t), zc + radius * std::sin(t)});
  }
  *area = 0.5 * sides * radius * radius * std::sin(2.0 * kPi / sides);
  return body;
}

TEST(ForwardOracle, FinePolygonIsTheHorizontalCylinder) {
  double area = 0.0;
  const tbody cylinder = PolygonCylinder(80, 60, 25, 720, &area);
  const Cylinder oracle{80, 60, area};
  for (const Direction& d : kDirections) {
    for (int mode : {kMagneticMode, kGravityMode}) {
      Forward f;
      f.InversionStyle = TInversionStyle::Objects;
      f.FieldMode = mode;
      f.FieldGeometry = {d.inclination, d.declination, d.azimuth, 50000};
      f.Bodies = tbodies{cylinder};
      std::vector<double> expected;
      for (double x : Profile()) {
        f.StationX.push_back(x);
        f.StationDepth.push_back(-5.0);
        expected.push_back(mode == kGravityMode ? CylinderGravity(oracle, x, -5.0)
                                                : CylinderMagnetic(oracle, x, -5.0, d, 50000));
      }
      arofdoubleM field;
      f.CalcForward(true, field);
      ExpectProfile(field, expected, 1e-6, mode == kGravityMode ? "gravity" : "magnetic");
    }
  }
}

// Cells whose centres fall inside the circle; the staircase outline only
// approximates the cylinder, so a percent is all it can give.
TEST(ForwardOracle, FineMeshCellsApproximateTheHorizontalCylinder) {
  const double xc = 100, zc = 50, radius = 20, cell = 1.0;
  for (const Direction& d : {kDirections[0], kDirections[2]}) {
    for (int mode : {kMagneticMode, kGravityMode}) {
      Forward f;
      f.FieldMode = mode;
      f.FieldGeometry = {d.inclination, d.declination, d.azimuth, 50000};
      for (int i = 0; i <= 60; ++i) f.XNodes.push_back(70 + cell * i);
      for (int j = 0; j <= 60; ++j) f.ZNodes.push_back(20 + cell * j);
      f.ReliefShift = arofdoubleM(61);
      f.Model = ararofdoubleM(60, arofdoubleM(60));
      int inside = 0;
      for (int c = 0; c < 60; ++c) {
        for (int r = 0; r < 60; ++r) {
          const double x = 70 + cell * (c + 0.5) - xc, z = 20 + cell * (r + 0.5) - zc;
          if (x * x + z * z < radius * radius) {
            f.Model[c][r] = 1.0;
            ++inside;
          }
        }
      }
      const Cylinder oracle{xc, zc, inside * cell * cell};
      std::vector<double> expected;
      for (double x : Profile()) {
        f.StationX.push_back(x);
        f.StationDepth.push_back(0.0);
        expected.push_back(mode == kGravityMode ? CylinderGravity(oracle, x, 0.0)
                                                : CylinderMagnetic(oracle, x, 0.0, d, 50000));
      }
      arofdoubleM field;
      f.CalcForward(true, field);
      ExpectProfile(field, expected, 1e-2, mode == kGravityMode ? "gravity" : "magnetic");
    }
  }
}

}  // namespace
}  // namespace halvex
