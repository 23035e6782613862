/*
 * Tests Forward, which turns bodies into a kernel of one value per body and station and sums value
 * times kernel into CalcData, copying it into the caller's field. In Objects style the polygons in
 * Bodies are used as they stand. In mesh style, CalcForward builds one four-corner body per cell,
 * column by column, from XNodes, ZNodes, ReliefShift and Model. CalcForward(false, ...) keeps the
 * old geometry and kernel but must still rebuild the kernel when the stations, the field mode or
 * the field direction change. The tests also check edge and corner stations, agreement with
 * PolygonTerm, results that do not depend on the thread count, and IndexError on mismatched sizes.
 */
#include "engine/forward/forward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/forward/edge_terms.h"
#include "engine/base/errors.h"
#include "engine/forward/mesh_drape.h"

namespace halvex {
namespace {

// Corners run top-left, top-right, bottom-right, bottom-left, with depth increasing downward. This
// is the order the mesh bodies use.
tbody Rectangle(double left, double right, double top, double bottom, double value = 1.0) {
  tbody body;
  body.Value = value;
  body.Vertices = arofcomplexM{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  return body;
}

// Objects style: the bodies are taken as given.
Forward ObjectsForward(int mode, const TFieldGeometry& geometry, tbodies bodies,
                       arofdoubleM x, arofdoubleM depth) {
  Forward f;
  f.InversionStyle = TInversionStyle::Objects;
  f.FieldMode = mode;
  f.FieldGeometry = geometry;
  f.Bodies = std::move(bodies);
  f.StationX = std::move(x);
  f.StationDepth = std::move(depth);
  return f;
}

// A single station at x 0 and depth 0, in a field with declination 0, azimuth 0 and a normal field
// of 50000. Passing true makes CalcForward build the kernel afresh.
double FieldAtOrigin(int mode, double inclination, const tbody& body) {
  Forward f = ObjectsForward(mode, {inclination, 0, 0, 50000}, tbodies{body}, {0.0}, {0.0});
  arofdoubleM field;
  f.CalcForward(true, field);
  return field[0];
}

TEST(ForwardObjects, KnownAnomaliesAtTheOrigin) {
  const tbody wide = Rectangle(-100000, 100000, 100, 101);
  const tbody square = Rectangle(-10, 10, 10, 30);
  struct Case {
    const char* what;
    int mode;
    double inclination;
    tbody body;
    double expected, tolerance;
  };
  const Case cases[] = {
      {"wide slab, gravity", kGravityMode, 90, wide, 2 * std::numbers::pi * 0.0066732, 1e-4},
      {"square, gravity", kGravityMode, 90, square, 0.263, 5e-4},
      {"square, vertical field", kMagneticMode, 90, square, 9.27, 5e-3},
      {"square, horizontal field", kMagneticMode, 0, square, -9.27, 5e-3},
      {"wide slab, vertical field", kMagneticMode, 90, wide, 0.0, 1e-3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FieldAtOrigin(c.mode, c.inclination, c.body), c.expected, c.tolerance) << c.what;
  }
}

TEST(ForwardObjects, StationOnAnEdgeSeesInsideInTheFieldAndOutsideInTheBodyField) {
  for (int mode : {kMagneticMode, kGravityMode}) {
    Forward f = ObjectsForward(mode, {90, 0, 0, 50000}, tbodies{Rectangle(-10, 10, 10, 30)},
                               {0.0}, {10.0});
    arofdoubleM field, bodyField;
    f.CalcForward(true, field);
    f.CalcBodyField(f.StationX, f.StationDepth, 0, bodyField);
    if (mode == kMagneticMode) {
      EXPECT_NEAR(field[0], -40.7, 0.05);
      EXPECT_NEAR(bodyField[0], 22.1, 0.05);
    } else {
      EXPECT_NEAR(field[0], bodyField[0], 1e-12);
    }
  }
}

// With value 0 the summed field is exactly zero. The kernel, indexed [body][station], still holds
// the 0.263 mGal per unit density found for the same square in the first test.
TEST(ForwardObjects, ZeroValueBodyAddsNothingButItsKernelRowIsComputed) {
  Forward f = ObjectsForward(kGravityMode, {}, tbodies{Rectangle(-10, 10, 10, 30, 0.0)},
                             {0.0, 50.0}, {0.0, 0.0});
  arofdoubleM field;
  f.CalcForward(true, field);
  EXPECT_EQ(field, (arofdoubleM{0.0, 0.0}));
  EXPECT_NEAR(f.Kernel[0][0], 0.263, 5e-4);
}

// Station 0 at (-10, 10) is exactly the square's top-left corner. Station 1 at the origin shows
// the NaN stays confined to the corner station.
TEST(ForwardObjects, StationOnACornerGivesNotANumber) {
  Forward f = ObjectsForward(kGravityMode, {}, tbodies{Rectangle(-10, 10, 10, 30)},
                             {-10.0, 0.0}, {10.0, 0.0});
  arofdoubleM field;
  f.CalcForward(true, field);
  EXPECT_TRUE(std::isnan(field[0]));
  EXPECT_FALSE(std::isnan(field[1]));
}

// A small draped mesh: 3 columns, 2 rows, relief lowest at node 2.
class ForwardMesh : public ::testing::Test {
 protected:
  // Model is indexed [column][row]. Four x nodes and three z nodes give 3 columns of 2 rows.
  // Negative StationDepth places a station above depth 0.
  void SetUp() override {
    f.FieldMode = kGravityMode;
    f.FieldGeometry = {65, 5, 30, 48000};
    f.XNodes = {0, 100, 200, 300};
    f.ZNodes = {0, 50, 100};
    f.ReliefShift = {0, 4, 12, 6};
    f.ReliefStretch = 1.0;
    f.Model = ararofdoubleM{{1, 2}, {0, 3}, {-1, 0.5}};
    // The last station lies inside the mesh on the edge shared by the top
    // cells of columns 0 and 1.
    f.StationX = {-50, 20, 150, 260, 400, 100};
    f.StationDepth = {-2, -2, -5, -3, -1, 30};
  }

  Forward f;
  arofdoubleM field;
};

// The body index is column * rows + row, so index 3 is column 1, row 1. At stretch 1 the bottom
// lies flat at 100 + MaxReliefShift = 112. Node 2, under the lowest ground, hangs straight down to
// 12 + 50 = 62.
TEST_F(ForwardMesh, BodiesRunColumnByColumnThroughTheDrapedNodes) {
  f.CalcForward(true, field);
  ASSERT_EQ(f.Bodies.size(), 6u);
  EXPECT_EQ(f.MaxReliefShift, 12.0);
  const tbody& body = f.Bodies[1 * 2 + 1];  // column 1, row 1
  EXPECT_EQ(body.Col, 1);
  EXPECT_EQ(body.Row, 1);
  EXPECT_EQ(body.Value, 3.0);
  EXPECT_EQ(body.Vertices[0], (TComplexD{100, DrapedNodeDepth(4, 50, 100, 12, 1)}));
  EXPECT_EQ(body.Vertices[1], (TComplexD{200, 62}));
  EXPECT_EQ(body.Vertices[2], (TComplexD{200, 112}));
  EXPECT_EQ(body.Vertices[3], (TComplexD{100, 112}));
  // MeshNodeDepth(i, j) must give the same draped depth as the body's corner.
  EXPECT_EQ(f.MeshNodeDepth(1, 1), body.Vertices[0].im);
}

// With ExtEdge the first column's left side moves from 0 to -100 and the last column's right side
// from 200 to 300. The last row's bottom moves from 100 to 150. Inner corners such as (100, 50)
// stay put.
TEST_F(ForwardMesh, ExtendedEdgesWidenTheOuterCellsAndDeepenTheLastRow) {
  f.XNodes = {0, 100, 200};
  f.ZNodes = {0, 50, 100};
  f.ReliefShift = {0, 0, 0};
  f.Model = ararofdoubleM{{1, 1}, {1, 1}};
  f.ExtEdge = true;
  f.CalcForward(true, field);
  const tbody& topLeft = f.Bodies[0];
  EXPECT_EQ(topLeft.Vertices[0].re, -100);
  EXPECT_EQ(topLeft.Vertices[3].re, -100);
  EXPECT_EQ(topLeft.Vertices[1].re, 100);
  const tbody& bottomRight = f.Bodies[3];
  EXPECT_EQ(bottomRight.Vertices[1].re, 300);
  EXPECT_EQ(bottomRight.Vertices[2], (TComplexD{300, 150}));
  EXPECT_EQ(bottomRight.Vertices[3], (TComplexD{100, 150}));
  EXPECT_EQ(bottomRight.Vertices[0], (TComplexD{100, 50}));

  // One column gets both widenings.
  f.XNodes = {0, 100};
  f.ReliefShift = {0, 0};
  f.Model = ararofdoubleM{{1, 1}};
  f.CalcForward(true, field);
  // A single column is both first and last, so both of its sides move: 50 m each here on a 100 m
  // mesh.
  EXPECT_EQ(f.Bodies[0].Vertices[0].re, -50);
  EXPECT_EQ(f.Bodies[0].Vertices[1].re, 150);
}

// Without a rebuild the changed ReliefStretch is ignored and the old kernel is kept. The values
// are still refreshed from Model: body 2 is column 1, row 0. Rebuilding then applies stretch 0,
// which changes both the kernel and the field.
TEST_F(ForwardMesh, NewValuesReuseTheKernelAndTheOldGeometryUntilRebuilt) {
  f.CalcForward(true, field);
  const KernelMatrix kernel = f.Kernel;
  f.Model[1][0] = 5.0;
  f.ReliefStretch = 0.0;
  f.CalcForward(false, field);
  EXPECT_EQ(f.Kernel, kernel);
  double expected = 0.0;
  for (std::size_t b = 0; b < f.Bodies.size(); ++b) expected += f.Bodies[b].Value * kernel[b][2];
  EXPECT_NEAR(field[2], expected, 1e-12);
  EXPECT_EQ(f.Bodies[2].Value, 5.0);

  f.CalcForward(true, field);
  EXPECT_NE(f.Kernel, kernel);
  EXPECT_NE(field[2], expected);
}

// The caller's field is a separate copy, so writing to it leaves CalcData unchanged.
TEST_F(ForwardMesh, FieldIsAnIndependentCopyOfCalcData) {
  f.CalcForward(true, field);
  EXPECT_EQ(field, f.CalcData);
  field[0] = 99.0;
  EXPECT_NE(f.CalcData[0], 99.0);
}

// Station 1 moves and a seventh station is added without a rebuild. The result must equal, bit for
// bit, a copy whose kernel was cleared and rebuilt.
TEST_F(ForwardMesh, MovedStationsGetAFreshKernelEvenWithoutRebuild) {
  f.CalcForward(true, field);
  f.StationX[1] = 120;
  f.StationX.push_back(0);
  f.StationDepth.push_back(-1);
  f.CalcForward(false, field);
  Forward fresh = f;
  fresh.Kernel.clear();
  arofdoubleM expected;
  fresh.CalcForward(true, expected);
  EXPECT_EQ(field, expected);
}

// The magnetic and gravity stations of a survey often lie at the same
// places; a kernel of one field mode (or of another field direction) must
// not serve the other just because the stations did not move.
TEST_F(ForwardMesh, AnotherFieldModeOrDirectionGetsAFreshKernelEvenWithoutRebuild) {
  // Each case builds the kernel in one mode, changes the mode or one FieldGeometry entry, then
  // runs without a rebuild. The result must match a fresh build exactly.
  struct Case {
    const char* change;
    int startMode;
    void (*apply)(Forward&);
  };
  const Case cases[] = {
      {"gravity to magnetic", kGravityMode, [](Forward& g) { g.FieldMode = kMagneticMode; }},
      {"magnetic to gravity", kMagneticMode, [](Forward& g) { g.FieldMode = kGravityMode; }},
      {"inclination", kMagneticMode, [](Forward& g) { g.FieldGeometry[kInclination] = -20; }},
      {"declination", kMagneticMode, [](Forward& g) { g.FieldGeometry[kDeclination] = 40; }},
      {"normal field", kMagneticMode, [](Forward& g) { g.FieldGeometry[kNormalField] = 60000; }},
  };
  for (const Case& c : cases) {
    // SetUp reassigns the inputs that the previous case changed.
    SetUp();
    f.FieldMode = c.startMode;
    f.CalcForward(true, field);
    c.apply(f);
    f.CalcForward(false, field);
    Forward fresh = f;
    fresh.Kernel.clear();
    arofdoubleM expected;
    fresh.CalcForward(true, expected);
    EXPECT_EQ(field, expected) << c.change;
  }
}

// Each kernel entry must equal PolygonTerm of that body and station under the ZeroPositive sign
// rule, to 1e-9 relative plus 1e-6 absolute.
TEST_F(ForwardMesh, KernelMatchesTheEdgeTermsOfEveryBody) {
  for (int mode : {kMagneticMode, kGravityMode}) {
    f.FieldMode = mode;
    f.CalcForward(true, field);
    const MagneticDirection direction = MakeMagneticDirection(f.FieldGeometry);
    for (std::size_t b = 0; b < f.Bodies.size(); ++b) {
      for (std::size_t s = 0; s < f.StationX.size(); ++s) {
        const TComplexD station{f.StationX[s], f.StationDepth[s]};
        const double reference = PolygonTerm(mode, f.Bodies[b].Vertices, station, direction,
                                             EdgeSignRule::ZeroPositive);
        // The arccosine of the edge terms loses half the digits when a
        // station lines up with an edge (here station 0 with the top of
        // column 0), which the kernel's polar angles do not.
        EXPECT_NEAR(f.Kernel[b][s], reference, 1e-9 * std::fabs(reference) + 1e-6)
            << "mode " << mode << " body " << b << " station " << s;
      }
    }
  }
}

// The mesh has 40 columns of 6 rows (240 bodies) and 2400 stations. Exact equality between 1 and 7
// threads means the split must not change the order of any floating-point sum.
TEST_F(ForwardMesh, AnyThreadCountGivesBitwiseTheSameNumbers) {
  // Enough nodes and stations that both the kernel build and the sum are
  // split over several threads.
  f.XNodes = arofdoubleM(41);
  f.ReliefShift = arofdoubleM(41);
  f.ZNodes = {0, 5, 12, 20, 30, 45, 60};
  f.Model = ararofdoubleM(40, arofdoubleM(6, 0.5));
  for (int i = 0; i < 41; ++i) {
    f.XNodes[i] = 10.0 * i;
    f.ReliefShift[i] = 3.0 * std::sin(0.3 * i) + 3.0;
  }
  f.Model[7][1] = 0.0;
  f.StationX = arofdoubleM(2400);
  f.StationDepth = arofdoubleM(2400, -2.0);
  // Stations run from -50 to -50 + 0.21 * 2399, about 453.8. This passes both mesh ends at 0 and
  // 400.
  for (int s = 0; s < 2400; ++s) f.StationX[s] = -50.0 + 0.21 * s;
  for (int mode : {kMagneticMode, kGravityMode}) {
    f.FieldMode = mode;
    Forward serial = f;
    Forward parallel = f;
    serial.ThreadCount = 1;
    parallel.ThreadCount = 7;
    arofdoubleM one, many;
    serial.CalcForward(true, one);
    parallel.CalcForward(true, many);
    EXPECT_EQ(serial.Kernel, parallel.Kernel);
    EXPECT_EQ(one, many);
  }
}

// The faults, in order: 2 depths for 6 stations, a column with 1 row instead of 2, body index 6
// when only 0 to 5 exist, and 3 relief shifts for 4 x nodes. SetUp restores the sizes between the
// faults.
TEST_F(ForwardMesh, SizeFaultsRaiseInsteadOfTouchingMemory) {
  f.StationDepth.resize(2);
  EXPECT_THROW(f.CalcForward(true, field), IndexError);
  SetUp();
  f.Model[2].resize(1);
  EXPECT_THROW(f.CalcForward(true, field), IndexError);
  SetUp();
  f.CalcForward(true, field);
  arofdoubleM bodyField;
  EXPECT_THROW(f.CalcBodyField(f.StationX, f.StationDepth, 6, bodyField), IndexError);
  f.ReliefShift.resize(3);
  EXPECT_THROW(f.CalcForward(true, field), IndexError);
}

}  // namespace
}  // namespace halvex
