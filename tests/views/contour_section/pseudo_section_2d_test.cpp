// The contour section widget: its picture, colour bar, menu, exports and
// mouse, drawn offscreen.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <set>

#include "chartext/ini_file.h"
#include "chartext/look_store.h"
#include "engine/text/number_text.h"
#include "views/contour_section/pseudo_section_widget_fixtures.h"
#include "views/framed_chart.h"

namespace halvex::test {
namespace {

class ContourView : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(900, 380);
    view.FShowMessage = [this](const std::string& text) { messages.push_back(text); };
    view.FShowError = [this](const QString& text) { errors.push_back(text); };
    view.FSaveChooser = [this](QWidget*, const QString& caption, const QStringList& filters, int&) {
      lastCaption = caption;
      lastFilters = filters;
      return answer;
    };
  }

  QImage Render() { return view.RenderImage(view.size()); }

  TPseudoSection2d view;
  std::vector<std::string> messages;
  std::vector<QString> errors;
  QString lastCaption;
  QStringList lastFilters;
  QString answer;
  QTemporaryDir dir;
};

TEST_F(ContourView, DrawsBandsIsolinesAndAColourBarRightOfThePlot) {
  view.MarginTop = 24;  // room for the colour bar's caption
  InstallDemoGrid(view);
  const QImage image = Render();
  if (const QByteArray path = qgetenv("HALVEX_CONTOUR_PNG"); !path.isEmpty()) {
    image.save(QString::fromLocal8Bit(path));
  }
  ASSERT_TRUE(view.FMetafile && !view.FMetafile->IsEmpty());
  const QRect plot = view.ChartRect();
  std::set<QRgb> colours;
  for (int y = plot.top() + 5; y < plot.bottom() - 5; y += 3) {
    for (int x = plot.left() + 5; x < plot.right() - 5; x += 3) colours.insert(image.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 12u) << "bands of many levels inside the plot";
  // Top of the bar: the highest band; bottom: the lowest.
  const int barX = plot.right() + 17;
  const int n = view.FLevelCount;
  EXPECT_EQ(image.pixel(barX, plot.top() + 3), ToQColor(view.FBandColors[n]).rgb());
  EXPECT_EQ(image.pixel(barX, plot.bottom() - 3), ToQColor(view.FBandColors[0]).rgb());

  // Without the fill only the isolines are recorded: far fewer colours.
  view.FRenderFill = false;
  view.Redraw();
  const QImage lines = Render();
  int white = 0, total = 0;
  for (int y = plot.top() + 5; y < plot.bottom() - 5; y += 3) {
    for (int x = plot.left() + 5; x < plot.right() - 5; x += 3) {
      ++total;
      white += lines.pixel(x, y) == qRgb(255, 255, 255);
    }
  }
  EXPECT_GT(white, total * 3 / 4);
  EXPECT_LT(white, total);
}

// A repaint copies the picture and the grid points from the images kept of
// them; whatever changes the drawing must show at the next paint exactly
// as a view that never painted before shows it.
TEST(ContourViewRepaint, EveryChangeOfTheDrawingShowsAtTheNextPaint) {
  const auto install = [](TPseudoSection2d& v) {
    v.resize(640, 300);
    v.FShowMessage = [](const std::string&) {};
    InstallDemoGrid(v, 41, 16);
  };
  struct Change {
    const char* what;
    std::function<void(TPseudoSection2d&)> apply;
  };
  const Change changes[] = {
      {"levels and colours", [](TPseudoSection2d& v) {
         v.FLevelCount = 7;
         v.FMinContourColor = 0x00FF00;
         v.ComputeLevels();
         v.Redraw();
       }},
      {"isolines off", [](TPseudoSection2d& v) {
         v.FShowIsolines = false;
         v.Redraw();
       }},
      {"new values", [](TPseudoSection2d& v) {
         for (auto& column : v.FGridValues) {
           for (double& value : column) value = -value;
         }
         v.PrepareMesh(false);
         v.ComputeLevels();
         v.Redraw();
       }},
      {"resized", [](TPseudoSection2d& v) { v.resize(500, 260); }},
      {"zoomed", [](TPseudoSection2d& v) {
         v.RenderImage(v.size());
         const QRect plot = v.ChartRect();
         v.ZoomRect(QRect(plot.center(), plot.bottomRight()));
       }},
      {"grid points hidden", [](TPseudoSection2d& v) {
         v.PopupItemClick(TPseudoSection2d::kDisplayGridPoint);
       }},
      {"grid points restyled", [](TPseudoSection2d& v) {
         v.FGridSeries->Pointer.Brush.Color = clRed;
         v.FGridSeries->Pointer.HorizSize = 3;
       }},
      {"mesh of another grid", [](TPseudoSection2d& v) { InstallDemoGrid(v, 31, 12); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    TPseudoSection2d shown, fresh;
    install(shown);
    install(fresh);
    const QImage before = shown.RenderImage(shown.size());
    change.apply(shown);
    change.apply(fresh);
    const QImage after = shown.RenderImage(shown.size());
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.RenderImage(fresh.size()));
    // The widget's own paint, twice (made, then copied), shows the same.
    for (int paint = 0; paint < 2; ++paint) {
      EXPECT_EQ(shown.grab().toImage().convertToFormat(QImage::Format_RGB32),
                after.convertToFormat(QImage::Format_RGB32));
    }
  }
}

// A shown view gets its resize event at once: the very next paint shows
// the picture at the new size, as a view made at that size shows it, and
// nothing is left to redraw it later.
TEST(ContourViewRepaint, AShownViewPaintsTheNewSizeRightAfterAResize) {
  const auto shownView = [](TPseudoSection2d& v, const QSize& size) {
    v.FShowMessage = [](const std::string&) {};
    v.resize(size);
    v.show();
    InstallDemoGrid(v, 41, 16);
    QApplication::processEvents();
  };
  TPseudoSection2d shown;
  shownView(shown, QSize(640, 300));
  (void)shown.grab();
  for (const QSize size : {QSize(500, 260), QSize(820, 340), QSize(820, 200)}) {
    SCOPED_TRACE(size.width() * 1000 + size.height());
    shown.resize(size);
    const QImage next = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
    TPseudoSection2d fresh;
    shownView(fresh, size);
    EXPECT_EQ(next, fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
    QApplication::processEvents();
    EXPECT_EQ(shown.grab().toImage().convertToFormat(QImage::Format_RGB32), next);
  }
}

TEST_F(ContourView, GridLargerThanTheOldTriangleStoreAndALogarithmicDepthAxisRender) {
  InstallDemoGrid(view, 100, 50);
  EXPECT_EQ(view.FTriangleCount, 2 * 99 * 49);
  EXPECT_EQ(view.FGridSeries->Count(), 5000);
  EXPECT_FALSE(Render().isNull());

  // The top row lies at depth 0 under the highest ground: on a logarithmic
  // axis it has no logarithm, which must not reach the pixel rounding.
  view.LeftAxis().SetLogarithmic(true);
  EXPECT_NO_THROW(view.Redraw());
  EXPECT_NO_THROW(Render());
}

TEST_F(ContourView, GridPointsCarryTheNodeCaptionsAndFollowTheValues) {
  InstallDemoGrid(view, 5, 4);
  ASSERT_EQ(view.FGridSeries->Count(), 20);
  EXPECT_EQ(view.FGridSeries->Label(5).toStdString(), view.FVertices[6].Caption);
  view.FGridValues[1][1] = 42.0;  // node 6
  view.PrepareMesh(false);
  EXPECT_EQ(view.FGridSeries->Label(5), QStringLiteral("42"));
}

TEST_F(ContourView, StoredGridPointLookOverridesTheBuiltInOneWhichStaysTheDefault) {
  IniFile ini(dir.filePath(QStringLiteral("looks.ini")));
  TPointSeries stored;
  stored.SeriesColor = clRed;
  stored.Pointer.HorizSize = stored.Pointer.VertSize = 3;
  SaveSeriesToIni(ini, QStringLiteral("vado2d_ps_grid"), &stored);
  const QString builtIn = view.FGridSeries->SeriesDefaults;
  view.LoadGridLook(ini);
  EXPECT_EQ(view.FGridSeries->SeriesColor, clRed);
  EXPECT_EQ(view.FGridSeries->Pointer.HorizSize, 3);
  EXPECT_EQ(view.FGridSeries->SeriesDefaults, builtIn);
  EXPECT_FALSE(builtIn.isEmpty());
}

TEST_F(ContourView, MenuTogglesGridPointsColourBarAndLogarithmicLevels) {
  InstallDemoGrid(view);
  view.PopupItemClick(TPseudoSection2d::kDisplayGridPoint);
  EXPECT_FALSE(view.FGridSeries->Active);
  view.PopupItemClick(TPseudoSection2d::kDisplayColorBar);
  EXPECT_FALSE(view.FShowColorBar);
  view.UpdateMenuChecks();
  EXPECT_FALSE(view.MenuAction(TPseudoSection2d::kDisplayGridPoint)->isChecked());
  EXPECT_FALSE(view.MenuAction(TPseudoSection2d::kDisplayColorBar)->isChecked());

  // The demo values reach below 0: logarithmic levels are refused.
  const arofdoubleM linear = view.FLevels;
  view.PopupItemClick(TPseudoSection2d::kLogDataScale);
  EXPECT_FALSE(view.FLogScale);
  EXPECT_EQ(view.FLevels, linear);

  for (auto& column : view.FGridValues) {
    for (double& v : column) v = std::abs(v) + 1.0;
  }
  view.PrepareMesh(false);
  view.ComputeLevels();
  view.PopupItemClick(TPseudoSection2d::kLogDataScale);
  ASSERT_TRUE(view.FLogScale);
  const arofdoubleM& levels = view.FLevels;
  EXPECT_LT(levels[1] - levels[0], levels[levels.Length() - 1] - levels[levels.Length() - 2])
      << "logarithmic levels spread out upwards";
}

TEST_F(ContourView, PrintPreviewStaysDisabledUntilTheOwnerProvidesIt) {
  InstallDemoGrid(view, 5, 4);
  view.UpdateMenuChecks();
  EXPECT_FALSE(view.MenuAction(TPseudoSection2d::kPrintPreview)->isEnabled());
  TPseudoSection2d* shown = nullptr;
  view.FOnPrintPreview = [&](TPseudoSection2d* target) { shown = target; };
  view.UpdateMenuChecks();
  EXPECT_TRUE(view.MenuAction(TPseudoSection2d::kPrintPreview)->isEnabled());
  view.PopupItemClick(TPseudoSection2d::kPrintPreview);
  EXPECT_EQ(shown, &view);
}

TEST_F(ContourView, SaveXyzFileWritesTheNodesUnderTheDatExtensionAndReportsAFailedWrite) {
  InstallDemoGrid(view, 3, 2);
  answer = dir.filePath(QStringLiteral("nodes.txt"));
  view.PopupItemClick(TPseudoSection2d::kSaveXyzFile);
  EXPECT_EQ(lastFilters, QStringList{QStringLiteral("XYZ files (*.dat)")});
  EXPECT_EQ(lastCaption, QStringLiteral("Save XYZ file"));
  QFile file(dir.filePath(QStringLiteral("nodes.dat")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_EQ(lines.size(), 8) << "seven lines, each ended by CR LF";
  EXPECT_EQ(lines[0], QByteArray("X -Y  Z\r"));
  EXPECT_TRUE(errors.empty());

  answer = dir.filePath(QStringLiteral("missing/nodes.dat"));
  view.PopupItemClick(TPseudoSection2d::kSaveXyzFile);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("missing/nodes.dat")));

  answer.clear();  // cancelled: nothing happens
  view.PopupItemClick(TPseudoSection2d::kSaveXyzFile);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ContourView, SavePictureWritesTheWholeChartAsSvgAndReportsAFailedWrite) {
  InstallDemoGrid(view, 5, 4);
  Render();  // the window keeps images of the picture and the grid points
  answer = dir.filePath(QStringLiteral("section.emf"));
  view.PopupItemClick(TPseudoSection2d::kSavePicture);
  EXPECT_EQ(lastFilters, QStringList{QStringLiteral("SVG files (*.svg)")});
  EXPECT_EQ(lastCaption, QStringLiteral("Save picture")) << "the dialog says what it does";
  QFile file(dir.filePath(QStringLiteral("section.svg")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_FALSE(svg.contains("<image")) << "the file gets the shapes, not the window's images";
  EXPECT_TRUE(errors.empty());

  answer = dir.filePath(QStringLiteral("missing/section.svg"));
  view.PopupItemClick(TPseudoSection2d::kSavePicture);
  EXPECT_EQ(errors.size(), 1u);
}

// The share of the plot, in blocks of 3 x 3 pixels, in which two pictures
// differ clearly; a line smoothed over two pixels in one and drawn on one in
// the other does not count.
double PlotMismatch(const QImage& a, const QImage& b, const QRect& plot) {
  const auto block = [](const QImage& image, int x0, int y0) {
    int r = 0, g = 0, bl = 0;
    for (int y = y0; y < y0 + 3; ++y) {
      for (int x = x0; x < x0 + 3; ++x) {
        const QColor c = image.pixelColor(x, y);
        r += c.red();
        g += c.green();
        bl += c.blue();
      }
    }
    return std::array<int, 3>{r / 9, g / 9, bl / 9};
  };
  int differing = 0, total = 0;
  for (int y = plot.top() + 1; y + 3 < plot.bottom(); y += 3) {
    for (int x = plot.left() + 1; x + 3 < plot.right(); x += 3) {
      const auto p = block(a, x, y), q = block(b, x, y);
      ++total;
      differing += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90;
    }
  }
  return static_cast<double>(differing) / std::max(total, 1);
}

TEST_F(ContourView, SavedPictureShowsWhatTheViewShows) {
  view.MarginTop = 24;
  InstallDemoGrid(view);
  const QRect plot = view.ChartRect();
  for (const bool fill : {true, false}) {
    view.FRenderFill = fill;  // without the fill: the isolines alone
    view.Redraw();
    const QImage shown = Render();
    answer = dir.filePath(fill ? QStringLiteral("bands.svg") : QStringLiteral("lines.svg"));
    view.PopupItemClick(TPseudoSection2d::kSavePicture);
    QSvgRenderer svg(answer);
    ASSERT_TRUE(svg.isValid());
    QImage saved(view.size(), QImage::Format_ARGB32_Premultiplied);
    saved.fill(Qt::white);
    QPainter painter(&saved);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(view.size())));
    painter.end();
    if (const QByteArray path = qgetenv("HALVEX_CONTOUR_SVG_PNG"); !path.isEmpty()) {
      saved.save(QString::fromLocal8Bit(path) + (fill ? "-bands.png" : "-lines.png"));
    }
    if (fill) {
      // Bands in place, without hairlines between the triangles: only the
      // edges of the bands may differ by a pixel.
      EXPECT_LT(PlotMismatch(shown, saved, plot), 0.03) << "bands";
      continue;
    }
    // The isolines alone: as much ink as on screen (a smoothed line spreads
    // it over two pixels), in the same place.
    const auto ink = [&plot](const QImage& image, double& x, double& y) {
      double total = 0;
      x = y = 0;
      for (int py = plot.top() + 1; py < plot.bottom(); ++py) {
        for (int px = plot.left() + 1; px < plot.right(); ++px) {
          const double v = 255 - qGray(image.pixel(px, py));
          total += v;
          x += v * px;
          y += v * py;
        }
      }
      x /= std::max(total, 1.0);
      y /= std::max(total, 1.0);
      return total;
    };
    double sx = 0, sy = 0, vx = 0, vy = 0;
    const double onScreen = ink(shown, vx, vy);
    const double inFile = ink(saved, sx, sy);
    ASSERT_GT(onScreen, 255.0 * 500);
    EXPECT_GT(inFile, onScreen * 0.7) << "isolines";
    EXPECT_LT(inFile, onScreen * 1.4) << "isolines";
    EXPECT_NEAR(sx, vx, 2.0);
    EXPECT_NEAR(sy, vy, 2.0);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContourView, SavedPictureOfAZoomedViewKeepsToThePlot) {
  // Zoomed into the middle of the profile and the upper rows, the view
  // clips its picture and grid points to the plot; a file whose viewers
  // ignore the painter's clip must be cut as well.
  InstallDemoGrid(view);
  view.BottomAxis().SetMinMax(500.0, 1500.0);
  view.LeftAxis().SetMinMax(20.0, 150.0);
  view.Redraw();
  const QImage shown = Render();
  const QRect plot = view.ChartRect();
  answer = dir.filePath(QStringLiteral("zoomed.svg"));
  view.PopupItemClick(TPseudoSection2d::kSavePicture);
  QSvgRenderer svg(answer);
  ASSERT_TRUE(svg.isValid());
  QImage saved(view.size(), QImage::Format_RGB32);
  saved.fill(Qt::white);
  QPainter painter(&saved);
  svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(view.size())));
  painter.end();
  KeepPicture(saved, QStringLiteral("zoomed_contour.png"));
  // Around the plot the file shows colour only where the view does (the
  // colour bar), give or take the two pixels a smoothed edge spreads over.
  const auto coloured = [](const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
  };
  const auto colouredNear = [&](const QImage& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (image.rect().contains(x + dx, y + dy) && coloured(image, x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  const QRect around[] = {
      QRect(QPoint(0, 0), QPoint(plot.left() - 3, view.height() - 1)),
      QRect(QPoint(plot.right() + 3, 0), QPoint(view.width() - 1, view.height() - 1)),
      QRect(QPoint(0, 0), QPoint(view.width() - 1, plot.top() - 3)),
      QRect(QPoint(0, plot.bottom() + 3), QPoint(view.width() - 1, view.height() - 1)),
  };
  for (const QRect& area : around) {
    int extra = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) extra += coloured(saved, x, y) && !colouredNear(shown, x, y);
    }
    EXPECT_LT(extra, 40) << "beside the plot at " << area.x() << "," << area.y();
  }
}

TEST_F(ContourView, DoubleClickOpensTheMenuOnlyOutsideThePicture) {
  InstallDemoGrid(view, 5, 4);
  Render();
  const QRect plot = view.ChartRect();
  view.FShowColorBar = false;

  view.ChartMouseMove(plot.center().x(), plot.center().y());
  EXPECT_EQ(view.FMouseRegion, 0);
  view.ChartDblClick();
  EXPECT_FALSE(view.FPopupMenu->isVisible());
  EXPECT_TRUE(view.FPopupTarget.isNull());

  struct Case {
    QPoint at;
    int region;
  } const cases[] = {
      {{plot.left() - 5, plot.center().y()}, 1},
      {{plot.right() + 30, plot.center().y()}, 2},
      {{plot.center().x(), plot.bottom() + 8}, 4},
  };
  for (const Case& c : cases) {
    view.ChartMouseMove(c.at.x(), c.at.y());
    EXPECT_EQ(view.FMouseRegion, c.region);
    view.ChartDblClick();
    EXPECT_TRUE(view.FPopupMenu->isVisible()) << c.region;
    EXPECT_EQ(view.FPopupTarget.data(), &view);
    EXPECT_FALSE(view.MenuAction(TPseudoSection2d::kDisplayColorBar)->isChecked());
    EXPECT_TRUE(view.MenuAction(TPseudoSection2d::kDisplayGridPoint)->isChecked());
    view.FPopupMenu->hide();
  }
}

// Zoomed, the picture reaches far past the plot, under the axes and the
// title; only the part of it inside the plot belongs to the picture, so the
// margins still open the menu.
TEST_F(ContourView, WhileZoomedTheMarginsStillOpenTheMenu) {
  InstallDemoGrid(view);
  view.BottomAxis().SetMinMax(800.0, 1200.0);
  view.LeftAxis().SetMinMax(20.0, 150.0);
  view.Redraw();
  Render();
  const QRect plot = view.ChartRect();
  ASSERT_TRUE(view.FImageTool->WholeRect().contains(plot.adjusted(-10, -10, 10, 10)));

  view.ChartMouseMove(plot.center().x(), plot.center().y());
  EXPECT_EQ(view.FMouseRegion, 0);
  struct Case {
    const char* where;
    QPoint at;
    int region;
  } const cases[] = {
      {"left of the axis", {plot.left() - 5, plot.center().y()}, 1},
      {"on the title", {plot.center().x(), plot.top() - 4}, 3},
      {"below the axis", {plot.center().x(), plot.bottom() + 8}, 4},
  };
  for (const Case& c : cases) {
    view.ChartMouseMove(c.at.x(), c.at.y());
    EXPECT_EQ(static_cast<int>(view.FMouseRegion), c.region) << c.where;
    view.ChartDblClick();
    EXPECT_TRUE(view.FPopupMenu->isVisible()) << c.where;
    view.FPopupMenu->hide();
  }
}

TEST_F(ContourView, MouseMoveGivesTheAxisValuesUnderThePointerAsCursorText) {
  InstallDemoGrid(view, 5, 4);
  Render();
  int told = 0;
  view.FOnCursorInfo = [&](TPseudoSection2d* sender) {
    EXPECT_EQ(sender, &view);
    ++told;
  };
  const TImageRect& r = view.FImageTool->ImageRect;
  view.ChartMouseMove((r.Left + r.Right) / 2, std::min(r.Top, r.Bottom) + 1);
  EXPECT_EQ(told, 1);
  EXPECT_NEAR(view.FCursorX, 1000.0, 20.0);
  EXPECT_NEAR(view.FCursorY, 0.0, 5.0);
  const QStringList parts = view.FCursorText.split(QLatin1Char(' '));
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].toStdString(), FloatToStrAuto(0, true, view.FCursorX));
}

}  // namespace
}  // namespace halvex::test

