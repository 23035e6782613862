// The chart commands of the main window on the example project: the data
// chart and the section keep one horizontal axis through zooms and axis
// menus, and the example borehole logs are drawn on the section.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QAction>
#include <QDialog>
#include <QTemporaryDir>

#include <cstdlib>

#include <sys/stat.h>

#include "app/example_window.h"
#include "app/commands/carotage_command.h"
#include "app/overlays/carotage_logs.h"
#include "app/commands/command_groups.h"
#include "app/widgets/data_chart.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "chartext/chart_image_tool.h"
#include "chartext/chart_menus.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

class ChartCommandsTest : public ::testing::Test {
 protected:
  ChartCommandsTest() {
    window_ = test::CreateExampleWindow(dir_.path());
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window_).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window_).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return false; };
    window_->resize(1000, 800);
    window_->Timer1Timer();
    Chart().resize(800, 300);
    Section().resize(800, 400);
    Chart().LayoutNow();
    Section().LayoutNow();
  }
  TChart& Chart() { return *window_->Chart1; }
  TTModelSection2d& Section() { return *window_->TModelSection2d1; }
  std::pair<double, double> Shown(TChart& chart) {
    chart.LayoutNow();
    return {chart.BottomAxis().IMinimum, chart.BottomAxis().IMaximum};
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
  QStringList messages_;
};

TEST_F(ChartCommandsTest, ZoomingEitherChartKeepsTheOtherOnTheSameHorizontalRange) {
  const auto unzoomed = Shown(Section());
  const QRect plot = Chart().ChartRect();
  Chart().ZoomRect(QRect(plot.left() + plot.width() / 4, plot.top() + 10, plot.width() / 2, plot.height() / 2));
  EXPECT_EQ(Shown(Section()), Shown(Chart()));
  EXPECT_NE(Shown(Section()), unzoomed);
  Chart().UndoZoom();
  EXPECT_FALSE(Section().Zoomed());
  EXPECT_EQ(Shown(Section()), unzoomed);

  // Zooming the section takes the data chart along.
  const QRect area = Section().ChartRect();
  Section().ZoomRect(QRect(area.left() + 20, area.top() + 20, area.width() / 2, area.height() / 2));
  EXPECT_TRUE(window_->Profile().Zoomed());
  EXPECT_EQ(Shown(Chart()), Shown(Section()));
  // A refresh of the curves keeps the zoomed range.
  window_->RefreshDataChart();
  EXPECT_EQ(Shown(Chart()), Shown(Section()));
  Section().UndoZoom();
  EXPECT_EQ(Shown(Chart()), Shown(Section()));
}

TEST_F(ChartCommandsTest, AnAxisMenuOnEitherChartCarriesTheBottomAxisOver) {
  for (TChart* chart : {static_cast<TChart*>(&Chart()), static_cast<TChart*>(&Section())}) {
    TChart* other = chart == &Chart() ? static_cast<TChart*>(&Section()) : &Chart();
    TChartMenus* menus = TChartMenus::Of(*chart);
    ASSERT_NE(menus, nullptr);
    chart->BottomAxis().Inverted = !chart->BottomAxis().Inverted;
    chart->ClickedAxis = &chart->BottomAxis();
    menus->AxisMenuAction(2);  // "Fix"
    EXPECT_EQ(other->BottomAxis().Inverted, chart->BottomAxis().Inverted);
  }
}

