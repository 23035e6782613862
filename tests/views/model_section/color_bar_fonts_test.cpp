// The colour bar at the font sizes a user can choose: caption, labels and
// cursor value stay inside the section, however large their font.

#include <gtest/gtest.h>

#include "views/framed_chart.h"
#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

TEST(ColorBarFonts, CaptionLabelsAndCursorValueFitAtEverySize) {
  int previousRight = 0;
  // 7 points is the default, which keeps the margins as they are given.
  for (int points : {7, 8, 12, 24}) {
    TTModelSection2d section;
    section.resize(900, 360);
    InstallSurveySection(section);
    section.Title.Text = QStringList{QStringLiteral("Susceptibility block-section")};
    section.FColorBarFont.SetSize(points);
    RenderSection(section);
    section.ClearAndRedraw();
    const QImage framed = RenderFramed(section);
    KeepPicture(framed, QStringLiteral("color_bar_%1pt.png").arg(points));
    const QRect ink = InkOnFrame(framed);
    EXPECT_TRUE(ink.isEmpty()) << points << " pt: drawn outside at " << ink.x() << "," << ink.y()
                               << " " << ink.width() << "x" << ink.height();
    // Larger labels take more room right of the plot, never less.
    const int right = section.width() - 1 - section.ChartRect().right();
    EXPECT_GE(right, previousRight) << points << " pt";
    if (points == 7) {
      EXPECT_EQ(right, section.MarginRight);
    }
    previousRight = right;
  }
}

TEST(ColorBarFonts, CursorValueLeavesTheLastDistanceLabelWhole) {
  // The last distance label is centred on the plot's right edge and reaches
  // into the gap before the bar, beside the cursor value below the bar.
  TTModelSection2d section;
  section.resize(900, 360);
  InstallSurveySection(section);
  RenderSection(section);
  section.ClearAndRedraw();
  const QImage shown = RenderSection(section);
  // At the default font the bar takes no more room than the margin gives,
  // so without it the plot and the labels stay where they are.
  section.FShowColorBar = false;
  const QImage hidden = RenderSection(section);
  const QRect plot = section.ChartRect();
  // Up to where the value's text starts, 5 pixels past the gap.
  const QRect labelRow(plot.right() - 30, plot.bottom() + 2, 30 + section.FColorBarGap + 5, 16);
  EXPECT_EQ(shown.copy(labelRow), hidden.copy(labelRow));
}

TEST(ColorBarFonts, SectionOnAPreviewPageStaysInsideItsBand) {
  // A preview page draws the section into a band of the page, far smaller
  // than the window it sits in on screen; nothing of it, the colour bar's
  // background included, may spill over the band's edges.
  TChart dataChart;
  dataChart.resize(1100, 330);
  TTModelSection2d section;
  section.resize(1100, 330);
  InstallSurveySection(section);
  section.Title.Text = QStringList{QStringLiteral("Susceptibility block-section")};
  RenderSection(section);
  section.ClearAndRedraw();
  for (const QSize paper : {QSize(524, 741), QSize(741, 524), QSize(1240, 1754)}) {
    const QImage page = BottomChartOnGreyPage(dataChart, section, paper);
    KeepPicture(page, QStringLiteral("section_on_page_%1x%2.png").arg(paper.width()).arg(paper.height()));
    const QRect band = section.PrintTarget(page.rect());
    const QRect ink = InkOutside(page, band);
    EXPECT_TRUE(ink.isEmpty()) << paper.width() << "x" << paper.height() << " page: drawn outside at " << ink.x()
                               << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
}

}  // namespace
}  // namespace halvex::test
