// The contour view's grid points are laid from one stamp per colour; they
// must give the pixels the point series gives when it draws every symbol.

#include "views/contour_section/grid_point_series.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "chart/chart.h"

namespace halvex {
namespace {

struct PointerLook {
  std::string name;
  TSeriesPointerStyle style;
  int horizSize;
  int vertSize;
  TColor brush;
  TColor pen;
  int penWidth;
};

// A chart holding one series of Kind over a grid of points, some of them
// on the plot's edges and one outside it (clipped), in two colours.
template <typename Kind>
struct PointChart {
  explicit PointChart(const PointerLook& look) {
    chart.resize(360, 240);
    chart.Legend.Visible = false;
    chart.ClipPoints = true;
    series = chart.template Add<Kind>();
    series->DrawLine = false;
    series->ColorEachPoint = true;
    series->Pointer.Visible = true;
    series->Pointer.Style = look.style;
    series->Pointer.HorizSize = look.horizSize;
    series->Pointer.VertSize = look.vertSize;
    series->Pointer.Brush.Color = look.brush;
    series->Pointer.Pen.Color = look.pen;
    series->Pointer.Pen.Width = look.penWidth;
    for (int i = 0; i <= 20; ++i) {
      for (int j = 0; j <= 12; ++j) {
        series->AddXY(0.37 * i, 1.13 * j, QString(), (i + j) % 3 == 0 ? clRed : clNavy);
      }
    }
    chart.BottomAxis().SetMinMax(0.0, 7.0);
  }

  // The chart drawn on an image through a painter moved by Offset.
  QImage Render(const QPointF& offset) {
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(offset);
    chart.Draw(painter, chart.rect());
    return image;
  }

  TChart chart;
  Kind* series = nullptr;
};

constexpr int kShades = 8;

int LargestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return largest;
}

TEST(GridPointSeries, StampedSymbolsMatchSymbolsDrawnOneByOne) {
  const PointerLook looks[] = {
      {"the view's dots", TSeriesPointerStyle::Circle, 1, 1, clBlack, clBlack, 1},
      {"circles in the point colour", TSeriesPointerStyle::Circle, 3, 3, clDefault, clGreen, 1},
      {"ellipses, wide pen", TSeriesPointerStyle::Circle, 4, 2, clYellow, clBlue, 2},
      {"squares", TSeriesPointerStyle::Rectangle, 2, 2, clDefault, clBlack, 1},
      {"triangles", TSeriesPointerStyle::Triangle, 3, 2, clFuchsia, clBlack, 1},
      {"crosses", TSeriesPointerStyle::Cross, 3, 3, clDefault, clBlack, 1},
  };
  for (const PointerLook& look : looks) {
    for (const QPointF offset : {QPointF(0, 0), QPointF(3, -2), QPointF(0.25, 0.6)}) {
      SCOPED_TRACE(look.name + " moved by " + std::to_string(offset.x()) + ", " + std::to_string(offset.y()));
      PointChart<TPointSeries> drawn(look);
      PointChart<TGridPointSeries> stamped(look);
      const QImage want = drawn.Render(offset);
      const QImage got = stamped.Render(offset);
      // A symbol laid as one image rounds its antialiased shades once more
      // than one drawn onto the chart: a few levels of 255. A symbol a
      // pixel or a fraction of one away differs by far more.
      EXPECT_LE(LargestChannelDifference(got, want), kShades);
      EXPECT_NE(got, PointChart<TGridPointSeries>({"none", TSeriesPointerStyle::Nothing, 0, 0, clBlack, clBlack, 1})
                         .Render(offset))
          << "the symbols are drawn at all";
    }
  }
}

TEST(GridPointSeries, ScaledPainterStillGetsTheSymbolsAtTheirSize) {
  // A zoomed painter (a high-resolution screen, a preview) cannot take
  // stamps made at one pixel per unit; the symbols are drawn instead.
  const PointerLook look{"circles", TSeriesPointerStyle::Circle, 3, 3, clDefault, clGreen, 1};
  const auto render = [&](auto& chart) {
    QImage image(chart.chart.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(2.0, 2.0);
    chart.chart.Draw(painter, chart.chart.rect());
    return image;
  };
  PointChart<TPointSeries> drawn(look);
  PointChart<TGridPointSeries> stamped(look);
  EXPECT_LE(LargestChannelDifference(render(stamped), render(drawn)), kShades);
}

}  // namespace
}  // namespace halvex
