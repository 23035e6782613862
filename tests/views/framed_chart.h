#pragma once
// A chart drawn inside a white frame, for the tests that check that what a
// view draws around its plot stays inside the view: whatever lands on the
// frame would be cut off on the screen.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdlib>

#include "chart/chart.h"

namespace halvex::test {

inline constexpr int kFrame = 40;

inline QImage RenderFramed(TChart& chart) {
  QImage image(chart.width() + 2 * kFrame, chart.height() + 2 * kFrame, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(kFrame, kFrame);
  chart.Draw(painter, chart.rect());
  return image;
}

// The bounding box of the pixels that are not white inside Area, empty when
// there are none.
inline QRect InkIn(const QImage& image, const QRect& area) {
  QRect ink;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// What was drawn on the frame above, right of and below the chart. (The
// left side holds the depth labels, which the views' bars do not touch.)
inline QRect InkOnFrame(const QImage& image) {
  const int w = image.width(), h = image.height();
  return InkIn(image, QRect(kFrame, 0, w - kFrame, kFrame)) |
         InkIn(image, QRect(w - kFrame, 0, kFrame, h)) |
         InkIn(image, QRect(kFrame, h - kFrame, w - kFrame, kFrame));
}

// Keeps the picture in $HALVEX_PICTURE_DIR, when set, to be looked at.
inline void KeepPicture(const QImage& image, const QString& name) {
  if (const char* dir = std::getenv("HALVEX_PICTURE_DIR")) {
    image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  }
}

}  // namespace halvex::test
