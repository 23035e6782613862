#include "app/project/objects_to_bodies.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/errors.h"

namespace halvex {
namespace {

TMapShape Quad(std::vector<QPointF> points, double value = 0.0) {
  return TMapShape{std::move(points), clDefault, {}, value};
}

TEST(ObjectsToBodies, PutsVertexZeroTopLeftKeepingTheCyclicOrder) {
  const arofcomplexM topLeftFirst{{0, 5}, {10, 5}, {10, 15}, {0, 15}};
  const struct {
    std::vector<QPointF> drawn;
    arofcomplexM expected;
  } cases[] = {
      {{{10, 5}, {0, 5}, {0, 15}, {10, 15}}, topLeftFirst},    // from the top right
      {{{0, 15}, {10, 15}, {10, 5}, {0, 5}}, topLeftFirst},    // from the bottom left
      {{{10, 15}, {0, 15}, {0, 5}, {10, 5}}, topLeftFirst},    // from the bottom right
      {{{0, 5}, {10, 5}, {10, 15}, {0, 15}}, topLeftFirst},    // already in order
      // Equal x or equal depth is not "right of" or "deeper": kept as drawn.
      {{{0, 5}, {0, 15}, {10, 15}, {10, 5}}, {{0, 5}, {0, 15}, {10, 15}, {10, 5}}},
      // A slanted body: the tests compare single vertices, not the shape.
      {{{12, 4}, {2, 6}, {0, 20}, {14, 18}}, {{2, 6}, {12, 4}, {14, 18}, {0, 20}}},
  };
  for (const auto& c : cases) {
    TMapSeries objects;
    objects.AddShape(Quad(c.drawn));
    const tbodies bodies = ObjectsToBodies(objects);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].Vertices, c.expected) << c.drawn[0].x() << " " << c.drawn[0].y();
  }
}

TEST(ObjectsToBodies, OneBodyPerPolygonInOrderWithItsValue) {
  TMapSeries objects;
  objects.AddShape(Quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.25));
  objects.AddShape(Quad({{5, 0}, {6, 0}, {6, 1}, {5, 1}}, -3.0));
  const tbodies bodies = ObjectsToBodies(objects);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0].Value, 0.25);
  EXPECT_EQ(bodies[1].Value, -3.0);
  EXPECT_EQ(bodies[1].Vertices[0], (TComplexD{5, 0}));
  EXPECT_EQ(bodies[1].Col, 0);
  EXPECT_EQ(bodies[1].Row, 0);
  EXPECT_TRUE(ObjectsToBodies(TMapSeries{}).empty());
}

TEST(ObjectsToBodies, PolygonOfFewerThanFourPointsRaises) {
  TMapSeries objects;
  objects.AddShape(Quad({{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_THROW(ObjectsToBodies(objects), IndexError);
}

}  // namespace
}  // namespace halvex
