#include <gtest/gtest.h>

#include <cmath>

#include "chart/linlog.h"
#include "sample_charts.h"

namespace halvex {
namespace {

TEST(ChartRender, HorizontalLineLandsOnItsLinLogRow) {
  auto chart = testing::LinLogChart();
  const QImage image = chart->RenderImage(QSize(600, 400));
  testing::KeepPicture(image, QStringLiteral("linlog_chart"));
  const TChartAxis& left = chart->LeftAxis();
  ASSERT_TRUE(left.LinLogActive);
  ASSERT_DOUBLE_EQ(left.LinLogConstant, 1.0 / 9);
  // The row of 100 worked out from the plot rectangle alone.
  const QRect plot = chart->ChartRect();
  const double c = 1.0 / 9;
  const double logMin = ValueToLinLog(-500, c);
  const double logMax = ValueToLinLog(2000, c);
  const double scale = (plot.bottom() - plot.top()) / (logMax - logMin);
  const int row = plot.bottom() - static_cast<int>(std::lround((ValueToLinLog(100, c) - logMin) * scale));
  const int column = (plot.left() + plot.right()) / 2;
  EXPECT_EQ(image.pixelColor(column, row), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(column, row - 3), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(column, row + 3), QColor(Qt::red));
  EXPECT_EQ(left.CalcPosValue(100), row);
}

TEST(ChartRender, MixedSeriesFillTheirPlaces) {
  auto chart = testing::MixedSeriesChart();
  const QImage image = chart->RenderImage(QSize(700, 420));
  testing::KeepPicture(image, QStringLiteral("mixed_chart"));
  const TChartAxis& bottom = chart->BottomAxis();
  const TChartAxis& left = chart->LeftAxis();
  // Inside polygon A and at the top of the curve.
  EXPECT_EQ(image.pixelColor(bottom.CalcPosValue(200), left.CalcPosValue(-30)), QColor(255, 200, 160));
  int index = -1;
  EXPECT_EQ(chart->SeriesAt(QPoint(bottom.CalcPosValue(600), left.CalcPosValue(-20)), &index), chart->Series(0));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(chart->SeriesAt(QPoint(bottom.CalcPosValue(400), left.CalcPosValue(60)), &index), chart->Series(1));
  EXPECT_EQ(index, 20);
}

}  // namespace
}  // namespace halvex
