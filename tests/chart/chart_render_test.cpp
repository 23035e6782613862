#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "chart/series/custom_series.h"
#include "chart/series/map_series.h"
#include "chart/scale/linlog.h"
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

// Stored looks may carry any 32-bit number in a length, an angle or a
// count; drawing them must neither overflow nor run out of memory.
TEST(ChartRender, ExtremeLengthsAnglesAndCountsStillDraw) {
  for (const int extreme : {INT_MAX, INT_MIN}) {
    auto chart = testing::MixedSeriesChart();
    for (TChartAxis* axis : chart->Axes()) {
      axis->TickLength = axis->MinorTickLength = axis->TickInnerLength = extreme;
      axis->LabelsSize = axis->TitleSize = extreme;
      axis->MinimumOffset = axis->MaximumOffset = extreme;
      axis->LabelsAngle = axis->Title.Angle = extreme;
      axis->MinorTickCount = extreme;
      axis->TicksInner.Visible = true;
    }
    auto* points = static_cast<TPointSeries*>(chart->Series(2));
    points->Pointer.HorizSize = points->Pointer.VertSize = extreme;
    points->Marks.Visible = true;
    points->Marks.ArrowLength = extreme;
    const QImage image = chart->RenderImage(QSize(300, 200));
    EXPECT_EQ(image.size(), QSize(300, 200)) << extreme;
  }
}

// The labels of a profile's first and last point, at the plot's side
// edges, are drawn whole inside the plot, not cut by its clip.
TEST(ChartRender, MarksAtThePlotsSideEdgesStayWhole) {
  TChart chart;
  auto* series = chart.Add<TLineSeries>();
  series->SeriesColor = clWhite;
  series->Marks.Visible = true;
  series->Marks.Style = TSeriesMarksStyle::Label;
  series->Marks.Transparent = true;
  series->Marks.Font.Color = clLime;
  series->AddXY(0, 5, QStringLiteral("first point label"));
  series->AddXY(10, 5, QStringLiteral("last point label"));
  chart.BottomAxis().SetMinMax(0, 10);
  chart.LeftAxis().SetMinMax(0, 10);
  const QImage image = chart.RenderImage(QSize(400, 200));
  const QRect plot = chart.ChartRect();
  const int middle = (plot.left() + plot.right()) / 2;
  const QFontMetrics metrics(series->Marks.Font.ToQFont(), &image);
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "first point" : "last point");
    const QString text = left ? QStringLiteral("first point label") : QStringLiteral("last point label");
    int from = INT_MAX, to = INT_MIN;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      for (int x = left ? 0 : middle; x < (left ? middle : image.width()); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > 150 && c.red() < 120 && c.blue() < 120) {
          from = std::min(from, x);
          to = std::max(to, x);
        }
      }
    }
    ASSERT_LE(from, to);
    EXPECT_GE(from, plot.left());
    EXPECT_LE(to, plot.right());
    EXPECT_GE(to - from + 1, metrics.horizontalAdvance(text) * 8 / 10);
  }
}

// A point panned out of the plot takes its label with it: no piece of the
// label is left inside the plot's edge.
TEST(ChartRender, AMarkOfAPointOutsideThePlotIsNotDrawn) {
  TChart chart;
  auto* series = chart.Add<TLineSeries>();
  series->SeriesColor = clWhite;
  series->Marks.Visible = true;
  series->Marks.Style = TSeriesMarksStyle::Label;
  series->Marks.Transparent = true;
  series->Marks.Font.Color = clLime;
  series->AddXY(10.3, 5, QStringLiteral("a long label of a point just outside"));
  chart.BottomAxis().SetMinMax(0, 10);
  chart.LeftAxis().SetMinMax(0, 10);
  const QImage image = chart.RenderImage(QSize(400, 200));
  const QRect plot = chart.ChartRect();
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    for (int x = plot.left(); x <= plot.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      ASSERT_FALSE(c.green() > 150 && c.red() < 120 && c.blue() < 120) << x << "," << y;
    }
  }
}

// The label of a polygon near the plot's side stays whole, so a value such
// as -50 does not read as 50; a polygon whose middle lies outside the plot
// takes its label along.
TEST(ChartRender, APolygonsLabelAtThePlotsEdgeStaysWhole) {
  const auto limeInPlot = [](double centre) {
    TChart chart;
    auto* series = chart.Add<TMapSeries>();
    series->Pen.Color = clWhite;
    series->Marks.Visible = true;
    series->Marks.Font.Color = clLime;
    series->Marks.Font.SetSize(14);
    TMapShape shape;
    shape.Points = {{centre - 0.2, 4}, {centre + 0.2, 4}, {centre + 0.2, 6}, {centre - 0.2, 6}};
    shape.Color = clWhite;
    shape.Text = QStringLiteral("-50 a long label of a body");
    series->AddShape(shape);
    chart.BottomAxis().SetMinMax(0, 10);
    chart.LeftAxis().SetMinMax(0, 10);
    const QImage image = chart.RenderImage(QSize(400, 200));
    const QRect plot = chart.ChartRect();
    int lime = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
      for (int x = plot.left(); x <= plot.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > 150 && c.red() < 120 && c.blue() < 120) ++lime;
      }
    }
    return lime;
  };
  const int whole = limeInPlot(5.0);
  ASSERT_GT(whole, 0);
  for (const double edge : {0.1, 9.9}) {
    EXPECT_GE(limeInPlot(edge), whole * 9 / 10) << "a polygon at " << edge;
  }
  EXPECT_EQ(limeInPlot(-0.3), 0) << "a polygon beyond the plot";
}

}  // namespace
}  // namespace halvex
