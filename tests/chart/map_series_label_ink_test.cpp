// The label of a polygon near the plot's sides, measured as a person sees
// it: its ink, not only its text box, stays inside the plot it is clipped
// to, at any range of the axes and any size of the chart.

#include <gtest/gtest.h>

#include "chart/chart.h"
#include "chart/series/map_series.h"
#include "support/drawn_texts.h"

namespace halvex {
namespace {

// Ink this close to the clip's edge is the rounding of glyph outlines.
constexpr double kInkTolerance = 0.5;

TEST(MapSeriesLabelInk, ALabelAtThePlotsSideStaysInsideTheClip) {
  int labels = 0;
  for (const int width : {600, 906, 947}) {
    for (const int points : {8, 10}) {
      for (const double centre : {0.05, 0.13, 0.31, 9.69, 9.87, 9.95}) {
        for (const double low : {0.0, 0.37}) {
          TChart chart;
          chart.resize(width, 300);
          auto* series = chart.Add<TMapSeries>();
          series->Marks.Visible = true;
          series->Marks.Font.SetSize(points);
          TMapShape shape;
          shape.Points = {{centre - 0.04, 4}, {centre + 0.04, 4}, {centre + 0.04, 6}, {centre - 0.04, 6}};
          shape.Text = QStringLiteral("-95.0");
          series->AddShape(shape);
          // A range that is not the data's, as set from the axis menu.
          chart.BottomAxis().SetMinMax(low, 10.0 - low / 3);
          chart.LeftAxis().SetMinMax(0, 10);
          for (const test::DrawnText& text : test::TextsDrawnBy(chart)) {
            if (text.text != shape.Text || text.clip.isEmpty() || !text.clip.intersects(text.ink)) continue;
            ++labels;
            EXPECT_GE(text.ink.left(), text.clip.left() - kInkTolerance) << width << " px, " << points << " pt at " << centre;
            EXPECT_LE(text.ink.right(), text.clip.right() + kInkTolerance)
                << width << " px, " << points << " pt at " << centre << ": ink " << text.ink.left() << ".."
                << text.ink.right() << ", clip to " << text.clip.right();
          }
        }
      }
    }
  }
  EXPECT_GT(labels, 0);
}

}  // namespace
}  // namespace halvex
