/*
 * Converts the drawn object polygons into engine bodies and back: the first four points of each
 * shape become a body's corners, which are then reordered so vertex 0 sits at the top left, and a
 * list of bodies refills the series with one polygon per body.
 */
#include "app/project/objects_to_bodies.h"

#include <utility>

#include "engine/base/errors.h"
#include "views/dialogs/objects_editor.h"

namespace halvex {

namespace {

constexpr int kCorners = 4;

tbody BodyOfShape(const TMapShape& shape) {
  const int count = static_cast<int>(shape.Points.size());
  // A shape of three points throws IndexError(3, 3).
  if (count < kCorners) throw IndexError(kCorners - 1, count);
  tbody body;
  body.Value = shape.Value;
  body.Vertices = arofcomplexM(kCorners);
  for (int j = 0; j < kCorners; ++j) {
    const QPointF& p = shape.Points[static_cast<std::size_t>(j)];
    body.Vertices[j] = TComplexD{p.x(), p.y()};
  }
  return body;
}

}  // namespace

void NormaliseBodyCorners(tbody& body) {
  arofcomplexM& v = body.Vertices;
  // Example: corners (5,0), (0,0), (0,2), (5,2) become (0,0), (5,0), (5,2), (0,2) after the first
  // exchange; the second then leaves them as they are.
  if (v[0].re > v[1].re) {
    std::swap(v[0], v[1]);
    std::swap(v[2], v[3]);
  }
  if (v[0].im > v[3].im) {
    std::swap(v[0], v[3]);
    std::swap(v[1], v[2]);
  }
}

tbodies ObjectsToBodies(const TMapSeries& objects) {
  std::vector<TMapShape> shapes;
  for (int i = 0; i < objects.ShapeCount(); ++i) shapes.push_back(objects.Shape(i));
  return ObjectsToBodies(shapes);
}

tbodies ObjectsToBodies(const std::vector<TMapShape>& shapes) {
  tbodies bodies;
  for (const TMapShape& shape : shapes) bodies.push_back(BodyOfShape(shape));
  for (tbody& body : bodies) NormaliseBodyCorners(body);
  return bodies;
}

int BodiesToObjects(const tbodies& bodies, const TTModelSection2d& view, TMapSeries& objects) {
  objects.ClearShapes();
  int last = -1;
  for (const tbody& body : bodies) {
    const arofcomplexM& v = body.Vertices;
    last = AddObject(objects, 0.0, 0.0, body.Value, view);
    // Whatever points AddObject gave the new polygon are replaced by the body's corners.
    std::vector<QPointF>& points = objects.Shape(last).Points;
    points.clear();
    for (int j = 0; j < v.Length(); ++j) points.emplace_back(v[j].re, v[j].im);
  }
  return last;
}

}  // namespace halvex
