// The white wedges that cut a section back at its sides.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "app/overlays/cutting_wedges.h"
#include "chart/chart.h"

namespace halvex {
namespace {

// A section without relief from x = 0 to x = 1000 m on a plot that shows
// depths 0 to 200 m, depth growing downwards.
class CuttingWedgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart_.resize(600, 400);
    chart_.BottomAxis().SetMinMax(0.0, 1000.0);
    chart_.LeftAxis().SetMinMax(0.0, 200.0);
    chart_.LeftAxis().Inverted = true;
    chart_.LayoutNow();
  }

  std::array<QPolygonF, 2> Wedges(double angle) const {
    return CuttingWedges(chart_, xNodes_, relief_, angle);
  }

  // Chart pixel (centre) of model point (x, depth z).
  QPointF At(double x, double z) const {
    return QPointF(chart_.BottomAxis().CalcPosValueF(x) + 0.5,
                   chart_.LeftAxis().CalcPosValueF(z) + 0.5);
  }
  bool InWedge(const QPolygonF& wedge, double x, double z) const {
    return wedge.containsPoint(At(x, z), Qt::OddEvenFill);
  }

  TChart chart_;
  arofdoubleM xNodes_{0.0, 250.0, 500.0, 750.0, 1000.0};
  arofdoubleM relief_{0.0, 0.0, 0.0, 0.0, 0.0};
};

// The left cut leaves the top-left corner and runs |tan a| metres across for
// every metre down; the right one mirrors it from the top-right corner.
TEST_F(CuttingWedgesTest, TheCutKeepsItsTrueSlopeAtEveryAngle) {
  struct Case {
    double angle;
    double x;  // distance from the nearer side edge
  };
  const Case cases[] = {{45.0, 100.0}, {30.0, 50.0}, {77.0, 300.0}, {85.0, 450.0}, {89.0, 480.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const std::array<QPolygonF, 2> wedges = Wedges(c.angle);
    const double depth = c.x / std::tan(c.angle * std::numbers::pi / 180.0);
    // A few pixels off the line on either side (the plot shows 3 px per
    // metre across and 1.7 px per metre down, roughly).
    const double off = 4.0;
    EXPECT_TRUE(InWedge(wedges[0], c.x, depth + off));
    EXPECT_FALSE(InWedge(wedges[0], c.x, depth - off));
    EXPECT_TRUE(InWedge(wedges[1], 1000.0 - c.x, depth + off));
    EXPECT_FALSE(InWedge(wedges[1], 1000.0 - c.x, depth - off));
  }
  // At 89 degrees the two cuts meet about 9 m below the middle of the
  // profile, not down at half the plot's depth.
  const std::array<QPolygonF, 2> steep = Wedges(89.0);
  EXPECT_TRUE(InWedge(steep[0], 500.0, 14.0));
  EXPECT_TRUE(InWedge(steep[1], 500.0, 14.0));
  EXPECT_FALSE(InWedge(steep[0], 500.0, 4.0));
  EXPECT_FALSE(InWedge(steep[1], 500.0, 4.0));
  EXPECT_NE(Wedges(80.0), Wedges(85.0));
  EXPECT_NE(Wedges(85.0), Wedges(89.0));
}

TEST_F(CuttingWedgesTest, TheSignOfTheAngleDoesNotMatterAndZeroCutsNothing) {
  EXPECT_EQ(Wedges(30.0), Wedges(-30.0));
  EXPECT_TRUE(Wedges(0.0)[0].isEmpty());
  EXPECT_TRUE(Wedges(0.0)[1].isEmpty());
}

TEST_F(CuttingWedgesTest, TheWedgesStayInsideThePlotAtAnyAngleAndZoom) {
  for (const bool zoomed : {false, true}) {
    if (zoomed) {
      // The section's sides and its top now lie outside the plot.
      chart_.BottomAxis().SetMinMax(200.0, 800.0);
      chart_.LeftAxis().SetMinMax(50.0, 150.0);
      chart_.LayoutNow();
    }
    const QRectF plot = QRectF(chart_.ChartRect()).adjusted(0, 0, 1, 1);
    for (const double angle : {10.0, 45.0, 90.0, -90.0, 270.0, 89.9999}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << (zoomed ? " zoomed" : ""));
      for (const QPolygonF& wedge : Wedges(angle)) {
        for (const QPointF& corner : wedge) {
          EXPECT_TRUE(std::isfinite(corner.x()) && std::isfinite(corner.y()));
          EXPECT_GE(corner.x(), plot.left());
          EXPECT_LE(corner.x(), plot.right());
          EXPECT_GE(corner.y(), plot.top());
          EXPECT_LE(corner.y(), plot.bottom());
        }
      }
    }
  }
}

TEST_F(CuttingWedgesTest, AtNinetyDegreesTheWholeSectionBelowTheGroundIsCut) {
  const std::array<QPolygonF, 2> wedges = Wedges(90.0);
  for (const double x : {10.0, 500.0, 990.0}) {
    EXPECT_TRUE(InWedge(wedges[0], x, 20.0) || InWedge(wedges[1], x, 20.0)) << x;
  }
}

TEST_F(CuttingWedgesTest, TheWedgesArePaintedWhiteAndTheMiddleIsLeftAlone) {
  QImage image(chart_.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    PaintCuttingWedges(painter, chart_, xNodes_, relief_, 45.0);
  }
  const QRect plot = chart_.ChartRect();
  const int nearBottom = plot.bottom() - 2;
  EXPECT_EQ(image.pixel(plot.left() + 3, nearBottom), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(plot.right() - 3, nearBottom), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(plot.center()), qRgb(0, 0, 0));
  // Just inside the section's side edges the cut reaches the bottom row.
  const TChartAxis& x = chart_.BottomAxis();
  EXPECT_EQ(image.pixel(x.CalcPosValue(0.0) + 1, nearBottom), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(x.CalcPosValue(1000.0) - 1, nearBottom), qRgb(255, 255, 255));
}

TEST_F(CuttingWedgesTest, AfterAZoomNothingIsPaintedOutsideThePlot) {
  // Both side edges of the section lie beyond the plot, its top inside.
  chart_.LeftAxis().SetMinMax(-50.0, 150.0);
  chart_.BottomAxis().SetMinMax(300.0, 700.0);
  chart_.LayoutNow();
  QImage image(chart_.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    PaintCuttingWedges(painter, chart_, xNodes_, relief_, 80.0);
  }
  const QRect plot = chart_.ChartRect();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (plot.contains(x, y)) continue;
      ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
    }
  }
  EXPECT_EQ(image.pixel(plot.left() + 2, plot.bottom()), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(plot.right(), plot.bottom()), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace halvex
