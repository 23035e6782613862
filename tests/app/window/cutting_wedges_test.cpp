// The white wedges that cut a section back at its sides.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/window/cutting_wedges.h"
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

  std::array<QPolygon, 2> Wedges(double angle) const {
    return CuttingWedges(chart_, xNodes_, relief_, angle);
  }

  TChart chart_;
  arofdoubleM xNodes_{0.0, 250.0, 500.0, 750.0, 1000.0};
  arofdoubleM relief_{0.0, 0.0, 0.0, 0.0, 0.0};
};

TEST_F(CuttingWedgesTest, At45DegreesTheCutRunsAsFarAcrossAsTheSectionIsDeep) {
  const std::array<QPolygon, 2> wedges = Wedges(45.0);
  const QRect plot = chart_.ChartRect();
  const TChartAxis& x = chart_.BottomAxis();
  const double bottomDepth = chart_.LeftAxis().CalcPosPoint(plot.bottom());
  ASSERT_NEAR(bottomDepth, 200.0, 2.0);

  // Corners: outer top, section's top corner, foot of the cut, outer foot.
  const QPolygon& left = wedges[0];
  ASSERT_EQ(left.size(), 4);
  EXPECT_EQ(left[1], QPoint(x.CalcPosValue(0.0), chart_.LeftAxis().CalcPosValue(0.0)));
  EXPECT_NEAR(left[2].x(), x.CalcPosValue(bottomDepth), 1);
  EXPECT_EQ(left[2].y(), plot.bottom());
  const QPolygon& right = wedges[1];
  ASSERT_EQ(right.size(), 4);
  EXPECT_EQ(right[1].x(), x.CalcPosValue(1000.0));
  EXPECT_NEAR(right[2].x(), x.CalcPosValue(1000.0 - bottomDepth), 1);
}

TEST_F(CuttingWedgesTest, TheSignOfTheAngleDoesNotMatterAndZeroCutsNothing) {
  EXPECT_EQ(Wedges(30.0), Wedges(-30.0));
  EXPECT_TRUE(Wedges(0.0)[0].isEmpty());
  EXPECT_TRUE(Wedges(0.0)[1].isEmpty());
}

TEST_F(CuttingWedgesTest, ACutNearTheHorizontalStaysInsideThePlot) {
  const QRect plot = chart_.ChartRect();
  for (const double angle : {90.0, -90.0, 270.0, 89.9999}) {
    SCOPED_TRACE(angle);
    const std::array<QPolygon, 2> wedges = Wedges(angle);
    for (const QPolygon& wedge : wedges) {
      ASSERT_EQ(wedge.size(), 4);
      for (const QPoint& corner : wedge) {
        EXPECT_GE(corner.x(), plot.left());
        EXPECT_LE(corner.x(), plot.right() + 1);
      }
    }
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

}  // namespace
}  // namespace halvex
