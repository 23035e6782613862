// The colour bar at the font sizes a user can choose: caption, labels and
// cursor value stay inside the section, however large their font.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <cstdlib>

#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

constexpr int kFrame = 40;

// The section drawn inside a white frame: whatever it draws on the frame
// would be cut off on the screen.
QImage RenderFramed(TTModelSection2d& section) {
  QImage image(section.width() + 2 * kFrame, section.height() + 2 * kFrame, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(kFrame, kFrame);
  section.Draw(painter, section.rect());
  return image;
}

// The bounding box of what was drawn on the frame above, right of and
// below the section, empty when nothing. (The left side holds the depth
// labels, which the colour bar does not touch.)
QRect InkOnFrame(const QImage& image) {
  const QRect inside(kFrame, kFrame, image.width() - 2 * kFrame, image.height() - 2 * kFrame);
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = kFrame; x < image.width(); ++x) {
      if (!inside.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

void Keep(const QImage& image, const QString& name) {
  if (const char* dir = std::getenv("HALVEX_PICTURE_DIR")) {
    image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  }
}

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
    Keep(framed, QStringLiteral("color_bar_%1pt.png").arg(points));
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

}  // namespace
}  // namespace halvex::test
