/*
 * Tests how bodies are turned into inversion parameters and back. ComputeObjectBounds derives
 * bounds for width, height, centre, top depth and value from the stations and the section;
 * ObjectsParameters uses them to pack each body into normalized numbers and to unpack them as
 * rectangles moved below the ground. GroundDepthShift and ObjectsRunRefusal are also checked on
 * their own. The helpers build a flat section, eleven stations and bodies given by corners.
 */
#include "engine/inversion/objects_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/errors.h"
#include "engine/forward/ground_shift.h"

namespace halvex {
namespace {

// Stations every 10 m from 0 to 100; the section shows distances 0..400 and
// depths 0..200 with its first row boundary at 0; values between -1 and 1.
ObjectsSectionInputs FlatSection() {
  ObjectsSectionInputs s;
  s.XAxisMinimum = 0.0;
  s.XAxisMaximum = 400.0;
  s.DepthAxisMinimum = 0.0;
  s.DepthAxisMaximum = 200.0;
  s.FirstZNode = 0.0;
  return s;
}

arofdoubleM Stations() {
  arofdoubleM x;
  // Eleven stations with a spacing of 10 m.
  for (int i = 0; i <= 10; ++i) x.push_back(10.0 * i);
  return x;
}

ObjectsParameters ParamsOver(const ObjectsSectionInputs& section) {
  // Value bounds of -1 and 1 apply to every body built through this helper.
  return ObjectsParameters(ComputeObjectBounds(Stations(), section, -1.0, 1.0), section);
}

tbody Quad(TComplexD v0, TComplexD v1, TComplexD v2, TComplexD v3, double value) {
  tbody b;
  b.Value = value;
  b.Vertices = arofcomplexM{v0, v1, v2, v3};
  return b;
}

tbody Rect(double left, double top, double right, double bottom, double value) {
  return Quad({left, top}, {right, top}, {right, bottom}, {left, bottom}, value);
}

// Corners are compared to 1e-9 and the value to 1e-12, so rounding in the normalize and
// denormalize steps passes.
void ExpectCorners(const tbody& b, const tbody& expected) {
  for (int v = 0; v < 4; ++v) {
    EXPECT_NEAR(b.Vertices[v].re, expected.Vertices[v].re, 1e-9) << "corner " << v;
    EXPECT_NEAR(b.Vertices[v].im, expected.Vertices[v].im, 1e-9) << "corner " << v;
  }
  EXPECT_NEAR(b.Value, expected.Value, 1e-12);
}

TEST(ObjectBounds, FollowTheStationsAndTheSectionAsShown) {
  ObjectsSectionInputs section = FlatSection();
  // Becomes the lower bound of the top depth.
  section.FirstZNode = 3.0;
  // Stations out of order still give the mean distance between neighbours.
  const ObjectParamBounds b = ComputeObjectBounds(arofdoubleM{0, 30, 10}, section, -2.0, 5.0);
  EXPECT_DOUBLE_EQ(b.Lo[ObjectParam::Width], 25.0);
  // The upper bound is half the distance range shown, 400 / 2; the height bound is likewise 200 /
  // 2.
  EXPECT_DOUBLE_EQ(b.Hi[ObjectParam::Width], 200.0);
  EXPECT_DOUBLE_EQ(b.Lo[ObjectParam::Height], 25.0);
  EXPECT_DOUBLE_EQ(b.Hi[ObjectParam::Height], 100.0);
  EXPECT_DOUBLE_EQ(b.Lo[ObjectParam::Centre], 0.0);
  EXPECT_DOUBLE_EQ(b.Hi[ObjectParam::Centre], 400.0);
  EXPECT_DOUBLE_EQ(b.Lo[ObjectParam::TopDepth], 3.0);
  EXPECT_DOUBLE_EQ(b.Hi[ObjectParam::TopDepth], 200.0);
  EXPECT_DOUBLE_EQ(b.Lo[ObjectParam::Value], -2.0);
  EXPECT_DOUBLE_EQ(b.Hi[ObjectParam::Value], 5.0);

  const ObjectsParameters params(b, section);
  // Normalizing maps a bound range onto 0..1: (112.5 - 25) / (200 - 25) = 0.5.
  EXPECT_DOUBLE_EQ(params.NormalizeObjectParam(ObjectParam::Width, 112.5), 0.5);
  EXPECT_DOUBLE_EQ(params.DenormalizeObjectParam(ObjectParam::Width, 0.5), 112.5);
  // The scale is one over the width of the range: 1 / (5 - (-2)).
  EXPECT_DOUBLE_EQ(params.ObjectParamScale(ObjectParam::Value), 1.0 / 7.0);
  // Index 5 lies past the five parameter kinds listed above.
  EXPECT_THROW(params.ObjectParamScale(5), IndexError);
}

TEST(ObjectParams, RectangleWithinItsBoundsComesBackUnchanged) {
  const ObjectsParameters params = ParamsOver(FlatSection());
  const tbodies bodies{Rect(40, 20, 100, 70, 0.25), Rect(250, 5, 330, 90, -0.6)};
  arofdoubleM packed;
  params.PackObjectParams(bodies, packed);
  // Five parameters per body, so two bodies pack into ten numbers.
  ASSERT_EQ(packed.Length(), 10);
  for (double t : packed) {
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, 1.0);
  }
  // UnpackObject writes into slot k, so the array is sized first.
  tbodies unpacked(2);
  for (int k = 0; k < 2; ++k) params.UnpackObject(k, packed, unpacked);
  for (int k = 0; k < 2; ++k) ExpectCorners(unpacked[k], bodies[k]);
}

TEST(ObjectParams, QuadrilateralBecomesTheRectangleOfItsTopEdgeAndLeftSide) {
  const ObjectsParameters params = ParamsOver(FlatSection());
  // Top edge from (50, 10) to (90, 10); V3 22 deeper; the other corners
  // are skewed and play no part.
  const tbodies bodies{Quad({50, 10}, {90, 10}, {120, 60}, {35, 32}, 0.4)};
  arofdoubleM packed;
  params.PackObjectParams(bodies, packed);
  tbodies unpacked(1);
  params.UnpackObject(0, packed, unpacked);
  // The width comes from the top edge (90 - 50 = 40), and the height from V3's depth below the top
  // (32 - 10 = 22).
  ExpectCorners(unpacked[0], Rect(50, 10, 90, 32, 0.4));
}

TEST(ObjectParams, UnpackingMovesTheBodyBelowTheGround) {
  struct Case {
    const char* name;
    bool relief;
    double top;
    double expectedShift;
  };
  // The relief: ground 0 at x = 0, a valley 12 deep at x = 50, 4 deep at
  // x = 100 and beyond.
  const Case cases[] = {
      {"no relief, top above depth 0", false, -5.0, 5.0},
      {"no relief, top at depth 0", false, 0.0, 0.0},
      {"no relief, top below", false, 7.0, 0.0},
      {"valley below the top edge", true, 10.0, 2.0},
      {"top edge below the valley", true, 13.0, 0.0},
  };
  for (const Case& c : cases) {
    ObjectsSectionInputs section = FlatSection();
    section.DepthAxisMinimum = -20.0;
    // Without this, the top-depth bound would be 0 and a top at -5 could not be packed.
    section.FirstZNode = -20.0;  // lets the parameters reach above the ground
    if (c.relief) {
      section.HasRelief = true;
      section.XNodes = {0, 50, 100, 200};
      section.ReliefShift = {0, 12, 4, 4};
    }
    const ObjectsParameters params = ParamsOver(section);
    arofdoubleM packed;
    params.PackObjectParams(tbodies{Rect(30, c.top, 80, c.top + 40, 0.1)}, packed);
    tbodies unpacked(1);
    params.UnpackObject(0, packed, unpacked);
    // Top and bottom move by the same shift. With the valley, the ground under 30..80 reaches 12
    // at x = 50, so a top at 10 moves down by 2. The penalty returns that same shift.
    ExpectCorners(unpacked[0], Rect(30, c.top + c.expectedShift, 80, c.top + 40 + c.expectedShift, 0.1));
    EXPECT_NEAR(params.AboveSurfacePenalty(30, 80, c.top), c.expectedShift, 1e-12) << c.name;
  }
}

TEST(GroundDepthShift, TakesTheGroundAtBothEndsBetweenTheNodes) {
  const arofdoubleM x{0, 100, 200};
  const arofdoubleM ground{0, 20, 0};
  // No node lies within 40..60, but the ground there is 8 and 12 deep.
  EXPECT_DOUBLE_EQ(GroundDepthShift(true, x, ground, 60, 40, 5), 7.0);
  // Beyond the last node the end value holds.
  EXPECT_DOUBLE_EQ(GroundDepthShift(true, x, ground, 250, 300, -3), 3.0);
  // The node inside the edge is deepest.
  EXPECT_DOUBLE_EQ(GroundDepthShift(true, x, ground, 50, 150, 0), 20.0);
  // A top deeper than the ground gives 0, never a negative shift.
  EXPECT_DOUBLE_EQ(GroundDepthShift(true, x, ground, 50, 150, 25), 0.0);
}

TEST(ObjectsRunRefusal, NamesWhatMakesTheBoundsUnusable) {
  struct Case {
    const char* name;
    arofdoubleM stations;
    double xMax;
    double depthMax;
    double upperValue;
    const char* refusal;  // a word of the message, or null for none
  };
  const Case cases[] = {
      {"usable", Stations(), 400, 200, 1.0, nullptr},
      {"one station", arofdoubleM{5}, 400, 200, 1.0, "two stations"},
      {"no station", arofdoubleM{}, 400, 200, 1.0, "two stations"},
      {"stations at one place", arofdoubleM{5, 5, 5}, 400, 200, 1.0, "more than one position"},
      {"no distance range shown", Stations(), 0, 200, 1.0, "range"},
      {"no depth range shown", Stations(), 400, 0, 1.0, "range"},
      {"equal value bounds", Stations(), 400, 200, -1.0, "value bound"},
  };
  for (const Case& c : cases) {
    ObjectsSectionInputs section = FlatSection();
    section.XAxisMaximum = c.xMax;
    section.DepthAxisMaximum = c.depthMax;
    // An empty message means the bounds are usable; otherwise the message must contain the listed
    // word. The last case sets both value bounds to -1.
    const std::string refusal = ObjectsRunRefusal(c.stations, section, -1.0, c.upperValue);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(refusal.empty()) << c.name << ": " << refusal;
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
    }
  }
}

}  // namespace
}  // namespace halvex
