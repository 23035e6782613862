// The contour section's colour bar at the label font sizes a user can
// choose: caption and labels stay whole inside the view, clear of the plot
// and of each other.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <cstdlib>

#include "views/contour_section/pseudo_section_widget_fixtures.h"

namespace halvex::test {
namespace {

constexpr int kFrame = 40;

// The view drawn inside a white frame: whatever it draws on the frame would
// be cut off on the screen.
QImage RenderFramed(TPseudoSection2d& view) {
  QImage image(view.width() + 2 * kFrame, view.height() + 2 * kFrame, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(kFrame, kFrame);
  view.Draw(painter, view.rect());
  return image;
}

// The bounding box of the pixels that are not white inside Area.
QRect Ink(const QImage& image, const QRect& area) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

void Keep(const QImage& image, const QString& name) {
  if (const char* dir = std::getenv("HALVEX_PICTURE_DIR")) {
    image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  }
}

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
    Keep(framed, QStringLiteral("contour_color_bar_%1pt.png").arg(points));
    const QRect inside(kFrame, kFrame, view.width(), view.height());
    const QRect all = framed.rect();
    // Above, right of and below the view (its left holds the depth labels).
    for (const QRect& frame : {QRect(kFrame, 0, all.width() - kFrame, kFrame),
                               QRect(inside.right() + 1, 0, kFrame, all.height()),
                               QRect(kFrame, inside.bottom() + 1, all.width() - kFrame, kFrame)}) {
      const QRect ink = Ink(framed, frame);
      EXPECT_TRUE(ink.isEmpty()) << "drawn outside at " << ink.x() << "," << ink.y() << " "
                                 << ink.width() << "x" << ink.height();
    }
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
    EXPECT_TRUE(Ink(bare, plot.adjusted(1, 1, -1, -1)).isEmpty());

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
    const QRect labels = Ink(uncaptioned, QRect(plot.right() + 10 + 15 + 4, 0,
                                                inside.right() - plot.right() - 28, all.height()));
    ASSERT_FALSE(caption.isEmpty());
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_LT(caption.bottom(), labels.top());
    EXPECT_LT(caption.bottom(), plot.top());
  }
}

}  // namespace
}  // namespace halvex::test