TEST_F(ChartCommandsTest, AnAxisChangeOnTheDataChartReachesBothViews) {
  FindAction(*window_, QStringLiteral("Contoursection1"))->trigger();
  TPseudoSection2d& contour = *window_->PseudoSection2d1;
  contour.resize(800, 400);
  contour.RenderImage(contour.size());
  const int pictureLeft = std::min(contour.FImageTool->ImageRect.Left, contour.FImageTool->ImageRect.Right);

  // "Options" on the data chart's bottom axis, Minimum 500.
  TChartAxis& axis = Chart().BottomAxis();
  axis.SetMinMax(500.0, axis.Maximum);
  Chart().LayoutNow();
  Chart().ClickedAxis = &axis;
  TChartMenus::Of(Chart())->AxisMenuAction(2);
  for (TChart* view : {static_cast<TChart*>(&Section()), static_cast<TChart*>(&contour)}) {
    EXPECT_EQ(Shown(*view).first, 500.0) << view->objectName().toStdString();
    EXPECT_EQ(Shown(*view).second, Shown(Chart()).second) << view->objectName().toStdString();
  }
  // The contour picture moves with the axis: its left edge now lies left
  // of the plot, where x = 0 would be.
  contour.RenderImage(contour.size());
  EXPECT_LT(std::min(contour.FImageTool->ImageRect.Left, contour.FImageTool->ImageRect.Right),
            std::min(pictureLeft, contour.ChartRect().left()) - 10);

  // The contour view's own axis menu carries its axis to the data chart.
  contour.BottomAxis().SetMinMax(200.0, 900.0);
  contour.LayoutNow();
  contour.ClickedAxis = &contour.BottomAxis();
  TChartMenus::Of(contour)->AxisMenuAction(2);
  EXPECT_EQ(Shown(Chart()), std::make_pair(200.0, 900.0));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ChartCommandsTest, TheExampleLogsAreDrawnOnTheSection) {
  EXPECT_TRUE(FindAction(*window_, QStringLiteral("Carotagedata1"))->isEnabled());
  ASSERT_TRUE(LoadAndDrawCarotage(*window_, QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
  const CarotageLogs& logs = CarotageOf(*window_);
  ASSERT_EQ(logs.Carotage.size(), 5u);
  for (const carotagedata& log : logs.Carotage) {
    EXPECT_EQ(log.Series->ParentChart(), &Section()) << log.Caption.toStdString();
    // The tracks stand on the ground at the wells.
    if (log.Kind == 0) {
      EXPECT_EQ(log.Series->YValue(0), logs.GroundDepth(log.X));
    }
  }
  const QImage picture = Section().grab().toImage();
  EXPECT_FALSE(picture.isNull());
}

// The menu item asks through the window's open chooser (a test or a
// scripted user answers it), not a file dialog of its own.
TEST_F(ChartCommandsTest, CarotageDataAsksForItsFileThroughTheWindowsOpenChooser) {
  QStringList asked;
  Answers(*window_).openFiles = [&asked](QWidget*, const QString& caption, const QStringList&, bool) {
    asked << caption;
    return QStringList{QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")};
  };
  FindAction(*window_, QStringLiteral("Carotagedata1"))->trigger();
  EXPECT_EQ(asked, QStringList{QStringLiteral("Carotage data")});
  EXPECT_EQ(CarotageOf(*window_).Carotage.size(), 5u);
}

TEST_F(ChartCommandsTest, LogPicturesAreDrawnAgainAfterAZoomAndAModeSwitch) {
  ASSERT_TRUE(LoadAndDrawCarotage(*window_, QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")));
  const CarotageLogs& logs = CarotageOf(*window_);
  const carotagedata& model = logs.Carotage[4];  // kind 3: the model's colours
  ASSERT_EQ(model.Kind, 3);
  const auto drawnAtShownSize = [&](const char* step) {
    Section().RenderImage(Section().size());
    for (const carotagedata& log : logs.Carotage) {
      if (log.Tool == nullptr || log.Tool->Picture.Bitmap().isNull()) continue;
      const TImageRect& shown = log.Tool->ImageRect;
      EXPECT_EQ(log.Tool->Picture.Bitmap().width(), std::abs(shown.Right - shown.Left)) << step;
      EXPECT_EQ(log.Tool->Picture.Bitmap().height(), std::abs(shown.Bottom - shown.Top)) << step;
    }
  };
  drawnAtShownSize("loaded");
  const QRect area = Section().ChartRect();
  Section().ZoomRect(QRect(area.left() + 20, area.top() + 20, area.width() / 2, area.height() / 2));
  drawnAtShownSize("section zoomed");
  Section().UndoZoom();
  drawnAtShownSize("zoom undone");
  const QRect plot = Chart().ChartRect();
  Chart().ZoomRect(QRect(plot.left() + plot.width() / 4, plot.top() + 10, plot.width() / 2, plot.height() / 2));
  drawnAtShownSize("data chart zoomed");
  Chart().UndoZoom();

  // The other field's colour scale colours the model-colour log at once.
  const QImage before = model.Tool->Picture.Bitmap();
  window_->SpeedButton7Click();
  ASSERT_EQ(window_->project.FieldMode, kGravityMode);
  const QImage switched = model.Tool->Picture.Bitmap();
  EXPECT_NE(switched, before);
  const tdata& data = window_->project.ModeData(kGravityMode);
  CarotageOf(*window_).DrawCarotage(Section(), data[0].X, data.back().X);
  EXPECT_EQ(switched, model.Tool->Picture.Bitmap());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// After a vertical pan that puts the logs' tops above the plot, the stripe
// pictures start at the plot's top edge, where the curves do.
TEST_F(ChartCommandsTest, StripeLogsStartAtThePlotsTopAfterAVerticalPan) {
  ASSERT_TRUE(LoadAndDrawCarotage(*window_, QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")));
  Section().AllowPanning = TPanningMode::Both;
  const QRect plot = Section().ChartRect();
  Section().ScrollBy(plot.center(), plot.center() - QPoint(0, plot.height() / 4));
  int pictures = 0;
  for (const carotagedata& log : CarotageOf(*window_).Carotage) {
    if (log.Tool == nullptr) continue;
    ASSERT_EQ(log.Series->Count(), 2) << log.Caption.toStdString();
    EXPECT_NEAR(log.Series->CalcYPos(std::min(log.Series->YValue(0), log.Series->YValue(1))), Section().ChartRect().top(), 1)
        << log.Caption.toStdString();
    ++pictures;
  }
  EXPECT_EQ(pictures, 3);
}

// A curve log in millimetres reaches far below the model: it neither
// stretches the section's depth axis nor widens it, as stripes do not.
TEST_F(ChartCommandsTest, LogsTakeNoPartInTheSectionsAutomaticRanges) {
  Section().LayoutNow();
  const double deepest = Section().LeftAxis().Scale().IMaximum;
  {
    QFile samples(dir_.filePath(QStringLiteral("mm.txt")));
    ASSERT_TRUE(samples.open(QIODevice::WriteOnly));
    for (int i = 0; i <= 100; ++i) samples.write(QStringLiteral("%1 %2\n").arg(i * 5000).arg(10 + i % 7).toLatin1());
    QFile list(dir_.filePath(QStringLiteral("mm.crt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("mm.txt\nBH-mm curve\n800 3 0 3 1 255 0\nmm.txt\nBH-mm stripes\n1200 3 1 3 1 0 0\n");
  }
  ASSERT_TRUE(LoadAndDrawCarotage(*window_, dir_.filePath(QStringLiteral("mm.crt"))));
  Section().LayoutNow();
  EXPECT_EQ(Section().LeftAxis().Scale().IMaximum, deepest);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// The section zoomed to the profile's far end, where no well stands, when
// the list is loaded: the stripe logs have nothing to show there. The data
// chart's axis menu > Default brings the whole profile back, and every log
// with it, stripes included.
TEST_F(ChartCommandsTest, StripeLogsLoadedOutOfViewAppearAfterTheDataChartsAxisDefault) {
  const QRect area = Section().ChartRect();
  Section().ZoomRect(QRect(area.right() - area.width() / 10, area.top(), area.width() / 10 - 2, area.height() / 2));
  ASSERT_TRUE(LoadAndDrawCarotage(*window_, QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")));
  Chart().ClickedAxis = &Chart().BottomAxis();
  TChartMenus::Of(Chart())->AxisMenuAction(1);  // "Default"
  EXPECT_EQ(Shown(Section()), Shown(Chart()));
  Section().RenderImage(Section().size());
  const QRect plot = Section().ChartRect();
  int stripes = 0;
  for (const carotagedata& log : CarotageOf(*window_).Carotage) {
    if (log.Tool == nullptr) continue;
    ++stripes;
    SCOPED_TRACE(log.Caption.toStdString());
    ASSERT_FALSE(log.Tool->Picture.Bitmap().isNull());
    const QRect shown = log.Tool->WholeRect();
    EXPECT_TRUE(plot.intersects(shown));
    EXPECT_EQ(log.Tool->Picture.Bitmap().size(), shown.size());
  }
  EXPECT_EQ(stripes, 3);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// A list none of whose logs can be read changes nothing on the section, and
// the message says what is wrong with each file rather than that it is not
// there.
TEST_F(ChartCommandsTest, AListWhoseEveryLogFailsKeepsTheLogsShownAndSaysWhy) {
  ASSERT_TRUE(LoadAndDrawCarotage(*window_, QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.txt")));
  {
    QFile list(dir_.filePath(QStringLiteral("bad.crt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("pipe.txt\nP\n800 3 0 3 1 255 0\nfolder.txt\nF\n1200 3 1 3 1 0 0\n");
  }
  EXPECT_FALSE(LoadAndDrawCarotage(*window_, dir_.filePath(QStringLiteral("bad.crt"))));
  const CarotageLogs& logs = CarotageOf(*window_);
  ASSERT_EQ(logs.Carotage.size(), 5u);
  for (const carotagedata& log : logs.Carotage) EXPECT_EQ(log.Series->ParentChart(), &Section());
  ASSERT_EQ(messages_.size(), 1);
  const QString& message = messages_[0];
  EXPECT_TRUE(message.contains(QStringLiteral("pipe.txt"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("folder"))) << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("does not exist"))) << message.toStdString();
}

}  // namespace
}  // namespace halvex
