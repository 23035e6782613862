// A zoomed or panned section draws only the part of the model in view: the
// bitmap never outgrows the plot, shows what the whole picture would show
// there, and the pointer, edits and the whole-model picture follow it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <string>

#include "views/rendering/section_color.h"
#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

constexpr int kColumns = 24;
constexpr int kRows = 12;

// Patches of 4 x 3 cells, each of one value, so the two middle cells of a
// patch are flat in the smooth picture too.
double PatchValue(int IX, int IZ) { return 5.0 + 3.5 * (((IX / 4) * 5 + (IZ / 3) * 3) % 26); }

// 24 columns of 50 m and 12 rows of 25 m under a hill, on a linear scale
// 0..100, with a few selected and fixed cells.
class SectionZoomTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Table cases set the section up again, unzoomed.
    if (section.Zoomed()) section.UndoZoom();
    section.FSmoothRendering = false;
    section.resize(700, 400);
    arofdoubleM x;
    for (int i = 0; i <= kColumns; ++i) x.push_back(50.0 * i);
    arofdoubleM z;
    for (int j = 0; j <= kRows; ++j) z.push_back(25.0 * j);
    section.InitModel(x, z, 1.0, arofcomplexM{{0, 100}, {500, 140}, {1200, 110}});
    section.SetScale(1, 0.0, 100.0, 0.0);
    for (int i = 0; i < kColumns; ++i) {
      for (int j = 0; j < kRows; ++j) section.FLayers[0][i][j] = PatchValue(i, j);
    }
    for (int i = 3; i <= 6; ++i) section.FSelected[i][7] = 1;
    section.FFixed[12][2] = 1;
    section.FFixed[13][2] = 1;
    section.FSelected[13][2] = 1;
    section.AllowPanning = TPanningMode::Both;
    RenderSection(section);
    section.ClearAndRedraw();
  }

  // Chart pixel of model point (x, displayed depth z).
  QPoint At(double x, double z) const {
    return QPoint(section.FModelImageSeries->CalcXPos(x), section.FModelImageSeries->CalcYPos(z));
  }
  double CentreX(int IX) const { return 50.0 * IX + 25.0; }
  // Displayed depth of the middle of the cell at its centre distance.
  double CentreZ(int IX, int IZ) const {
    const auto depthAt = [&](int j) { return (section.NodeDepth(IX, j) + section.NodeDepth(IX + 1, j)) / 2; };
    return (depthAt(IZ) + depthAt(IZ + 1)) / 2;
  }
  QPoint CellCentre(int IX, int IZ) const { return At(CentreX(IX), CentreZ(IX, IZ)); }
  // Zooms on a rectangle of the plot's size divided by Factor, centred on
  // the chart pixel Centre.
  void ZoomAround(QPoint centre, double factor) {
    const QRect plot = section.ChartRect();
    const int w = std::max(2, static_cast<int>(plot.width() / factor));
    const int h = std::max(2, static_cast<int>(plot.height() / factor));
    section.ZoomRect(QRect(centre.x() - w / 2, centre.y() - h / 2, w, h));
  }
  QColor ColorOf(double value) const { return SectionQColor(section.ValueToColor(value)); }

  TTModelSection2d section;
};

// Pixels of A whose colour B has nowhere within one pixel, or the other
// way round. A sloped line that runs out of the bitmap is clipped by the
// painter, which may place its pixels one row or column apart from those
// of the same line drawn whole; everything else must match exactly.
int PixelsApartOverOnePixel(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  if (x.size() != y.size()) return x.width() * x.height() + 1;
  const auto near = [](const QImage& image, int px, int py, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (image.rect().contains(px + dx, py + dy) && image.pixel(px + dx, py + dy) == colour) return true;
      }
    }
    return false;
  };
  int apart = 0;
  for (int py = 0; py < x.height(); ++py) {
    for (int px = 0; px < x.width(); ++px) {
      const QRgb p = x.pixel(px, py);
      const QRgb q = y.pixel(px, py);
      if (p != q && (!near(y, px, py, p) || !near(x, px, py, q))) ++apart;
    }
  }
  return apart;
}

