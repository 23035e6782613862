#pragma once
// A chart drawn inside a white frame, for the tests that check that what a
// view draws around its plot stays inside the view: whatever lands on the
// frame would be cut off on the screen.

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdlib>

#include "chart/chart.h"
#include "chart/chart_preview.h"
#include "chartext/two_chart_preview.h"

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

// The bounding box of the pixels outside Area that are no longer grey.
inline QRect InkOutside(const QImage& page, const QRect& area) {
  QRect ink;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (!area.contains(x, y) && page.pixel(x, y) != qRgb(128, 128, 128)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// Bottom drawn as the two-chart preview draws it on a page of Paper's size,
// the page grey so that whatever it draws outside its band shows.
inline QImage BottomChartOnGreyPage(TChart& top, TChart& bottom, const QSize& paper) {
  QImage page(paper, QImage::Format_RGB32);
  page.fill(qRgb(128, 128, 128));
  PreviewTwoCharts(nullptr, top, bottom, [&](QDialog& dialog) {
    auto& preview = dynamic_cast<TChartPreview&>(dialog);
    QPainter painter(&page);
    preview.DrawChart(bottom, painter, page.rect());
  });
  return page;
}

// Keeps the picture in $HALVEX_PICTURE_DIR, when set, to be looked at.
inline void KeepPicture(const QImage& image, const QString& name) {
  if (const char* dir = std::getenv("HALVEX_PICTURE_DIR")) {
    image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  }
}

}  // namespace halvex::test
