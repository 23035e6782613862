// The contour section's colour bar at the label font sizes a user can
// choose: caption and labels stay whole inside the view, clear of the plot
// and of each other.

#include <gtest/gtest.h>

#include "views/contour_section/pseudo_section_widget_fixtures.h"
#include "views/framed_chart.h"

namespace halvex::test {
namespace {

TEST(ContourColorBarFonts, CaptionAndLabelsStayWholeAndClearOfThePlotAtEverySize) {
  int previousRight = 0;
  // 7 points is the default, which keeps the margins as they are given.
  for (const int points : {7, 8, 12, 24}) {
    SCOPED_TRACE(points);
    TPseudoSection2d view;
    view.resize(900, 380);
    view.Title.Text = QStringList{QStringLiteral("Susceptibility contour section")};
    view.FLabelFont.SetSize(points);
    InstallDemoGrid(view);
    const QImage framed = RenderFramed(view);
    KeepPicture(framed, QStringLiteral("contour_color_bar_%1pt.png").arg(points));
    const QRect outside = InkOnFrame(framed);
    EXPECT_TRUE(outside.isEmpty()) << "drawn outside at " << outside.x() << "," << outside.y()
                                   << " " << outside.width() << "x" << outside.height();
    const int right = view.width() - 1 - view.ChartRect().right();
    EXPECT_GE(right, previousRight) << "larger labels take more room, never less";
    if (points == 7) {
      EXPECT_EQ(right, view.MarginRight);
    }
    previousRight = right;

    // Without the picture and the grid points the plot stays white unless a
    // text of the bar reaches into it.
    view.FGridSeries->Active = false;
    view.FImageTool->Picture.Clear();
    const QImage bare = RenderFramed(view);
    const QRect plot = view.ChartRect().translated(kFrame, kFrame);
    EXPECT_TRUE(InkIn(bare, plot.adjusted(1, 1, -1, -1)).isEmpty());

    // The caption is what a caption adds; it stands above every label.
    const std::string unit = view.FUnitLabel;
    view.FUnitLabel.clear();
    const QImage uncaptioned = RenderFramed(view);
    view.FUnitLabel = unit;
    QRect caption;
    for (int y = 0; y < bare.height(); ++y) {
      for (int x = 0; x < bare.width(); ++x) {
        if (bare.pixel(x, y) != uncaptioned.pixel(x, y)) caption |= QRect(x, y, 1, 1);
      }
    }
    const QRect labels = InkIn(uncaptioned, QRect(plot.right() + 10 + 15 + 4, 0, view.width(),
                                                  uncaptioned.height()));
    ASSERT_FALSE(caption.isEmpty());
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_LT(caption.bottom(), labels.top());
    EXPECT_LT(caption.bottom(), plot.top());
  }
}

TEST(ContourColorBarFonts, ViewOnAPreviewPageStaysInsideItsBand) {
  TChart dataChart;
  dataChart.resize(1100, 330);
  TPseudoSection2d view;
  view.resize(1100, 330);
  view.Title.Text = QStringList{QStringLiteral("Susceptibility contour-section")};
  InstallDemoGrid(view);
  for (const QSize paper : {QSize(524, 741), QSize(741, 524), QSize(1240, 1754)}) {
    const QImage page = BottomChartOnGreyPage(dataChart, view, paper);
    KeepPicture(page, QStringLiteral("contour_on_page_%1x%2.png").arg(paper.width()).arg(paper.height()));
    const QRect ink = InkOutside(page, view.PrintTarget(page.rect()));
    EXPECT_TRUE(ink.isEmpty()) << paper.width() << "x" << paper.height() << " page: drawn outside at " << ink.x()
                               << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
}

}  // namespace
}  // namespace halvex::test