// The flat (patch-middle) cells: their centres show the patch's colour in
// the block and the smooth picture alike.
bool FlatCell(int IX, int IZ) {
  const bool plain = !(IZ == 7 && IX >= 3 && IX <= 6) && !(IZ == 2 && (IX == 12 || IX == 13));
  return plain && (IX % 4 == 1 || IX % 4 == 2) && IZ % 3 == 1;
}

TEST_F(SectionZoomTest, TheBitmapHoldsThePartInViewOfTheWholePicture) {
  struct Case {
    const char* name;
    std::function<void(SectionZoomTest&)> view;
    bool compareWithWhole;  // small enough to draw the whole picture
  };
  const Case cases[] = {
      {"no zoom", [](SectionZoomTest&) {}, true},
      {"2x", [](SectionZoomTest& t) { t.ZoomAround(t.section.ChartRect().center(), 2); }, true},
      {"35x", [](SectionZoomTest& t) { t.ZoomAround(t.CellCentre(9, 4), 35); }, false},
      {"off to one side",
       [](SectionZoomTest& t) {
         const QRect plot = t.section.ChartRect();
         t.section.ZoomRect(QRect(plot.left() - 60, plot.bottom() - plot.height() / 3, plot.width() / 3,
                                  plot.height() / 3 + 40));
       },
       true},
      {"2x then a pan",
       [](SectionZoomTest& t) {
         t.ZoomAround(t.section.ChartRect().center(), 2);
         RenderSection(t.section);
         t.section.ScrollBy(QPoint(300, 200), QPoint(177, 243));
       },
       true},
      {"35x then a pan",
       [](SectionZoomTest& t) {
         t.ZoomAround(t.CellCentre(9, 4), 35);
         RenderSection(t.section);
         t.section.ScrollBy(QPoint(300, 200), QPoint(-300, 180));
       },
       false},
      {"2x then a resize",
       [](SectionZoomTest& t) {
         t.ZoomAround(t.section.ChartRect().center(), 2);
         RenderSection(t.section);
         t.section.resize(520, 310);
       },
       true},
  };
  for (const bool smooth : {false, true}) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + (smooth ? " smooth" : " block");
      SetUp();
      if (smooth) {
        section.FSmoothRendering = true;
        section.EnableSmoothRendering();
      }
      c.view(*this);
      const QImage chart = RenderSection(section);
      const QImage& bitmap = section.ModelBitmap();
      const QRect clip = section.SeriesClipRect();
      ASSERT_FALSE(bitmap.isNull()) << name;
      EXPECT_LE(bitmap.width(), clip.width()) << name;
      EXPECT_LE(bitmap.height(), clip.height()) << name;
      EXPECT_EQ(bitmap.size(), section.FModelImageTool->PictureRect.size()) << name;

      if (c.compareWithWhole) {
        const QImage whole = section.WholeModelPicture(1 << 20);
        ASSERT_EQ(whole.size(), section.FModelImageTool->WholeRect().size()) << name;
        const QImage part = whole.copy(section.FModelImageTool->PicturePart());
        if (smooth) {
          EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), part.convertToFormat(QImage::Format_RGB32)) << name;
        } else {
          EXPECT_EQ(PixelsApartOverOnePixel(bitmap, part), 0) << name;
        }
      }
      // What the cells' values say, at every flat cell's centre and, for
      // the cells larger than the view, at points across the view.
      int sampled = 0;
      for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
          if (!FlatCell(i, j)) continue;
          for (const QPointF offset : {QPointF(0, 0), QPointF(-8, -4), QPointF(9, 3), QPointF(-5, 5)}) {
            const QPoint p = At(CentreX(i) + offset.x(), CentreZ(i, j) + offset.y());
            if (!section.ChartRect().adjusted(2, 2, -2, -2).contains(p)) continue;
            ++sampled;
            EXPECT_EQ(chart.pixelColor(p), ColorOf(section.FLayers[0][i][j]))
                << name << " cell " << i << "," << j << " at " << p.x() << "," << p.y();
          }
        }
      }
      EXPECT_GT(sampled, 0) << name;
    }
  }
}

