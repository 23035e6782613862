// The lower pane of the main window with the example project open: the
// switch between block, smooth and contour sections, the refresh of the one
// shown, the other mode's isolines over the contour section, the menu
// toggles, "UnDo" and the cutting angle.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSpinBox>
#include <QDialog>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

#include "app/start/main_form_factory.h"
#include "app/small_window_projects.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/contour_section/pseudo_setup.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Searches the chart's series by pointer identity; the tests use it to see which chart holds the
// station series, which moves between the block and contour views.
bool Holds(const TChart& chart, const TChartSeries* series) {
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    if (chart.Series(i) == series) return true;
  }
  return false;
}

// Each test builds its own window through Open; errors are collected for a final emptiness check,
// text inputs are served from answers_ in order, and borehole-log drawing is recorded instead of
// done.
class ModelViewsTest : public ::testing::Test {
 protected:
  // The window as the command line opens a project, every dialog answered
  // by the test; no project when File is empty.
  void Open(const QString& file) {
    // Settings are read from and written to the test's temporary folder, and the file type is not
    // registered.
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    if (!file.isEmpty()) environment.arguments = QStringList{file};
    environment.registerFileType = false;
    window_ = CreateMainForm(environment);
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window_).messages = [](const QString&) {};
    Answers(*window_).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return true; };
    // Each request is logged as "caption|value shown"; an empty queue answers as a cancel (false),
    // otherwise the next queued text is returned as the user's entry. With answers_ {"abc",
    // "12,5"}, the first two requests get those texts and a third is cancelled.
    Answers(*window_).input = [this](QWidget*, const QString& caption, const QString&, QString& value) {
      asked_ << caption + QLatin1Char('|') + value;
      if (answers_.isEmpty()) return false;
      value = answers_.takeFirst();
      return true;
    };
    // Replaces the window's borehole-log drawing so tests can check which chart it was asked to
    // draw on and the horizontal span, without drawing anything.
    window_->DrawCarotage = [this](TChart* section, double x1, double x2) {
      carotage_.push_back({section, x1, x2});
    };
    // Calls the timer handler directly so the test continues only after it has run.
    window_->Timer1Timer();
  }

  // HALVEX_EXAMPLES_DIR is a compile-time macro joined to the file name by string-literal
  // concatenation.
  void OpenDemo() { Open(QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm")); }

  // Fails the test without triggering when no action has this object name or the action is
  // disabled; an ASSERT in a void helper only returns from the helper, so the calling test keeps
  // running after such a failure.
  void Choose(const char* name) {
    QAction* action = window_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  TTModelSection2d& Model() const { return *window_->TModelSection2d1; }
  TPseudoSection2d& Contour() const { return *window_->PseudoSection2d1; }

  // One recorded borehole-log request: the chart and the x range it was given.
  struct CarotageCall {
    TChart* section;
    double x1, x2;
  };

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
  QStringList asked_;
  QStringList answers_;
  std::vector<CarotageCall> carotage_;
};

// Switching to the contour section hides the block view, moves the station series onto the contour
// chart and sizes its grid one larger than the cell array in each direction; for example, 20 cells
// across give 21 grid columns.
TEST_F(ModelViewsTest, TheContourSectionTakesThePaneWithTheStationsAndTheModelsGrid) {
  OpenDemo();
  Choose("Contoursection1");
  EXPECT_EQ(window_->project.SectionView, 1);
  EXPECT_TRUE(Model().isHidden());
  EXPECT_FALSE(Contour().isHidden());
  EXPECT_TRUE(Holds(Contour(), Model().FProfileSeries));
  EXPECT_FALSE(Holds(Model(), Model().FProfileSeries));
  EXPECT_EQ(Contour().Title.Text, QStringList{QStringLiteral("Susceptibility contour-section")});
  const ararofdoubleM& cells = Model().FLayers[0];
  ASSERT_EQ(Contour().FGridValues.Length(), cells.Length() + 1);
  EXPECT_EQ(Contour().FGridValues[0].Length(), cells[0].Length() + 1);
  // The contour view's user minimum starts at the block view's colour-scale minimum.
  EXPECT_EQ(Contour().FUserMin, Model().FScaleMin);

  // The engine's refresh after an iteration redraws the contour section
  // from the cells as they are now.
  Model().FLayers[0][0][0] = 42.0;
  // The refresh rebuilds the contour grid from the current cells, so the changed first cell shows
  // at grid node [0][0].
  window_->RefreshModelView();
  EXPECT_EQ(Contour().FGridValues[0][0], 42.0);

  // The borehole logs follow onto the contour view, over the stations.
  const tdata& stations = window_->project.MagData;
  // The last recorded log span runs from the first to the last magnetic station.
  ASSERT_FALSE(carotage_.empty());
  EXPECT_EQ(carotage_.back().section, &Contour());
  EXPECT_EQ(carotage_.back().x1, stations[0].X);
  EXPECT_EQ(carotage_.back().x2, stations.back().X);

  // Model1Click must leave the menu checks matching the contour view shown, not reset them to the
  // block view.
  window_->Model1Click();
  EXPECT_TRUE(window_->findChild<QAction*>(QStringLiteral("Contoursection1"))->isChecked());
  EXPECT_FALSE(window_->findChild<QAction*>(QStringLiteral("Block1"))->isChecked());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// Status panel 1 shows x and z under the pointer, formatted by FloatToStrAuto from the image
// tool's pixel conversion; three distinct points must give three distinct texts.
TEST_F(ModelViewsTest, TheStatusBarFollowsThePointerOverTheContourSection) {
  OpenDemo();
  Choose("Contoursection1");
  Contour().resize(900, 400);
  // The widget isn't shown: rendering at this size is enough to set the image rectangle that the
  // pixel conversion uses.
  Contour().RenderImage(Contour().size());  // lays out the picture's rectangle
  const TImageRect& r = Contour().FImageTool->ImageRect;
  // The rectangle's edges may come in either order, so minimum and maximum are taken before
  // picking points 10 pixels inside its corners.
  const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
  const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
  QString previous;
  for (const QPoint at : {QPoint(left + 10, top + 10), QPoint((left + right) / 2, (top + bottom) / 2),
                          QPoint(right - 10, bottom - 10)}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Contour().mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Contour(), &move);
    const QString expected =
        QString::fromStdString(FloatToStrAuto(0, true, Contour().FImageTool->PixelToXValue(at.x()))) +
        QLatin1Char(' ') +
        QString::fromStdString(FloatToStrAuto(0, true, Contour().FImageTool->PixelToYValue(at.y())));
    EXPECT_EQ(window_->StatusText(1), expected);
    EXPECT_NE(window_->StatusText(1), previous);
    previous = window_->StatusText(1);
  }
}

// The range a user gives the data chart's bottom axis in its axis menu, or
// a zoom, reaches the view that is not shown too: after every switch the
// curves stand over their columns.
TEST_F(ModelViewsTest, EveryViewFollowsTheDataChartsHorizontalRangeThroughSwitches) {
  // A horizontal range set on any chart through its axis menu, or a zoom of the data chart, must
  // appear on the view switched to next and on the data chart.
  OpenDemo();
  TChart& chart = *window_->Chart1;
  // Sets the range, then calls the chart's axis-settings callback as the menu would; the helper
  // stops if no callback is installed.
  const auto setFromAxisMenu = [](TChart& on, double minimum, double maximum) {
    on.BottomAxis().SetMinMax(minimum, maximum);
    ASSERT_TRUE(on.OnAxisSettingsChange);
    on.OnAxisSettingsChange(&on);
  };
  // Every check also reads the data chart, so the range must agree on both charts.
  const auto expectRange = [&chart](const TChart& view, double minimum, double maximum, const char* when) {
    EXPECT_EQ(view.BottomAxis().Minimum, minimum) << when;
    EXPECT_EQ(view.BottomAxis().Maximum, maximum) << when;
    EXPECT_EQ(chart.BottomAxis().Minimum, minimum) << when;
    EXPECT_EQ(chart.BottomAxis().Maximum, maximum) << when;
  };
  setFromAxisMenu(chart, 500, 1500);
  Choose("Contoursection1");
  expectRange(Contour(), 500, 1500, "data chart's menu in the block view, then the contour view");
  setFromAxisMenu(Contour(), 300, 900);
  Choose("Block1");
  expectRange(Model(), 300, 900, "contour view's menu, then the block view");
  // The block view's range must survive a detour through the smooth section before the contour
  // view is shown.
  setFromAxisMenu(Model(), 200, 1200);
  Choose("Smoothsection1");
  Choose("Contoursection1");
  expectRange(Contour(), 200, 1200, "block view's menu, then the contour view");

  // A zoom of the data chart shown over the contour view reaches the block
  // view when it comes back, and undoing it there returns all three.
  chart.resize(900, 300);
  // Lays the chart out at its new size so CalcPosValue maps axis value 400 to a pixel; the zoom
  // rectangle starts there and is 200 pixels wide.
  chart.LayoutNow();
  chart.ZoomRect(QRect(chart.BottomAxis().CalcPosValue(400), 20, 200, 100));
  const double zoomedMin = chart.BottomAxis().Minimum;
  const double zoomedMax = chart.BottomAxis().Maximum;
  Choose("Block1");
  // The zoom survives the switch: the profile still reports zoomed.
  EXPECT_TRUE(window_->Profile().Zoomed());
  expectRange(Model(), zoomedMin, zoomedMax, "zoomed over the contour view, then the block view");
  // Undoing the zoom on the block view restores the 200 to 1200 range on the data chart too.
  Model().UndoZoom();
  EXPECT_FALSE(chart.Zoomed());
  expectRange(Model(), 200, 1200, "zoom undone in the block view");
  Choose("Contoursection1");
  expectRange(Contour(), 200, 1200, "and in the contour view");
  EXPECT_FALSE(Contour().Zoomed());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// Panels 1 and 3 name the cell under the pointer now, or nothing: with
// "Zoom&Scroll" on, beside the section, after a key edit without a move,
// and over the contour view.
TEST_F(ModelViewsTest, ReadOutsNameOnlyTheCellUnderThePointer) {
  // Status panels 1 and 3 name the cell and its value only while the pointer is over a cell of the
  // block view.
  OpenDemo();
  window_->resize(1000, 800);
  window_->show();
  QApplication::processEvents();
  Model().grab();
  // The pixel at a cell's centre: x halfway between its two x nodes, z the mean of its four corner
  // node depths, both mapped through the image series.
  const auto cellCentre = [this](int ix, int iz) {
    const double x = (Model().FXNodes[ix] + Model().FXNodes[ix + 1]) / 2;
    const double z = (Model().NodeDepth(ix, iz) + Model().NodeDepth(ix + 1, iz) + Model().NodeDepth(ix, iz + 1) +
                      Model().NodeDepth(ix + 1, iz + 1)) / 4;
    return QPoint(Model().FModelImageSeries->CalcXPos(x), Model().FModelImageSeries->CalcYPos(z));
  };
  const auto moveTo = [](TChart& view, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
  };
  // Cell numbers in the status text count from one, so index (3, 2) reads "cellX:4 cellZ:3".
  const auto cellText = [](int ix, int iz) {
    return QStringLiteral("cellX:%1 cellZ:%2").arg(ix + 1).arg(iz + 1);
  };

  // With zooming enabled, pointer moves must still reach the read-outs.
  Model().AllowZoom = true;  // "Zoom&Scroll"
  for (const auto& [ix, iz] : {std::pair{3, 2}, std::pair{7, 4}}) {
    moveTo(Model(), cellCentre(ix, iz));
    EXPECT_TRUE(window_->StatusText(1).endsWith(cellText(ix, iz))) << window_->StatusText(1).toStdString();
    const QString value = QString::fromStdString(FloatToStrAuto(0, true, Model().FLayers[0][ix][iz]));
    EXPECT_TRUE(window_->StatusText(3).startsWith(QStringLiteral("Value:") + value))
        << window_->StatusText(3).toStdString();
  }
  Model().AllowZoom = false;

  // Left of the section, in the margin: no cell.
  moveTo(Model(), QPoint(3, cellCentre(0, 2).y()));
  // x = 3 pixels lies in the chart's left margin, so both panels clear.
  EXPECT_EQ(window_->StatusText(1), QString());
  EXPECT_EQ(window_->StatusText(3), QString());

  // Delete puts the half-space value into the cell under the pointer.
  moveTo(Model(), cellCentre(5, 3));
  Model().FHalfSpaceValue = 0.0375;
  // KeyDown takes the key by non-const reference, so it needs a variable.
  std::uint16_t key = 46;
  const QString before = window_->StatusText(3);
  Model().KeyDown(&Model(), key, Qt::NoModifier);
  EXPECT_EQ(Model().FLayers[0][5][3], 0.0375);
  const QString value = QString::fromStdString(FloatToStrAuto(0, true, 0.0375));
  // The value panel may carry more text after a comma, or end at the value.
  EXPECT_TRUE(window_->StatusText(3).startsWith(QStringLiteral("Value:") + value + QLatin1Char(',')) ||
              window_->StatusText(3) == QStringLiteral("Value:") + value)
      << window_->StatusText(3).toStdString();
  EXPECT_NE(window_->StatusText(3), before);

  // Switching to the contour view clears panel 3 and moving over it doesn't fill it; panel 1 is
  // empty after switching back without a move.
  Choose("Contoursection1");
  EXPECT_EQ(window_->StatusText(3), QString());
  Contour().grab();
  moveTo(Contour(), QPoint(Contour().width() / 2, Contour().height() / 2));
  EXPECT_EQ(window_->StatusText(3), QString());
  Choose("Block1");
  EXPECT_EQ(window_->StatusText(1), QString());
}

// A mode switch while the section is zoomed or scrolled: the data chart
// keeps the shared horizontal range and takes the new mode's values on its
// vertical axis.
TEST_F(ModelViewsTest, TheDataChartsVerticalRangeFollowsTheModeShownWhileZoomed) {
  // While the block view is zoomed, the data chart's left axis must cover the active mode's value
  // range without stretching beyond three times its width, and the horizontal range must not
  // change with the mode.
  OpenDemo();
  ASSERT_TRUE(window_->project.HasMag && window_->project.HasGrav);
  TChart& chart = *window_->Chart1;
  window_->resize(1000, 800);
  window_->show();
  QApplication::processEvents();
  const auto valueRange = [this](int mode) { return test::ModeValueRange(window_->project, mode); };
  const auto expectShows = [&chart](std::pair<double, double> values, const char* when) {
    chart.LayoutNow();
    const double axisLow = chart.LeftAxis().Scale().IMinimum;
    const double axisHigh = chart.LeftAxis().Scale().IMaximum;
    EXPECT_LE(axisLow, values.first) << when;
    EXPECT_GE(axisHigh, values.second) << when;
    // Axis span at most three times the data span: values from 10 to 20 allow an axis of at most
    // 30 units.
    EXPECT_LE(axisHigh - axisLow, 3 * (values.second - values.first)) << when;
  };
  Model().LayoutNow();
  const QRect plot = Model().ChartRect();
  // Zooms into the middle half of the plot width, starting 10 pixels below the top, with half the
  // plot height.
  Model().ZoomRect(QRect(plot.left() + plot.width() / 4, plot.top() + 10, plot.width() / 2, plot.height() / 2));
  ASSERT_TRUE(window_->Profile().Zoomed());
  const double zoomedMin = chart.BottomAxis().Minimum;
  expectShows(valueRange(0), "magnetic, zoomed");
  window_->SpeedButton7->trigger();
  ASSERT_EQ(window_->project.FieldMode, 1);
  expectShows(valueRange(1), "gravity, zoomed");
  EXPECT_EQ(chart.BottomAxis().Minimum, zoomedMin) << "the shared horizontal range stays";
  window_->SpeedButton5->trigger();
  expectShows(valueRange(0), "magnetic again");
  Model().UndoZoom();
  expectShows(valueRange(0), "zoom undone");
}

// The contour view's SVG keeps its isolines and shows no seams in another
// renderer: rendered by rsvg-convert it looks as the view does.
TEST_F(ModelViewsTest, TheContourSvgRendersInOtherViewersAsTheViewShowsIt) {
  // The SVG export is rendered by rsvg-convert and compared inside the plot with a grab of the
  // view; the test is skipped when the tool can't be found.
  OpenDemo();
  ararofdoubleM& cells = Model().FLayers[0];
  for (int i = 0; i < cells.Length(); ++i) {
    // A smooth wave between -60 and 60 gives many bands and isolines; cell (0, 0) is 0 because
    // sin(0) is 0.
    for (int j = 0; j < cells[i].Length(); ++j) cells[i][j] = 60 * std::sin(i / 5.0) * std::cos(j / 3.0);
  }
  Choose("Contoursection1");
  Contour().resize(1000, 400);
  const QImage view = Contour().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString svg = dir_.filePath(QStringLiteral("contour.svg"));
  ASSERT_TRUE(Contour().SaveSvg(svg, Contour().size()));
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The saved text must not contain the non-scaling-stroke attribute.
  EXPECT_FALSE(text.contains("non-scaling-stroke"));
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (tool.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed";
  const QString png = dir_.filePath(QStringLiteral("contour.png"));
  // -b white fills the background white, so transparent areas compare as white; execute returns
  // the tool's exit code, 0 on success.
  ASSERT_EQ(QProcess::execute(tool, {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg}), 0);
  const QImage other = QImage(png).convertToFormat(QImage::Format_RGB32);
  // Viewers may round the size up by a pixel.
  ASSERT_LE(std::abs(other.width() - view.width()) + std::abs(other.height() - view.height()), 2);
  // Inside the plot: the bands, the isolines and the grid points.
  const QRect plot = Contour().ChartRect().adjusted(2, 2, -2, -2);
  // A pixel counts as differing when any channel differs by more than 96 out of 255.
  int differing = 0;
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    for (int x = plot.left(); x <= plot.right(); ++x) {
      const QRgb a = view.pixel(x, y), b = other.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      if (d > 96) ++differing;
    }
  }
  // Fewer than 2% of the pixels inside the plot may differ.
  const double share = static_cast<double>(differing) / (plot.width() * plot.height());
  EXPECT_LT(share, 0.02) << "share of pixels that differ";
}

// Choosing the contour section while it is shown must neither reset its user minimum nor draw the
// borehole logs again.
TEST_F(ModelViewsTest, ChoosingTheShownContourSectionAgainChangesNothing) {
  OpenDemo();
  Choose("Contoursection1");
  Contour().FUserMin = -3.0;
  const std::size_t calls = carotage_.size();
  Choose("Contoursection1");
  EXPECT_EQ(Contour().FUserMin, -3.0);
  EXPECT_EQ(carotage_.size(), calls);
}

// Leaving the contour view for the smooth section shows the block view with smooth rendering,
// gives it back the station series, carries the contour view's maximum colour across and draws the
// logs on it.
TEST_F(ModelViewsTest, SmoothAndBlockSectionsComeBackFromTheContourSection) {
  OpenDemo();
  Choose("Contoursection1");
  Contour().FMaxContourColor = 0x123456;
  Choose("Smoothsection1");
  EXPECT_EQ(window_->project.SectionView, 0);
  EXPECT_FALSE(Model().isHidden());
  EXPECT_TRUE(Contour().isHidden());
  EXPECT_TRUE(Model().FSmoothRendering);
  EXPECT_TRUE(Holds(Model(), Model().FProfileSeries));
  EXPECT_EQ(Model().FMaxColor, 0x123456u);
  EXPECT_EQ(carotage_.back().section, &Model());
  window_->Model1Click();
  EXPECT_TRUE(window_->findChild<QAction*>(QStringLiteral("Smoothsection1"))->isChecked());

  // On the block section already shown only the smooth rendering goes.
  Choose("Block1");
  // Choosing the block view while it is shown only turns smooth rendering off; the section view
  // stays 0.
  EXPECT_FALSE(Model().FSmoothRendering);
  EXPECT_EQ(window_->project.SectionView, 0);
}

// The title names the presentation shown and the quantity of the mode.
TEST_F(ModelViewsTest, TheSectionsTitleNamesTheSmoothOrBlockPresentation) {
  // The title's lines are joined with spaces; the mode button changes the quantity word and the
  // menu changes the presentation word.
  OpenDemo();
  const auto title = [this] { return Model().Title.Text.join(QLatin1Char(' ')); };
  Choose("Smoothsection1");
  EXPECT_EQ(title(), QStringLiteral("Susceptibility smooth-section"));
  window_->SpeedButton7Click();
  EXPECT_EQ(title(), QStringLiteral("Density smooth-section"));
  Choose("Block1");
  EXPECT_EQ(title(), QStringLiteral("Density block-section"));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// With no project open, the switches must not ask for borehole logs, as there are no stations to
// span.
TEST_F(ModelViewsTest, SwitchingWithoutStationsPlacesNoBoreholeLogs) {
  Open(QString());
  Choose("Contoursection1");
  Choose("Block1");
  EXPECT_EQ(window_->project.SectionView, 0);
  EXPECT_TRUE(carotage_.empty());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// Display both adds the other mode's isolines as a picture tool on the contour view only; turning
// it off removes the picture, its corner series and the tool.
TEST_F(ModelViewsTest, DisplayBothLaysTheOtherModesIsolinesOverTheContourSection) {
  OpenDemo();
  const int tools = Contour().ToolCount();
  Choose("Displayboth1");
  EXPECT_EQ(window_->BothImage, nullptr) << "nothing over the block section";

  Choose("Contoursection1");
  ASSERT_NE(window_->BothImage, nullptr);
  const TPointSeries& corners = *window_->BothImageSeries;
  const TPointSeries& extent = *Contour().FImageExtentSeries;
  // The overlay's two corner points match the contour image's extent, so its isolines line up with
  // the section beneath.
  ASSERT_EQ(corners.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(corners.XValue(i), extent.XValue(i));
    EXPECT_EQ(corners.YValue(i), extent.YValue(i));
  }
  const TPseudoSection2d& overlay = *window_->PseudoSection2dn1;
  // The overlay starts with 50 filled levels on a grid as long as the contour view's, and the
  // picture shows the overlay's own vector recording.
  EXPECT_EQ(overlay.FLevelCount, 50);
  EXPECT_TRUE(overlay.FRenderFill);
  EXPECT_EQ(overlay.FGridValues.Length(), Contour().FGridValues.Length());
  ASSERT_TRUE(window_->BothImage->Picture.Vector());
  EXPECT_EQ(window_->BothImage->Picture.Vector(), window_->PseudoSection2dn1->FMetafile);
  // Exactly one tool is added, and toggling off returns the count to where it started.
  EXPECT_EQ(Contour().ToolCount(), tools + 1);

  Choose("Displayboth1");
  EXPECT_EQ(window_->BothImage, nullptr);
  EXPECT_EQ(window_->BothImageSeries, nullptr);
  EXPECT_EQ(Contour().ToolCount(), tools);
}

// With the overlay shown, the isoline setup edits the overlay, not the contour view, and a later
// refresh doesn't reset the overlay's levels.
TEST_F(ModelViewsTest, IsolineSetupSetsTheOverlaysLevelsAndTheOverlayKeepsThem) {
  OpenDemo();
  Choose("Displayboth1");
  Choose("Contoursection1");
  Answers(*window_).modal = [](QDialog& dialog) {
    auto* setup = qobject_cast<TPseudosetupForm*>(&dialog);
    ASSERT_NE(setup, nullptr);
    // ApplyToChart is called before accepting, so the new level count reaches the chart.
    setup->PSLevNum->setValue(12);
    setup->ApplyToChart();
    dialog.done(QDialog::Accepted);
  };
  Choose("Isolinesetup1");
  EXPECT_EQ(window_->PseudoSection2dn1->FLevelCount, 12);
  // The contour view keeps its 15 levels.
  EXPECT_EQ(Contour().FLevelCount, 15);
  window_->RefreshModelView();
  EXPECT_EQ(window_->PseudoSection2dn1->FLevelCount, 12);
}

// The setup dialog opens showing the overlay's 50 levels, and applying them unchanged leaves 50
// computed levels.
TEST_F(ModelViewsTest, IsolineSetupOpensWithTheOverlaysFiftyLevelsAndApplyKeepsThem) {
  OpenDemo();
  Choose("Displayboth1");
  Choose("Contoursection1");
  int shown = -1;
  Answers(*window_).modal = [&shown](QDialog& dialog) {
    auto* setup = qobject_cast<TPseudosetupForm*>(&dialog);
    ASSERT_NE(setup, nullptr);
    shown = setup->PSLevNum->value();
    setup->ApplyToChart();
    dialog.done(QDialog::Accepted);
  };
  Choose("Isolinesetup1");
  EXPECT_EQ(shown, 50);
  EXPECT_EQ(window_->PseudoSection2dn1->FLevelCount, 50);
  EXPECT_EQ(window_->PseudoSection2dn1->FLevels.Length(), 50);
}

// Real topographic coordinates shift both depth axes by minus the highest relief point: of 120,
// 135 and 128 the highest is 135, so the offset is -135. A second choice restores 0. With no
// relief points the item can be checked, but the offset stays 0.
TEST_F(ModelViewsTest, RealTopoCoordinatesReadDepthsFromTheHighestReliefPoint) {
  OpenDemo();
  window_->project.ReliefPoints = arofcomplexM{{0, 120}, {100, 135}, {200, 128}};
  Choose("Realtopocoordinates1");
  EXPECT_EQ(Model().LeftAxis().DisplayOffset, -135.0);
  EXPECT_EQ(Contour().LeftAxis().DisplayOffset, -135.0);
  Choose("Realtopocoordinates1");
  EXPECT_EQ(Model().LeftAxis().DisplayOffset, 0.0);
  EXPECT_EQ(Contour().LeftAxis().DisplayOffset, 0.0);

  window_->project.ReliefPoints = arofcomplexM{};
  Choose("Realtopocoordinates1");
  EXPECT_TRUE(window_->Realtopocoordinates1->isChecked());
  EXPECT_EQ(Model().LeftAxis().DisplayOffset, 0.0);
}

TEST_F(ModelViewsTest, ExtendBottomReachesBothViews) {
  OpenDemo();
  Choose("Extendbottom1");
  // After one toggle both views read false, so the two flags move together.
  EXPECT_FALSE(Model().FExtendBottom);
  EXPECT_FALSE(Contour().FExtendBottom);
}

// Undo acts only when the project is ready; then it restores the pushed cell and marks the
// geometry as changed.
TEST_F(ModelViewsTest, UndoTakesBackTheLastEditOnlyInAComputedProject) {
  OpenDemo();
  const double before = Model().FLayers[0][0][0];
  Model().FLayers[0][0][0] = before + 7.0;
  Model().PushUndo(Model().FUndo);
  // Clearing the flag lets the test see whether undo sets it.
  window_->project.GeometryChanged = false;

  window_->project.ProjectReady = false;
  window_->SpeedButton8->trigger();
  EXPECT_EQ(Model().FLayers[0][0][0], before + 7.0);
  EXPECT_FALSE(window_->project.GeometryChanged);

  window_->project.ProjectReady = true;
  window_->SpeedButton8->trigger();
  EXPECT_EQ(Model().FLayers[0][0][0], before);
  EXPECT_TRUE(window_->project.GeometryChanged);
}

// An entry that isn't a number is asked for again, showing the old value; "12,5" is taken as 12.5,
// so a comma serves as the decimal mark; a cancel keeps the angle after one request.
TEST_F(ModelViewsTest, TheCuttingAngleIsAskedAgainUntilItIsANumber) {
  Open(QString());
  answers_ = {QStringLiteral("abc"), QStringLiteral("12,5")};
  Choose("Cuttingangle1");
  EXPECT_EQ(window_->CuttingAngle, 12.5);
  // Both requests show 0, the angle before the first valid entry.
  EXPECT_EQ(asked_, (QStringList{QStringLiteral("Set cutting angle|0"),
                                 QStringLiteral("Set cutting angle|0")}));

  // Cancel keeps the angle.
  asked_.clear();
  Choose("Cuttingangle1");
  EXPECT_EQ(window_->CuttingAngle, 12.5);
  EXPECT_EQ(asked_, QStringList{QStringLiteral("Set cutting angle|12.5")});

  // Blanks around the number, as a paste brings them, are not part of it.
  asked_.clear();
  // Leading and trailing blanks are trimmed before parsing.
  answers_ = {QStringLiteral(" 30 ")};
  Choose("Cuttingangle1");
  EXPECT_EQ(window_->CuttingAngle, 30.0);
  EXPECT_EQ(asked_.size(), 1);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Print preview opens one modal dialog when the project is computed; with ProjectReady false, no
// dialog opens.
TEST_F(ModelViewsTest, PrintPreviewShowsTheDataChartOverTheViewNowShown) {
  OpenDemo();
  int previews = 0;
  // Counts modal dialogs without closing them.
  Answers(*window_).modal = [&](QDialog&) { ++previews; };
  Choose("Contoursection1");
  Choose("Printpreview1");
  EXPECT_EQ(previews, 1);
  window_->project.ProjectReady = false;  // nothing computed: no preview
  Choose("Printpreview1");
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// A mode button pressed while the contour view is shown copies the new mode's block-view scale
// limits into the contour view's user limits.
TEST_F(ModelViewsTest, ModeButtonsCarryTheNewModesScaleToTheContourView) {
  OpenDemo();
  Choose("Contoursection1");
  window_->SpeedButton7->trigger();
  ASSERT_EQ(window_->project.FieldMode, kGravityMode);
  EXPECT_EQ(Contour().FUserMin, Model().FScaleMin);
  EXPECT_EQ(Contour().FUserMax, Model().FScaleMax);
}

// Output settings opens a dialog titled "Picture settings"; the contour-view hooks report the
// contour view only once it is shown.
TEST_F(ModelViewsTest, ExportsReadTheViewShownAndOutputSettingsOpensThePictureSettings) {
  OpenDemo();
  QStringList shown;
  Answers(*window_).modal = [&](QDialog& dialog) { shown << dialog.windowTitle(); };
  Choose("Outputsettings1");
  EXPECT_EQ(shown, QStringList{QStringLiteral("Picture settings")});
  EXPECT_FALSE(window_->ContourViewShownHook());
  Choose("Contoursection1");
  EXPECT_TRUE(window_->ContourViewShownHook());
  EXPECT_EQ(window_->ContourViewHook(), window_->PseudoSection2d1);
}

}  // namespace
}  // namespace halvex
