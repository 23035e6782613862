// The cursor value under the colour bar stands on the row of the distance
// labels: it keeps a clear gap after the last of them, so that "1000" and
// "0" do not read as one number.

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <algorithm>

#include "support/drawn_texts.h"
#include "views/framed_chart.h"
#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

// A survey from 0 to 1000 m, its last distance label on the plot's right
// edge, and the cursor value 0 written under the bar.
void InstallShortSurvey(TTModelSection2d& section) {
  arofdoubleM x;
  for (int i = 0; i <= 40; ++i) x.push_back(25.0 * i);
  const arofdoubleM z{0.0, 50.0, 100.0, 200.0, 300.0};
  section.InitModel(x, z, 0.0, arofcomplexM{});
  section.SetScale(1, 0.0, 0.06, 0.0);
  section.FCursorValue = 0.0;
}

const DrawnText* Find(const std::vector<DrawnText>& texts, const QString& text, double below) {
  const DrawnText* found = nullptr;
  for (const DrawnText& t : texts) {
    if (t.text == text && t.ink.top() > below && (found == nullptr || t.ink.right() > found->ink.right())) found = &t;
  }
  return found;
}

// Checked at several widths and colour-bar font sizes, for a short value
// and for one wider than the room right of the plot, which goes below the
// labels' row.
TEST(ColorBarValue, KeepsAClearGapAfterTheLastDistanceLabel) {
  for (const double cursor : {0.0, -0.0123, 2.67}) {
    for (const int width : {600, 900, 1300}) {
      for (const int points : {7, 8, 12}) {
        const QString at = QStringLiteral("%1 px, %2 pt, value %3").arg(width).arg(points).arg(cursor);
        TTModelSection2d section;
        section.resize(width, 300);
        InstallShortSurvey(section);
        section.FCursorValue = cursor;
        section.FColorBarFont.SetSize(points);
        RenderSection(section);
        section.ClearAndRedraw();
        KeepPicture(RenderFramed(section),
                    QStringLiteral("color_bar_value_%1_%2pt_%3.png").arg(width).arg(points).arg(cursor));
        const std::vector<DrawnText> texts = TextsDrawnBy(section);
        const int bottom = section.ChartRect().bottom();
        const DrawnText* last = Find(texts, QStringLiteral("1000"), bottom);
        const DrawnText* value = Find(texts, QString::fromStdString(section.CursorValueText()), bottom);
        ASSERT_NE(last, nullptr) << at.toStdString();
        ASSERT_NE(value, nullptr) << at.toStdString();
        // About the width of a digit between the two, as between words (half
        // a pixel for the rounding of the text's place).
        const double digit = QFontMetricsF(section.FColorBarFont.ToQFont(), &section).horizontalAdvance(u'0');
        const bool sideBySide = value->ink.top() < last->ink.bottom() && value->ink.bottom() > last->ink.top();
        if (sideBySide) {
          EXPECT_GE(value->ink.left() - last->ink.right(), digit - 0.5)
              << at.toStdString() << ": \"1000\" ends at " << last->ink.right() << ", the value starts at "
              << value->ink.left();
        }
        EXPECT_LE(value->ink.right(), section.width()) << at.toStdString();
        EXPECT_LE(value->ink.bottom(), section.height()) << at.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace halvex::test
