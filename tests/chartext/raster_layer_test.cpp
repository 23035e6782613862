// A costly layer kept as an image: copied while nothing changes, painted
// again when its content or its place changes, never kept for devices
// that need the drawing itself, and pixel for pixel what direct painting
// gives, at any device pixel ratio.

#include "chartext/raster_layer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSvgGenerator>

#include <memory>

#include "chartext/tool_picture.h"
#include "chartext/vector_drawing.h"

namespace halvex {
namespace {

// A fan of thin triangles in many colours and a line across: every edge
// rasterised differently would show.
std::shared_ptr<TVectorDrawing> Fan(int shift) {
  auto drawing = std::make_shared<TVectorDrawing>();
  drawing->Frame = QRect(0, 0, 5000, 2500);
  for (int k = 0; k < 40; ++k) {
    drawing->AddPolygon({{2500 + shift, 1250}, {k * 125, 0}, {k * 125 + 117, 2500}},
                        qRgb(6 * k, 255 - 6 * k, (k * 37) % 256));
  }
  drawing->AddPolyline({{0, 1300 + shift}, {5000, 1200}}, qRgb(0, 0, 0));
  return drawing;
}

QImage Blank(double ratio) {
  QImage image(QSize(300, 180) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

// The picture drawn into Target of a white image, through the painter as a
// window's paint does, with the plot clipped.
QImage DrawnOnImage(const TToolPicture& picture, const QRectF& target, double ratio) {
  QImage image = Blank(ratio);
  QPainter painter(&image);
  painter.setClipRect(QRect(10, 10, 280, 160));
  picture.Draw(painter, target);
  return image;
}

// The same drawing played straight onto the image, as before anything was
// kept.
QImage DrawnDirectly(const TVectorDrawing& drawing, const QRectF& target, double ratio) {
  QImage image = Blank(ratio);
  QPainter painter(&image);
  painter.setClipRect(QRect(10, 10, 280, 160));
  painter.translate(target.topLeft());
  painter.scale(target.width() / drawing.Frame.width(), target.height() / drawing.Frame.height());
  drawing.Play(painter, false);
  return image;
}

int PixelsDiffering(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

TEST(RasterLayer, PaintsOnceWhileKeyPlaceAndTransformStay) {
  TRasterLayer layer;
  int painted = 0;
  const auto paint = [&](QPainter& p) {
    ++painted;
    p.fillRect(QRectF(20, 20, 50, 30), Qt::red);
  };
  QImage image = Blank(1.0);
  const auto draw = [&](const QRectF& bounds, std::uint64_t key) {
    QPainter painter(&image);
    layer.Draw(painter, bounds, key, paint);
  };
  draw(QRectF(0, 0, 300, 180), 1);
  draw(QRectF(0, 0, 300, 180), 1);
  EXPECT_EQ(layer.Renders(), 1);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
  // Copied pixel for pixel also where the painter's units are not the
  // device's pixels (a high-resolution screen).
  for (const double ratio : {2.0, 1.25}) {
    TRasterLayer sharp;
    painted = 0;
    QImage fine = Blank(ratio);
    for (int repaint = 0; repaint < 2; ++repaint) {
      QPainter painter(&fine);
      sharp.Draw(painter, QRectF(0, 0, 300, 180), 1, paint);
    }
    EXPECT_EQ(painted, 1) << ratio;
    EXPECT_EQ(fine.pixel(QPoint(21, 21) * ratio), qRgb(255, 0, 0)) << ratio;
    EXPECT_EQ(fine.pixel(QPoint(19, 21) * ratio), qRgb(255, 255, 255)) << ratio;
  }
  draw(QRectF(0, 0, 300, 180), 2);
  EXPECT_EQ(layer.Renders(), 2) << "new content";
  draw(QRectF(0, 0, 200, 180), 2);
  EXPECT_EQ(layer.Renders(), 3) << "new bounds";
  {
    QPainter painter(&image);
    painter.translate(5, 0);
    layer.Draw(painter, QRectF(0, 0, 200, 180), 2, paint);
  }
  EXPECT_EQ(layer.Renders(), 4) << "moved on the device";
  layer.Clear();
  draw(QRectF(0, 0, 200, 180), 2);
  EXPECT_EQ(layer.Renders(), 5) << "forgotten";

  // A file of vector graphics and a recorded picture get the drawing itself.
  QBuffer svg;
  QSvgGenerator generator;
  generator.setOutputDevice(&svg);
  generator.setSize(QSize(300, 180));
  QPicture recorded;
  for (QPaintDevice* device : std::initializer_list<QPaintDevice*>{&generator, &recorded}) {
    painted = 0;
    QPainter painter(device);
    layer.Draw(painter, QRectF(0, 0, 200, 180), 2, paint);
    layer.Draw(painter, QRectF(0, 0, 200, 180), 2, paint);
    EXPECT_EQ(painted, 2);
  }
  EXPECT_EQ(layer.Renders(), 5);
  EXPECT_TRUE(svg.data().contains("<path") || svg.data().contains("<rect"));
}

TEST(RasterLayer, VectorPicturesCopiedFromTheLayerMatchDirectDrawingPixelForPixel) {
  TToolPicture picture;
  std::shared_ptr<TVectorDrawing> drawing = Fan(0);
  picture.SetVector(drawing);
  struct Case {
    const char* what;
    QRectF target;
    double ratio;
    int tolerated;
  } const cases[] = {
      {"inside the clip", QRectF(20, 15, 250, 140), 1.0, 0},
      // A line running off the device is cut at the device's edge, which
      // decides its steps: cut at the layer's edge instead, a few of its
      // pixels move by one (as they do on screen when the window moves).
      {"zoomed beyond the clip", QRectF(-150, -90, 600, 360), 1.0, 8},
      {"high-resolution screen", QRectF(20, 15, 250, 140), 2.0, 0},
      {"fractional ratio", QRectF(20, 15, 250, 140), 1.25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage expected = DrawnDirectly(*drawing, c.target, c.ratio);
    // Made into the layer, then copied from it.
    for (int paint = 0; paint < 2; ++paint) {
      EXPECT_LE(PixelsDiffering(DrawnOnImage(picture, c.target, c.ratio), expected), c.tolerated);
    }
  }
  // A new drawing replaces the kept image at once.
  const QRectF target(20, 15, 250, 140);
  const QImage before = DrawnOnImage(picture, target, 1.0);
  drawing = Fan(700);
  picture.SetVector(drawing);
  const QImage after = DrawnOnImage(picture, target, 1.0);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, DrawnDirectly(*drawing, target, 1.0));
}

}  // namespace
}  // namespace halvex
