#include "chartext/raster_layer.h"

#include <QPaintEngine>

namespace halvex {

namespace {

// A layer larger than this (a picture zoomed far into, drawn without a
// clip) is painted directly rather than kept: 64 MB of image.
constexpr long long kMaxPixels = 16LL << 20;
constexpr int kSeam = 2;

}  // namespace

void TRasterLayer::Clear() {
  valid_ = false;
  image_ = QImage();
}

QRect TRasterLayer::DeviceRect(const QPainter& painter, const QRectF& bounds) const {
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return {};
  // Scaled and moved only: a rotated layer is not an upright image.
  const QTransform& toDevice = painter.deviceTransform();
  if (toDevice.type() > QTransform::TxScale) return {};
  // A shape's last pixels may lie just past the bounds; drawn directly
  // they would show, so the image keeps a seam of them.
  QRect rect = toDevice.mapRect(bounds).toAlignedRect().adjusted(-kSeam, -kSeam, kSeam, kSeam);
  if (painter.hasClipping()) rect &= DeviceClip(painter);
  if (rect.isEmpty() || static_cast<long long>(rect.width()) * rect.height() > kMaxPixels) return {};
  return rect;
}

QRect TRasterLayer::DeviceClip(const QPainter& painter) {
  return painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
}

void TRasterLayer::Render(const QPainter& painter, const QRect& deviceRect,
                          const std::function<void(QPainter&)>& paint) {
  image_ = QImage(deviceRect.size(), QImage::Format_ARGB32_Premultiplied);
  image_.fill(Qt::transparent);
  QPainter layer(&image_);
  layer.setRenderHints(painter.renderHints());
  // The image's pixel (0, 0) is the device pixel at the rectangle's corner:
  // the layer falls on the same pixels as when drawn on the device itself,
  // and lines are cut by the same clip as there (where a line is cut
  // decides which pixels it takes).
  const QTransform toLayer = QTransform::fromTranslate(-deviceRect.left(), -deviceRect.top());
  if (painter.hasClipping()) {
    layer.setClipRect(toLayer.mapRect(QRectF(DeviceClip(painter))));
  }
  layer.setTransform(painter.deviceTransform() * toLayer);
  paint(layer);
  layer.end();
  ++renders_;
}

bool TRasterLayer::CopyToDevice(QPainter& painter, const QRect& deviceRect, const QImage& image) {
  painter.save();
  // Undo whatever lies between the painter's coordinates and the device's
  // pixels (a high-resolution screen's scale), so the image is copied one
  // pixel to one pixel.
  painter.setWorldTransform(QTransform());
  const QTransform rest = painter.deviceTransform();
  painter.setWorldTransform(rest.inverted());
  const bool oneToOne = painter.deviceTransform().isIdentity();
  if (oneToOne) painter.drawImage(deviceRect.topLeft(), image);
  painter.restore();
  return oneToOne;
}

void TRasterLayer::Draw(QPainter& painter, const QRectF& bounds, std::uint64_t key,
                        const std::function<void(QPainter&)>& paint) {
  const QRect rect = DeviceRect(painter, bounds);
  if (rect.isEmpty()) {
    paint(painter);
    return;
  }
  // The layer moves with its bounds (a scrolled picture) even where the
  // part of the device it covers stays the same.
  const bool kept = valid_ && key == key_ && rect == deviceRect_ && bounds == bounds_ &&
                    painter.deviceTransform() == transform_;
  if (!kept) {
    Render(painter, rect, paint);
    valid_ = true;
    key_ = key;
    deviceRect_ = rect;
    bounds_ = bounds;
    transform_ = painter.deviceTransform();
  }
  if (!CopyToDevice(painter, rect, image_)) paint(painter);
}

}  // namespace halvex
