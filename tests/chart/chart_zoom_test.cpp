#include <gtest/gtest.h>

#include "chart/chart.h"
#include "chart/series/custom_series.h"

namespace halvex {
namespace {

struct ZoomChart : ::testing::Test {
  ZoomChart() {
    chart.resize(600, 400);
    chart.Legend.Visible = false;
    auto* line = chart.Add<TLineSeries>();
    line->AddXY(0, -500);
    line->AddXY(100, 2000);
    chart.LeftAxis().SetLogarithmic(true);
    chart.LayoutNow();
  }
  // A rectangle over the middle Fraction of the plot.
  QRect Middle(double fraction) const {
    const QRect p = chart.ChartRect();
    const int w = static_cast<int>(p.width() * fraction);
    const int h = static_cast<int>(p.height() * fraction);
    return QRect(p.center().x() - w / 2, p.center().y() - h / 2, w, h);
  }
  TChart chart;
};

TEST_F(ZoomChart, ZoomKeepsTheLinLogStateAndUndoRestoresTheAutomaticRange) {
  const double c = chart.LeftAxis().LinLogConstant;
  chart.ZoomRect(Middle(0.3));
  EXPECT_TRUE(chart.Zoomed());
  EXPECT_FALSE(chart.LeftAxis().Automatic);
  chart.LayoutNow();
  EXPECT_TRUE(chart.LeftAxis().LinLogActive);
  EXPECT_EQ(chart.LeftAxis().LinLogConstant, c);
  EXPECT_LT(chart.BottomAxis().IMaximum - chart.BottomAxis().IMinimum, 50);
  ASSERT_TRUE(chart.HasSavedScales());
  EXPECT_EQ(chart.SavedScales()[0].Maximum, 2000);  // left axis first
  EXPECT_EQ(chart.SavedScales()[3].Maximum, 100);   // bottom axis last
  chart.UndoZoom();
  chart.LayoutNow();
  EXPECT_FALSE(chart.Zoomed());
  EXPECT_TRUE(chart.LeftAxis().Automatic);
  EXPECT_EQ(chart.LeftAxis().IMinimum, -500);
  EXPECT_EQ(chart.BottomAxis().IMaximum, 100);
}

// Scales saved by an earlier zoom are stale once the axes were set anew:
// an undo on a chart that is not zoomed keeps what it shows, and still
// tells its owner of the gesture.
TEST_F(ZoomChart, UndoOnAnUnzoomedChartKeepsItsScales) {
  chart.ZoomRect(Middle(0.3));
  chart.UndoZoom();
  chart.BottomAxis().SetMinMax(0, 2500);
  int told = 0;
  chart.OnUndoZoom = [&told](TChart*) { ++told; };
  chart.UndoZoom();
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(chart.BottomAxis().Automatic);
  EXPECT_EQ(chart.BottomAxis().Minimum, 0);
  EXPECT_EQ(chart.BottomAxis().Maximum, 2500);
}

// A chart pinned to another's columns takes them for its plot and its
// bottom axis on its own widget, whatever its value labels need; a picture
// of another size is laid out freely.
TEST_F(ZoomChart, PinnedColumnsHoldForTheWidgetWhateverTheLabels) {
  chart.PinnedColumns = [] { return TPinnedColumns{70, 540, 72, 538}; };
  for (const bool wideLabels : {false, true}) {
    chart.LeftAxis().LabelsSize = wideLabels ? 120 : 0;
    chart.LayoutNow();
    EXPECT_EQ(chart.ChartRect().left(), 70);
    EXPECT_EQ(chart.ChartRect().right(), 540);
    EXPECT_EQ(chart.BottomAxis().CalcPosValue(chart.BottomAxis().IMinimum), 72);
    EXPECT_EQ(chart.BottomAxis().CalcPosValue(chart.BottomAxis().IMaximum), 538);
  }
  chart.RenderImage(QSize(300, 200));
  EXPECT_LT(chart.ChartRect().right(), 300);
}

TEST_F(ZoomChart, LimitZoomRefusesRectanglesBelowATenthOfTheSavedRange) {
  chart.LimitZoom = true;
  EXPECT_FALSE(chart.ZoomRefused(Middle(0.05)));  // no saved scales yet: the first zoom is free
  chart.ZoomRect(Middle(0.8));
  chart.LayoutNow();
  // The ratio is taken in values: half the LinLog axis around zero spans
  // only a few units of the saved 2500.
  EXPECT_TRUE(chart.ZoomRefused(Middle(0.5)));
  chart.UndoZoom();
  chart.LeftAxis().SetLogarithmic(false);
  chart.LayoutNow();
  chart.ZoomRect(Middle(0.8));
  chart.LayoutNow();
  EXPECT_TRUE(chart.ZoomRefused(Middle(0.05)));
  EXPECT_FALSE(chart.ZoomRefused(Middle(0.5)));
}

TEST_F(ZoomChart, LimitZoomRefusesEveryZoomOfAWideSavedRange) {
  chart.LimitZoom = true;
  chart.Series(0)->SetYValue(1, 6000);
  chart.LayoutNow();
  chart.ZoomRect(Middle(0.9));
  chart.LayoutNow();
  EXPECT_TRUE(chart.ZoomRefused(Middle(0.8)));
}

TEST_F(ZoomChart, PanAsksTheScrollPermission) {
  std::vector<TChartAxis*> asked;
  chart.OnAllowScroll = [&](TChart*, TChartAxis* axis, double, double) {
    asked.push_back(axis);
    return axis != &chart.LeftAxis();  // the depth axis stays
  };
  const double left = chart.LeftAxis().IMinimum;
  const double bottom = chart.BottomAxis().IMinimum;
  chart.ScrollBy(QPoint(300, 200), QPoint(250, 150));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(chart.LeftAxis().IMinimum, left);
  EXPECT_GT(chart.BottomAxis().IMinimum, bottom);  // dragged left: later values come in
  EXPECT_TRUE(chart.Zoomed());
}

TEST(ChartLegend, CheckModesToggleVisibilityOrAutomaticRange) {
  TChart chart;
  auto* a = chart.Add<TLineSeries>();
  auto* b = chart.Add<TLineSeries>();
  b->ShowInLegend = false;
  a->AddXY(0, 0);
  a->AddXY(10, 5);
  chart.LegendCheckMode = 1;
  chart.ToggleLegendCheck(*a);
  EXPECT_TRUE(a->ExcludeAutoX);
  EXPECT_TRUE(a->Active);
  EXPECT_FALSE(chart.DataRangeOf(chart.BottomAxis()).HasData);
  chart.LegendCheckMode = 0;  // back to visibility: the exclusion stays
  EXPECT_TRUE(a->ExcludeAutoX);
  // Without check boxes only checked entries are listed; b never is.
  chart.Legend.CheckBoxes = false;
  EXPECT_EQ(chart.LegendSeries(), std::vector<TChartSeries*>{a});
  chart.ToggleLegendCheck(*a);
  EXPECT_FALSE(a->Active);
  EXPECT_TRUE(chart.LegendSeries().empty());
  chart.Legend.CheckBoxes = true;
  EXPECT_EQ(chart.LegendSeries(), std::vector<TChartSeries*>{a});
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST(ChartPrint, TargetFollowsMarginsAndProportion) {
  TChart chart;
  chart.resize(400, 200);
  chart.PrintMargins = QMarginsF(10, 5, 10, 60);
  chart.PrintProportional = false;
  EXPECT_EQ(chart.PrintTarget(QRect(0, 0, 1000, 2000)), QRect(100, 100, 800, 700));
  chart.PrintProportional = true;
  EXPECT_EQ(chart.PrintTarget(QRect(0, 0, 1000, 2000)), QRect(100, 250, 800, 400));
}

}  // namespace
}  // namespace halvex