TEST_F(SectionZoomTest, UndoZoomGivesBackTheUnzoomedPicture) {
  for (const bool smooth : {false, true}) {
    SetUp();
    if (smooth) {
      section.FSmoothRendering = true;
      section.EnableSmoothRendering();
    }
    RenderSection(section);
    const QImage before = section.ModelBitmap().convertToFormat(QImage::Format_RGB32);
    ZoomAround(CellCentre(9, 4), 35);
    RenderSection(section);
    ASSERT_NE(section.ModelBitmap().convertToFormat(QImage::Format_RGB32), before) << smooth;
    section.UndoZoom();
    RenderSection(section);
    EXPECT_EQ(section.ModelBitmap().convertToFormat(QImage::Format_RGB32), before) << smooth;
  }
}

// Deep in and panned, the pointer names the cell under it and a click
// paints that cell, in the data and on the screen.
TEST_F(SectionZoomTest, PointerAndPaintLandOnTheCellUnderThePointerAfterADeepZoomAndAPan) {
  ZoomAround(CellCentre(9, 4), 35);
  RenderSection(section);
  // About a cell and a half to the left and up.
  const QPoint from = section.ChartRect().center();
  const QPoint target = CellCentre(10, 5);
  section.ScrollBy(target, from);
  section.AllowPanning = TPanningMode::None;
  RenderSection(section);
  const QPoint p = CellCentre(10, 5);
  ASSERT_TRUE(section.ChartRect().adjusted(2, 2, -2, -2).contains(p));

  const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(section.mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&section, &event);
  };
  send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(section.FCursorIX, 10);
  EXPECT_EQ(section.FCursorIZ, 5);
  EXPECT_NE(section.FStatusPos.find("cellX:11 cellZ:6"), std::string::npos) << section.FStatusPos;

  section.FCursorValue = 97.0;
  send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(section.FLayers[0][10][5], 97.0);
  EXPECT_EQ(section.FLayers[0][9][5], PatchValue(9, 5));
  EXPECT_EQ(section.FLayers[0][10][4], PatchValue(10, 4));
  // The pointer moves off so no cursor frame covers the pixel.
  send(QEvent::MouseMove, section.ChartRect().topLeft() - QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  const QImage chart = RenderSection(section);
  EXPECT_EQ(chart.pixelColor(p), ColorOf(97.0));
  EXPECT_EQ(section.ModelBitmap().pixelColor(p - section.FModelImageTool->PictureRect.topLeft()),
            ColorOf(97.0));
}

// The picture a section file takes is the whole model, however deep the
// view is zoomed; beyond the bound it is shrunk, not cut.
TEST_F(SectionZoomTest, TheWholeModelPictureSpansTheModelAtABoundedSize) {
  const QImage unzoomed = section.WholeModelPicture(4096);
  EXPECT_EQ(unzoomed.convertToFormat(QImage::Format_RGB32),
            section.ModelBitmap().convertToFormat(QImage::Format_RGB32))
      << "without a zoom the view's own bitmap";
  ZoomAround(CellCentre(9, 4), 35);
  RenderSection(section);
  const QImage zoomed = section.WholeModelPicture(1000);
  EXPECT_EQ(std::max(zoomed.width(), zoomed.height()), 1000);
  const QRect whole = section.FModelImageTool->WholeRect();
  EXPECT_NEAR(static_cast<double>(zoomed.width()) / zoomed.height(),
              static_cast<double>(whole.width()) / whole.height(), 0.01);
  // Cell centres mapped by proportion show their cells' colours.
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      if (!FlatCell(i, j)) continue;
      const double u = (CentreX(i) - section.FXMin) / (section.FXMax - section.FXMin);
      const double v = (CentreZ(i, j) - section.FZTop) / (section.FZBottom - section.FZTop);
      const QPoint q(static_cast<int>(u * zoomed.width()), static_cast<int>(v * zoomed.height()));
      EXPECT_EQ(zoomed.pixelColor(q), ColorOf(section.FLayers[0][i][j])) << i << "," << j;
    }
  }
}

}  // namespace
}  // namespace halvex::test
