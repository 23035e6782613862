#pragma once
// A layer of a chart that is costly to draw (a contour picture of many
// thousand polygons, a marker at every node of a grid), kept as an image at
// the pixel size it has on the device. A repaint that finds the layer and
// its place on the device unchanged copies the image instead of drawing the
// layer again. Only raster devices (windows, images) get the copy; an SVG
// file, a printer or a recorded picture always gets the layer itself.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>

namespace halvex {

class TRasterLayer {
 public:
  // Draws the layer within Bounds (in the painter's coordinates; what Paint
  // draws outside them may be lost): from the kept image when Key, Bounds,
  // the painter's transform and the part of the device the layer covers
  // are those it was made for, else through Paint, whose result is kept
  // when the device is a raster one. Key stands for the layer's content.
  void Draw(QPainter& painter, const QRectF& bounds, std::uint64_t key,
            const std::function<void(QPainter&)>& paint);
  // Forgets the image: the next drawing paints the layer again.
  void Clear();
  // How many times the layer was painted into a new image (for tests).
  int Renders() const { return renders_; }

 private:
  // The device pixels Bounds covers inside the clip, or an empty rectangle
  // when the layer must be painted directly.
  QRect DeviceRect(const QPainter& painter, const QRectF& bounds) const;
  // The painter's clip in device pixels.
  static QRect DeviceClip(const QPainter& painter);
  void Render(const QPainter& painter, const QRect& deviceRect,
              const std::function<void(QPainter&)>& paint);
  static bool CopyToDevice(QPainter& painter, const QRect& deviceRect, const QImage& image);

  QImage image_;
  QRect deviceRect_;
  QRectF bounds_;
  QTransform transform_;
  std::uint64_t key_ = 0;
  bool valid_ = false;
  int renders_ = 0;
};

}  // namespace halvex
