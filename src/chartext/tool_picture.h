#pragma once
// The picture a picture tool stretches over its rectangle: a bitmap or a
// recorded drawing (QPicture), optionally drawn with one colour left
// transparent. Every change tells its owner, which repaints the chart.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <functional>
#include <memory>

#include "chartext/raster_layer.h"
#include "chartext/vector_drawing.h"

namespace halvex {

class TToolPicture {
 public:
  bool IsEmpty() const { return bitmap_.isNull() && drawing_.isNull() && !vector_; }
  const QImage& Bitmap() const { return bitmap_; }
  QImage& EditBitmap() { return bitmap_; }  // call Changed after drawing on it
  const QPicture& Drawing() const { return drawing_; }
  const std::shared_ptr<const TVectorDrawing>& Vector() const { return vector_; }

  void SetBitmap(const QImage& image);
  void SetDrawing(const QPicture& picture);
  // A drawing stretched from its frame; shared, not copied.
  void SetVector(std::shared_ptr<const TVectorDrawing> drawing);
  void Clear();
  // Where the bitmap has this colour the chart shows through.
  void SetTransparentColor(const QColor& color);
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }

  // Stretches the graphic into Target. A vector drawing on a window or an
  // image is copied from the image kept of its last drawing at the same
  // size and place. A recorded drawing is stretched
  // from its bounding rectangle: a drawing that leaves part of its frame
  // empty must have the frame set with QPicture::setBoundingRect first.
  void Draw(QPainter& painter, const QRectF& target) const;

  void Changed() const;
  std::function<void()> OnChange;

 private:
  QImage bitmap_;
  QPicture drawing_;
  std::shared_ptr<const TVectorDrawing> vector_;
  // A drawing of many shapes is copied on repaints from an image of the
  // size it was last drawn at; only a new picture or a new place redraws it.
  mutable TRasterLayer vectorLayer_;
  void PlayVector(QPainter& painter, const QRectF& target) const;
  void DrawBitmap(QPainter& painter, const QRectF& target) const;
  bool transparent_ = false;
  QColor transparentColor_ = Qt::white;
};

}  // namespace halvex
