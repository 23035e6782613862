/*
 * Checks analytic derivatives of the field with respect to polygon corner coordinates against
 * central differences with h = 1e-4. The levels checked are: VertexDerivKernelX/Z against EdgeTerm
 * for a single edge, CalcVertexDerivative against whole forward runs of a quadrilateral, and
 * CalcObjectsJacobian rows against corner moves scaled by each parameter's range. The tolerance is
 * 1e-6 times the larger of 1 and the numeric derivative, which leaves room for the O(h^2)
 * difference error.
 */
#include "engine/forward/vertex_derivatives.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/inversion/objects_jacobian.h"

namespace halvex {
namespace {

const TFieldGeometry kGeometry{60.0, 10.0, 35.0, 50000.0};

struct Corner {
  bool alongX;
  EdgeEnd end;
};

// The edge term of a body of value Value, moved by h along one coordinate
// of one end.
double MovedTerm(int mode, TComplexD from, TComplexD to, TComplexD station, double value, Corner c,
                 double h) {
  // from and to are copies, so moving the named end through this reference never touches the
  // caller's edge.
  TComplexD& moved = c.end == EdgeEnd::First ? from : to;
  (c.alongX ? moved.re : moved.im) += h;
  return value * EdgeTerm(mode, from, to, station, MakeMagneticDirection(kGeometry), EdgeSignRule::ZeroPositive);
}

// The analytic kernels take the value themselves, so their result compares directly with value
// times EdgeTerm.
double Kernel(int mode, TComplexD from, TComplexD to, TComplexD station, double value, Corner c) {
  const MagneticDirection unit = MakeMagneticDirection(kGeometry);
  return c.alongX ? VertexDerivKernelX(mode, c.end, from, to, station, value, unit)
                  : VertexDerivKernelZ(mode, c.end, from, to, station, value, unit);
}

TEST(VertexDerivKernels, AgreeWithCentralDifferencesOfTheEdgeTerm) {
  // The edges are one slanted, one horizontal running toward negative x, and one vertical. The
  // stations lie near, far, and below the edges.
  const TComplexD edges[][2] = {{{-10, 12}, {25, 40}}, {{30, 80}, {-20, 80}}, {{5, 10}, {5, 60}}};
  const TComplexD stations[] = {{0, 0}, {100, -5}, {-300, 2}, {17, 95}, {-60, 30}};
  const Corner corners[] = {{true, EdgeEnd::First}, {false, EdgeEnd::First}, {true, EdgeEnd::Second},
                            {false, EdgeEnd::Second}};
  const double value = 0.7;
  const double h = 1e-4;
  for (int mode : {kMagneticMode, kGravityMode}) {
    for (const auto& edge : edges) {
      for (const TComplexD& s : stations) {
        for (const Corner& c : corners) {
          // The step is taken on both sides, so the error is of order h^2, about 1e-8 times the
          // third derivative.
          const double numeric = (MovedTerm(mode, edge[0], edge[1], s, value, c, h) -
                                  MovedTerm(mode, edge[0], edge[1], s, value, c, -h)) /
                                 (2 * h);
          const double exact = Kernel(mode, edge[0], edge[1], s, value, c);
          EXPECT_NEAR(exact, numeric, 1e-6 * std::max(1.0, std::fabs(numeric)))
              << "mode " << mode << " station " << s.re << "," << s.im << " x " << c.alongX << " end "
              << (c.end == EdgeEnd::First ? 1 : 2);
        }
      }
    }
  }
}

// A body under seven stations, one of them below its top.
Forward Survey(int mode) {
  // Seven stations from x -150 to 150 in steps of 50. The one at x 100 lies at depth 35, below the
  // body's top at 20 to 25. Corners run top-left, top-right, bottom-right, bottom-left.
  Forward f;
  f.InversionStyle = TInversionStyle::Objects;
  f.FieldMode = mode;
  f.FieldGeometry = kGeometry;
  for (double x = -150; x <= 150; x += 50) {
    f.StationX.push_back(x);
    f.StationDepth.push_back(x == 100 ? 35.0 : -1.0);
  }
  tbody b;
  b.Value = 0.3;
  b.Vertices = arofcomplexM{{-40, 20}, {35, 25}, {50, 90}, {-30, 80}};
  f.Bodies.push_back(b);
  return f;
}

// f is taken by value, so each call changes only its own copy. The plus and minus runs therefore
// start from the same body.
arofdoubleM FieldWith(Forward f, const tbody& body) {
  f.Bodies[0] = body;
  arofdoubleM field;
  f.CalcForward(false, field);
  return field;
}

TEST(CalcVertexDerivative, IsTheDerivativeOfTheBodysFieldAtEveryStation) {
  const double h = 1e-4;
  for (int mode : {kMagneticMode, kGravityMode}) {
    const Forward f = Survey(mode);
    for (int coordinate : {0, 1}) {
      for (int v = 0; v < 4; ++v) {
        tbody plus = f.Bodies[0], minus = f.Bodies[0];
        (coordinate == 0 ? plus.Vertices[v].re : plus.Vertices[v].im) += h;
        (coordinate == 0 ? minus.Vertices[v].re : minus.Vertices[v].im) -= h;
        const arofdoubleM up = FieldWith(f, plus), down = FieldWith(f, minus);
        arofdoubleM D;
        // coordinate 0 moves corner v along x and 1 along depth. D holds one derivative per
        // station.
        CalcVertexDerivative(f, coordinate, f.Bodies[0], v, D);
        ASSERT_EQ(D.Length(), f.StationX.Length());
        for (int s = 0; s < D.Length(); ++s) {
          const double numeric = (up[s] - down[s]) / (2 * h);
          EXPECT_NEAR(D[s], numeric, 1e-6 * std::max(1.0, std::fabs(numeric)))
              << "mode " << mode << " coordinate " << coordinate << " corner " << v << " station " << s;
        }
      }
    }
  }
}

// A depth array of length 1 for 7 stations must give exactly the same result as explicit zero
// depths.
TEST(CalcVertexDerivative, DepthsOfAnotherLengthPutEveryStationAtDepthZero) {
  Forward f = Survey(kGravityMode);
  arofdoubleM atZero, withShortDepths;
  f.StationDepth = arofdoubleM(f.StationX.size(), 0.0);
  CalcVertexDerivative(f, 1, f.Bodies[0], 2, atZero);
  f.StationDepth = {5.0};
  CalcVertexDerivative(f, 1, f.Bodies[0], 2, withShortDepths);
  EXPECT_EQ(withShortDepths, atZero);
}

// The Jacobian of the normalised parameters: each row against the field of
// the body with its corners moved as that row says, times the parameter's
// range. Width moves the right-hand corners alone, height the bottom ones.
TEST(CalcObjectsJacobian, RowsAreCornerMovesScaledByTheParameterRanges) {
  Forward f = Survey(kMagneticMode);
  ObjectsSectionInputs section;
  section.XAxisMinimum = -200;
  section.XAxisMaximum = 200;
  section.DepthAxisMaximum = 300;
  // J must hold 5 rows, one per ObjectParam, each with a value per station.
  const ObjectsParameters params(ComputeObjectBounds(f.StationX, section, -1.0, 2.0), section);
  ararofdoubleM J;
  CalcObjectsJacobian(f, params, J);
  ASSERT_EQ(J.Length(), 5);

  const double h = 1e-4;
  struct Move {
    int row;
    bool corner[4];
    bool alongX;
  };
  // The flags follow the vertex order. Width moves corners 1 and 2 along x, height moves corners 2
  // and 3 in depth, and centre and top depth move all four.
  const Move moves[] = {{ObjectParam::Width, {false, true, true, false}, true},
                        {ObjectParam::Height, {false, false, true, true}, false},
                        {ObjectParam::Centre, {true, true, true, true}, true},
                        {ObjectParam::TopDepth, {true, true, true, true}, false}};
  for (const Move& m : moves) {
    tbody plus = f.Bodies[0], minus = f.Bodies[0];
    for (int v = 0; v < 4; ++v) {
      if (!m.corner[v]) continue;
      (m.alongX ? plus.Vertices[v].re : plus.Vertices[v].im) += h;
      (m.alongX ? minus.Vertices[v].re : minus.Vertices[v].im) -= h;
    }
    const arofdoubleM up = FieldWith(f, plus), down = FieldWith(f, minus);
    // The reciprocal of ObjectParamScale turns a derivative per metre into one per unit of the
    // normalised parameter.
    const double range = 1.0 / params.ObjectParamScale(m.row);
    for (int s = 0; s < f.StationX.Length(); ++s) {
      const double numeric = (up[s] - down[s]) / (2 * h) * range;
      EXPECT_NEAR(J[m.row][s], numeric, 1e-6 * std::max(1.0, std::fabs(numeric))) << "row " << m.row;
    }
  }
  // Value: the field is linear in it.
  arofdoubleM unit;
  // The field is linear in Value, so its row is the body's unit field times a fixed factor, 3.0
  // with these bounds.
  f.CalcBodyField(f.StationX, f.StationDepth, 0, unit);
  for (int s = 0; s < f.StationX.Length(); ++s) EXPECT_DOUBLE_EQ(J[ObjectParam::Value][s], unit[s] * 3.0);
}

}  // namespace
}  // namespace halvex
