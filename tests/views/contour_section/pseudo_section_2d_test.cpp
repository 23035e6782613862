// The contour section widget: its picture, colour bar, menu, exports and
// mouse, drawn offscreen.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <set>

#include "chartext/ini_file.h"
#include "chartext/look_store.h"
#include "engine/number_text.h"
#include "views/contour_section/pseudo_section_widget_fixtures.h"

namespace halvex::test {
namespace {

class ContourView : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(900, 380);
    view.FShowMessage = [this](const std::string& text) { messages.push_back(text); };
    view.FShowError = [this](const QString& text) { errors.push_back(text); };
    view.FSaveChooser = [this](QWidget*, const QStringList& filters, int&) {
      lastFilters = filters;
      return answer;
    };
  }

  QImage Render() { return view.RenderImage(view.size()); }

  TPseudoSection2d view;
  std::vector<std::string> messages;
  std::vector<QString> errors;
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
  ASSERT_FALSE(view.FMetafile.isNull());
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
  answer = dir.filePath(QStringLiteral("section.emf"));
  view.PopupItemClick(TPseudoSection2d::kSavePicture);
  EXPECT_EQ(lastFilters, QStringList{QStringLiteral("SVG files (*.svg)")});
  QFile file(dir.filePath(QStringLiteral("section.svg")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("<svg"));
  EXPECT_TRUE(errors.empty());

  answer = dir.filePath(QStringLiteral("missing/section.svg"));
  view.PopupItemClick(TPseudoSection2d::kSavePicture);
  EXPECT_EQ(errors.size(), 1u);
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
