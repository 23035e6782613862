// The data chart and the section view under it show one distance range and
// stand on one set of pixel columns after every action that moves the
// range: drag zoom and its undo, axis menus and "Default", a new mesh or
// project, view and mode switches. Each field mode keeps its own value
// range, and the chart's read-out names only what lies under the pointer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/example_window.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/view_sync/profile_range.h"
#include "app/small_window_projects.h"
#include "chartext/chart_menus.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

using Range = std::pair<double, double>;

class ProfileRangeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = test::CreateExampleWindow(dir_.path());
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window_).messages = [](const QString&) {};
    Answers(*window_).modal = [this](QDialog& dialog) {
      if (dialogAnswer_) {
        dialogAnswer_(dialog);
      } else {
        dialog.done(QDialog::Rejected);
      }
    };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return true; };
    // Another project over an edited one offers it for saving: not saved.
    Answers(*window_).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    window_->Timer1Timer();
    window_->resize(1000, 800);
    window_->show();
    QApplication::processEvents();
  }

  void TearDown() override { EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString(); }

  QString Write(const QString& name, const QByteArray& text) const {
    QFile file(QDir(dir_.path()).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
  }

  void Choose(const char* name) {
    QAction* action = window_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }

  // The mesh constructor, uniform, from First to Last, applied.
  void NewMesh(double first, double last) {
    dialogAnswer_ = [first, last](QDialog& dialog) {
      auto* mesh = qobject_cast<TModConstr*>(&dialog);
      ASSERT_NE(mesh, nullptr);
      mesh->CheckBox1->setChecked(true);
      mesh->Edit6->setText(QString::number(first));
      mesh->Edit9->setText(QString::number(last));
      mesh->Edit6->setText(QString::number(first));
      mesh->abcPicBtn3->click();
    };
    window_->Newmodel2Click();
    dialogAnswer_ = nullptr;
  }

  // A left-button drag over Chart from From to To (chart pixels): down
  // and right zooms, up and left undoes the zoom.
  static void Drag(TChart& chart, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    const auto send = [&chart, button](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
      QMouseEvent event(type, QPointF(at), chart.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
      QApplication::sendEvent(&chart, &event);
    };
    send(QEvent::MouseButtonPress, from, button);
    send(QEvent::MouseMove, (from + to) / 2, button);
    send(QEvent::MouseMove, to, button);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }

  static void DragZoom(TChart& chart) {
    chart.LayoutNow();
    const QRect plot = chart.ChartRect();
    Drag(chart, plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4),
         plot.topLeft() + QPoint(plot.width() / 2, plot.height() / 2));
  }

  static void DragUndo(TChart& chart) {
    chart.LayoutNow();
    const QPoint middle = chart.ChartRect().center();
    Drag(chart, middle, middle - QPoint(40, 40));
  }

  // An entry of an axis menu: "Options" 0 (its editor closed as it
  // opened), "Default" 1, "Fix" 2.
  static void AxisMenu(TChart& chart, TChartAxis& axis, int entry) {
    TChartMenus* menus = TChartMenus::Of(chart);
    ASSERT_NE(menus, nullptr);
    menus->RunModal = [](QDialog& editor) { editor.done(QDialog::Accepted); };
    chart.ClickedAxis = &axis;
    menus->AxisMenuAction(entry);
  }

  // What "Options" does with a range typed into the axis editor.
  static void AxisOptions(TChart& chart, TChartAxis& axis, double minimum, double maximum) {
    TChartMenus* menus = TChartMenus::Of(chart);
    ASSERT_NE(menus, nullptr);
    menus->RunModal = [&axis, minimum, maximum](QDialog& editor) {
      axis.SetMinMax(minimum, maximum);
      editor.done(QDialog::Accepted);
    };
    chart.ClickedAxis = &axis;
    menus->AxisMenuAction(0);
  }

  static Range Of(const TChart& chart) { return {chart.BottomAxis().Minimum, chart.BottomAxis().Maximum}; }

  TChart& DataChart() const { return *window_->Chart1; }
  TTModelSection2d& Model() const { return *window_->TModelSection2d1; }
  TPseudoSection2d& Contour() const { return *window_->PseudoSection2d1; }
  TChart& Shown() const {
    return window_->project.SectionView == 1 ? static_cast<TChart&>(Contour()) : Model();
  }

  // Both charts show Expected, and every distance across it stands on one
  // window column in both, within a pixel.
  void ExpectAligned(const Range& expected, const std::string& step) {
    SCOPED_TRACE(step);
    QApplication::processEvents();
    EXPECT_EQ(Of(DataChart()), expected);
    EXPECT_EQ(Of(Shown()), expected);
    for (const double share : {0.0, 0.25, 0.5, 1.0}) {
      const double x = expected.first + share * (expected.second - expected.first);
      EXPECT_LE(std::abs(WindowColumnOf(DataChart(), x) - WindowColumnOf(Shown(), x)), 1) << x << " m";
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
  std::function<void(QDialog&)> dialogAnswer_;
};

// Item: undo zoom went back to a range from before a new mesh or project.
TEST_F(ProfileRangeWindowTest, UndoZoomReturnsToTheRangeBeforeTheZoomOnly) {
  const Range demo = Of(DataChart());
  DragZoom(DataChart());
  ASSERT_TRUE(window_->Profile().Zoomed());
  EXPECT_NE(Of(Model()), demo);
  ExpectAligned(Of(DataChart()), "zoomed");
  DragUndo(DataChart());
  ExpectAligned(demo, "zoom undone");

  NewMesh(0, 2500);
  ExpectAligned({0, 2500}, "new mesh");
  DragUndo(DataChart());
  ExpectAligned({0, 2500}, "undo gesture while not zoomed");
  window_->SpeedButton6->trigger();
  ExpectAligned({0, 2500}, "forward problem");
  DragZoom(DataChart());
  DragUndo(DataChart());
  ExpectAligned({0, 2500}, "a later zoom undone");

  // Another project, after a zoom of this one, is shown whole.
  DragZoom(DataChart());
  QByteArray survey = "start_d_mag\n";
  for (int x = 0; x <= 1000; x += 100) survey += QByteArray::number(x) + " 10 0\n";
  survey += "end_d_mag\nstart_config\n90 0 0 50000\nend_config\n";
  window_->LoadProject(Write(QStringLiteral("survey.igm"), survey));
  const Range whole = Of(DataChart());
  EXPECT_LE(whole.first, 0.0);
  EXPECT_GE(whole.second, 1000.0);
  EXPECT_LT(whole.second - whole.first, 1500.0);
  ExpectAligned(whole, "another project");
  DragUndo(DataChart());
  ExpectAligned(whole, "undo gesture on the new project");
}

// Item: after a pan, a drag zoom's undo went back to the range before the
// pan, not to the range shown just before the zoom.
TEST_F(ProfileRangeWindowTest, UndoAfterAPanReturnsToTheRangeShownJustBeforeTheZoom) {
  for (TChart* chart : {static_cast<TChart*>(&DataChart()), static_cast<TChart*>(&Contour())}) {
    SCOPED_TRACE(chart->objectName().toStdString());
    if (chart == &Contour()) Choose("Contoursection1");
    AxisOptions(DataChart(), DataChart().BottomAxis(), 500, 1500);
    ExpectAligned({500, 1500}, "range from the menu");
    chart->LayoutNow();
    const QPoint middle = chart->ChartRect().center();
    Drag(*chart, middle, middle - QPoint(100, 0), Qt::RightButton);
    const Range panned = Of(DataChart());
    ASSERT_GT(panned.first, 500.0);
    ExpectAligned(panned, "panned");
    DragZoom(*chart);
    ASSERT_NE(Of(DataChart()), panned);
    DragUndo(*chart);
    ExpectAligned(panned, "zoom undone");
    // Undone once more, the unzoomed chart stays where it is.
    DragUndo(*chart);
    ExpectAligned(panned, "undo gesture while not zoomed");
    // A pan alone is undone back to where it began.
    Drag(*chart, middle, middle + QPoint(60, 0), Qt::RightButton);
    DragUndo(*chart);
    ExpectAligned(panned, "pan undone");
  }
}

// Items: "Default" of the bottom axis took the stations, not the mesh; and
// a narrower mesh left the two charts on different ranges.
TEST_F(ProfileRangeWindowTest, TheWholeProfileIsTheMeshAndTheStationsInBothCharts) {
  const struct {
    double first, last;
    Range whole;
  } meshes[] = {{-600, 2600, {-600, 2600}}, {0, 1000, {0, 1990}}};
  for (const auto& mesh : meshes) {
    const std::string name = std::to_string(mesh.first) + ".." + std::to_string(mesh.last);
    NewMesh(mesh.first, mesh.last);
    ExpectAligned(mesh.whole, name + " new mesh");
    AxisOptions(DataChart(), DataChart().BottomAxis(), 500, 900);
    ExpectAligned({500, 900}, name + " range from the menu");
    AxisMenu(DataChart(), DataChart().BottomAxis(), 1);
    ExpectAligned(mesh.whole, name + " Default");
    window_->SpeedButton6->trigger();
    ExpectAligned(mesh.whole, name + " forward problem");
    Choose("Contoursection1");
    ExpectAligned(mesh.whole, name + " contour view");
    window_->SpeedButton7->trigger();
    ExpectAligned(mesh.whole, name + " gravity mode");
    window_->SpeedButton5->trigger();
    Choose("Block1");
    ExpectAligned(mesh.whole, name + " block view, magnetic mode");
  }
}

// Item: the left axis's "Default" moved the data chart's plot.
TEST_F(ProfileRangeWindowTest, TheValueAxisMenuLeavesTheDistancesOverTheSection) {
  const Range whole = Of(DataChart());
  ExpectAligned(whole, "opened");
  for (const int entry : {1, 2, 0}) {
    AxisMenu(DataChart(), DataChart().LeftAxis(), entry);
    ExpectAligned(whole, "left axis menu entry " + std::to_string(entry));
  }
  window_->SpeedButton6->trigger();
  ExpectAligned(whole, "forward problem");
  window_->SpeedButton7->trigger();
  ExpectAligned(whole, "gravity mode");
  Choose("Contoursection1");
  ExpectAligned(whole, "contour view");
}

// Item: a range set by the axis menu in the contour view was dropped on
// the switch back to the block view; a drag zoom is kept alike.
TEST_F(ProfileRangeWindowTest, ViewSwitchesKeepTheRangeHoweverItWasSet) {
  const std::function<void()> setters[] = {
      [this] { AxisOptions(DataChart(), DataChart().BottomAxis(), 300, 1100); },
      [this] { AxisOptions(Contour(), Contour().BottomAxis(), 300, 1100); },
      [this] { DragZoom(Contour()); },
  };
  const Range whole = Of(DataChart());
  for (std::size_t i = 0; i < std::size(setters); ++i) {
    SCOPED_TRACE(i);
    Choose("Contoursection1");
    setters[i]();
    const Range set = Of(DataChart());
    ASSERT_NE(set, whole);
    ExpectAligned(set, "set in the contour view");
    for (const char* view : {"Block1", "Contoursection1", "Smoothsection1"}) {
      Choose(view);
      ExpectAligned(set, view);
    }
    AxisMenu(DataChart(), DataChart().BottomAxis(), 1);
    ExpectAligned(whole, "Default");
  }
}

// Item: a value range set by the left axis's menu carried into the other
// field mode. Each mode keeps its own, however it was set.
TEST_F(ProfileRangeWindowTest, EachFieldModeKeepsItsOwnValueRange) {
  TChartAxis& values = DataChart().LeftAxis();
  const auto shownValues = [this, &values] {
    DataChart().LayoutNow();
    return Range{values.Scale().IMinimum, values.Scale().IMaximum};
  };
  const auto gravityShown = [this, &shownValues] {
    const auto [low, high] = test::ModeValueRange(window_->project, kGravityMode);
    const auto [axisLow, axisHigh] = shownValues();
    return axisLow <= low && axisHigh >= high && axisHigh - axisLow <= 3 * (high - low);
  };
  const std::function<void()> setters[] = {
      [&] { AxisOptions(DataChart(), values, 100, 200); },
      [&] {
        AxisOptions(DataChart(), values, 100, 200);
        AxisMenu(DataChart(), values, 2);
      },
      [&] { DragZoom(DataChart()); },
  };
  const char* names[] = {"Options", "Fix", "drag zoom"};
  for (std::size_t i = 0; i < std::size(setters); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_EQ(window_->project.FieldMode, kMagneticMode);
    setters[i]();
    const Range magnetic = shownValues();
    window_->SpeedButton7->trigger();
    ASSERT_EQ(window_->project.FieldMode, kGravityMode);
    EXPECT_TRUE(gravityShown());
    window_->SpeedButton5->trigger();
    EXPECT_EQ(shownValues(), magnetic);
    // Back to what the value axis showed at the start.
    if (window_->Profile().Zoomed()) {
      DragUndo(DataChart());
    }
    AxisMenu(DataChart(), values, 1);
  }
  // A zoom undone in the other mode gives each mode its range from before.
  const Range before = shownValues();
  DragZoom(DataChart());
  window_->SpeedButton7->trigger();
  DragUndo(DataChart());
  EXPECT_TRUE(gravityShown());
  window_->SpeedButton5->trigger();
  EXPECT_EQ(shownValues(), before);
}

// Item: the data chart's read-out stayed after the pointer left and across
// a mode switch, in the other mode's unit.
TEST_F(ProfileRangeWindowTest, TheDataChartsReadOutFollowsThePointerAndTheMode) {
  const auto moveOver = [this] {
    DataChart().LayoutNow();
    const QPoint at = DataChart().ChartRect().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), DataChart().mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&DataChart(), &move);
    ASSERT_FALSE(window_->StatusText(1).isEmpty());
  };
  moveOver();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&DataChart(), &leave);
  EXPECT_EQ(window_->StatusText(1), QString());

  moveOver();
  window_->SpeedButton7->trigger();
  EXPECT_EQ(window_->StatusText(1), QString());
}

}  // namespace
}  // namespace halvex
