/*
 * Tests the chart's basic look objects and helpers: the default pen, font size and height kept in
 * step, and colours stored with red in the lowest byte. It also covers the brush pattern tiles,
 * TextToFloatDot's parsing and range test, and a series' sorted storage and index checks. Last, it
 * draws to a picture and to SVG, where symbols outside a zoomed plot must stay out of the file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>

#include "chart/look/brush_patterns.h"
#include "chart/chart.h"
#include "chart/look/chart_font.h"
#include "chart/look/chart_pen.h"
#include "chart/series/custom_series.h"
#include "chart/scale/text_to_float_dot.h"
#include "engine/base/errors.h"
#include "engine/base/no_value.h"
#include "sample_charts.h"

namespace halvex {
namespace {

TEST(ChartElements, DefaultPenIsASolidVisibleBlackCopyPenOfWidthOne) {
  const TChartPen pen;
  EXPECT_EQ(pen.Color, clBlack);
  EXPECT_FALSE(pen.SmallDots);
  EXPECT_EQ(static_cast<int>(pen.EndStyle), 0);
  EXPECT_TRUE(pen.Visible);
  EXPECT_EQ(static_cast<int>(pen.Style), 0);
  EXPECT_EQ(static_cast<int>(pen.Mode), 4);
  EXPECT_EQ(pen.Width, 1);
  TChartPen hidden;
  hidden.Visible = false;
  // A pen that is not visible turns into a Qt pen that draws nothing.
  EXPECT_EQ(hidden.ToQPen().style(), Qt::NoPen);
}

TEST(ChartElements, FontSizeAndHeightStayInStep) {
  TChartFont font(QStringLiteral("Small Fonts"), 7);
  EXPECT_EQ(font.Height(), -9);
  font.SetHeight(-16);
  EXPECT_EQ(font.Size(), 12);
  EXPECT_EQ(font.ToQFont().pointSize(), 12);
}

TEST(ChartElements, ColoursKeepRedInTheLowestByte) {
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  // With red in the lowest byte, 0x00FFFF sets red and green, which gives yellow.
  EXPECT_EQ(ToQColor(0x00FFFF), QColor(255, 255, 0));
  EXPECT_EQ(FromQColor(QColor(0, 0, 255)), clBlue);
  // clNone becomes fully transparent.
  EXPECT_EQ(ToQColor(clNone).alpha(), 0);
}

TEST(BrushPatterns, FortyNineDistinctTiles) {
  std::set<std::array<std::uint8_t, 8>> tiles;
  // Pattern numbers run from 1 to BrushPatternCount; 0 and 50 fall outside that range and give an
  // empty tile.
  for (int i = 1; i <= BrushPatternCount; ++i) {
    const auto rows = BrushPatternRows(i);
    EXPECT_NE(rows, (std::array<std::uint8_t, 8>{})) << i;
    tiles.insert(rows);
  }
  EXPECT_EQ(tiles.size(), 49u);
  EXPECT_EQ(BrushPatternRows(0), (std::array<std::uint8_t, 8>{}));
  EXPECT_EQ(BrushPatternRows(50), (std::array<std::uint8_t, 8>{}));
}

TEST(TextToFloatDot, ReadsOneNumberWithARangeTest) {
  // A comma counts as the decimal point and a leading blank is skipped. A trailing blank, empty
  // text, a second comma or "inf" gives NoValue. Equal limits such as 0,0 or 5,5 apply no range,
  // and an exclusive range 1..10 refuses 1 where an inclusive one takes it.
  struct Case {
    const char* text;
    bool inclusive;
    double min, max, expected;
  } const cases[] = {
      {"12,5", false, 0, 0, 12.5}, {" 12.5", false, 0, 0, 12.5}, {"12.5 ", false, 0, 0, NoValue},
      {"", false, 0, 0, NoValue},  {"1,234,5", false, 0, 0, NoValue}, {"7", false, 5, 5, 7},
      {"1", false, 1, 10, NoValue}, {"1", true, 1, 10, 1},    {"-5", false, 0, 2000, -5},
      {"1e-5", false, 0, 0, 1e-5}, {"+3", false, 0, 0, 3},      {"inf", false, 0, 0, NoValue},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(TextToFloatDot(QString::fromUtf8(k.text), k.inclusive, k.min, k.max), k.expected) << k.text;
  }
}

TEST(ChartSeries, KeepsItsOrderAndChecksIndices) {
  TLineSeries line;
  line.AddXY(5, 1);
  line.AddXY(1, 2);
  line.AddXY(3, 3, QStringLiteral("w"));
  // X values are kept in ascending order, so 5, 1, 3 are stored as 1, 3, 5, and the label "w"
  // follows its point to index 1.
  EXPECT_EQ(line.XValues(), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(line.Label(1), QStringLiteral("w"));
  // Index 3 is past the three points.
  EXPECT_THROW(line.YValue(3), IndexError);
  EXPECT_THROW(line.SetLabel(-1, QString()), IndexError);
  TLineSeries depths;  // a log: depths ascending, x as they come
  depths.XValuesOrder = TValueOrder::None;
  depths.YValuesOrder = TValueOrder::Ascending;
  depths.AddXY(9, 20);
  depths.AddXY(7, 10);
  // Here the ordering is by y instead, so y 10 coming before 20 puts x 7 before 9.
  EXPECT_EQ(depths.XValues(), (std::vector<double>{7, 9}));
}

TEST(ChartRender, DrawsIntoPicturesAndSvg) {
  auto chart = testing::MixedSeriesChart();
  const QPicture picture = chart->RenderPicture(QSize(300, 200));
  EXPECT_GT(picture.size(), 1000u);
  const QString file = QDir::tempPath() + QStringLiteral("/halvex_chart_test.svg");
  ASSERT_TRUE(chart->SaveSvg(file, QSize(300, 200)));
  QFile svg(file);
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  svg.remove();
}

TEST(ChartRender, SvgOfAZoomedChartHoldsOnlyTheSymbolsInsideThePlot) {
  // Qt's SVG writer ignores the painter's clip; the symbols a zoomed plot
  // leaves out must not reach the file over the axes and margins.
  TChart chart;
  chart.resize(300, 200);
  chart.Legend.Visible = false;
  auto* points = chart.Add<TPointSeries>();
  points->Pointer.Style = TSeriesPointerStyle::Circle;
  for (int i = 0; i < 10; ++i) points->AddXY(i, i % 3);
  chart.BottomAxis().SetMinMax(2.5, 6.5);
  chart.LeftAxis().SetMinMax(-1.0, 3.0);
  const QString file = QDir::tempPath() + QStringLiteral("/halvex_zoomed_points.svg");
  ASSERT_TRUE(chart.SaveSvg(file, QSize(300, 200)));
  QFile svg(file);
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_EQ(svg.readAll().count("<circle"), 4) << "x = 3, 4, 5 and 6";
  svg.remove();
}

}  // namespace
}  // namespace halvex
