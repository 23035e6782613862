#pragma once
// A drawing of filled polygons and thin lines in integer picture pixels,
// kept in plain arrays: recording it costs next to nothing, and it plays
// onto any painter at any scale (the window, an image, an SVG file, a
// printer). A picture tool stretches it like a recorded picture.

#include <QColor>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;
class QTransform;

namespace halvex {

class TVectorDrawing {
 public:
  // The frame stretched over a tool's rectangle.
  QRect Frame;

  // A polygon filled in Color without an outline.
  void AddPolygon(const std::vector<QPoint>& points, QRgb color);
  // A line one device pixel wide whatever the scale.
  void AddPolyline(const std::vector<QPoint>& points, QRgb color);
  bool IsEmpty() const { return shapes_.empty(); }
  int ShapeCount() const { return static_cast<int>(shapes_.size()); }
  std::size_t PointCount() const { return points_.size(); }
  // Room for about as much as Other holds: a drawing made again after a
  // small change grows without moving its arrays.
  void ReserveLike(const TVectorDrawing& other);

  // Plays the drawing in picture pixels on Painter. Programs that smooth the
  // edges of shapes (SVG and PDF viewers) leave hairlines between polygons
  // that share an edge; OutlinePolygons closes them with a one-pixel outline
  // in each polygon's own colour.
  void Play(QPainter& painter, bool outlinePolygons) const;
  // Plays the drawing with every point taken through Map into the
  // painter's own units, lines and outlines LineWidth of those units wide.
  // For files other programs show (SVG): no scale is left for a viewer to
  // apply to the strokes, which many do not do alike for hairlines. A
  // non-empty Clip (in the painter's units) cuts the shapes, for devices
  // that ignore the painter's own clip.
  void PlayMapped(QPainter& painter, const QTransform& map, double lineWidth, const QRectF& clip = {}) const;
  // The drawing recorded as a picture, its bounding rectangle the frame.
  QPicture ToPicture(bool outlinePolygons) const;

 private:
  struct Shape {
    int first = 0;
    int count = 0;
    QRgb color = 0;
    bool filled = false;
  };
  std::vector<QPoint> points_;
  std::vector<Shape> shapes_;
};

}  // namespace halvex
