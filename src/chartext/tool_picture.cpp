#include "chartext/tool_picture.h"

#include <QPaintEngine>

#include "chart/ignored_clip.h"

namespace halvex {

void TToolPicture::SetBitmap(const QImage& image) {
  bitmap_ = image;
  drawing_ = QPicture();
  vector_.reset();
  Changed();
}

void TToolPicture::SetDrawing(const QPicture& picture) {
  drawing_ = picture;
  bitmap_ = QImage();
  vector_.reset();
  Changed();
}

void TToolPicture::SetVector(std::shared_ptr<const TVectorDrawing> drawing) {
  vector_ = std::move(drawing);
  bitmap_ = QImage();
  drawing_ = QPicture();
  Changed();
}

void TToolPicture::Clear() {
  bitmap_ = QImage();
  drawing_ = QPicture();
  vector_.reset();
  Changed();
}

void TToolPicture::SetTransparentColor(const QColor& color) {
  transparentColor_ = color;
  Changed();
}

void TToolPicture::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Changed();
}

void TToolPicture::Changed() const {
  vectorLayer_.Clear();
  if (OnChange) OnChange();
}

void TToolPicture::PlayVector(QPainter& painter, const QRectF& target) const {
  const QRect source = vector_->Frame;
  const QPaintEngine* engine = painter.paintEngine();
  const bool raster = engine != nullptr && engine->type() == QPaintEngine::Raster;
  if (!raster) {
    // Files, printers and recorded pictures get the shapes in their own
    // units, with strokes of one screen pixel's width.
    QTransform map;
    map.translate(target.left(), target.top());
    map.scale(target.width() / source.width(), target.height() / source.height());
    map.translate(-source.left(), -source.top());
    const QPaintDevice* device = painter.device();
    const double width = device != nullptr && device->logicalDpiX() > 0 ? device->logicalDpiX() / 96.0 : 1.0;
    vector_->PlayMapped(painter, map, width, IgnoredClip(painter));
    return;
  }
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / source.width(), target.height() / source.height());
  painter.translate(-source.topLeft());
  // On screen and in images shapes meet edge to edge.
  vector_->Play(painter, false);
  painter.restore();
}

void TToolPicture::DrawBitmap(QPainter& painter, const QRectF& target) const {
  if (!transparent_) {
    painter.drawImage(target, bitmap_);
    return;
  }
  QImage masked = bitmap_.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = transparentColor_.rgb() & 0xFFFFFF;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
  }
  painter.drawImage(target, masked);
}

void TToolPicture::Draw(QPainter& painter, const QRectF& target) const {
  if (!bitmap_.isNull()) {
    // Made smaller (a preview page), a picture's one-pixel lines would
    // lose every other pixel row or column and break into dashes; averaged
    // they stay whole. Made larger (a printer) cells keep their sharp edges.
    painter.save();
    const QRectF device = painter.transform().mapRect(target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          device.width() < bitmap_.width() || device.height() < bitmap_.height());
    DrawBitmap(painter, target);
    painter.restore();
    return;
  }
  if (vector_) {
    if (vector_->Frame.isEmpty()) return;
    vectorLayer_.Draw(painter, target, 0, [&](QPainter& p) { PlayVector(p, target); });
    return;
  }
  if (drawing_.isNull()) return;
  const QRect source = drawing_.boundingRect();
  if (source.isEmpty()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / source.width(), target.height() / source.height());
  painter.translate(-source.topLeft());
  // A recorded drawing replays scaled by the device's resolution over the
  // one it was recorded at (an SVG file at 72 dpi would show it at three
  // quarters, a printer many times over); the target is already in the
  // device's units, so that scaling is taken out again.
  if (const QPaintDevice* device = painter.device()) {
    if (device->logicalDpiX() > 0 && device->logicalDpiY() > 0) {
      painter.scale(static_cast<double>(drawing_.logicalDpiX()) / device->logicalDpiX(),
                    static_cast<double>(drawing_.logicalDpiY()) / device->logicalDpiY());
    }
  }
  painter.drawPicture(0, 0, drawing_);
  painter.restore();
}

}  // namespace halvex
