// The data chart and the view below it agree after every action: runs,
// zooms, mode switches, loads, new meshes and imported curves keep one
// horizontal range over both, and the read-outs and marks show only what
// belongs to what is shown.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "app/example_window.h"
#include "app/start/main_form_factory.h"
#include "app/small_window_projects.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/view_sync/profile_range.h"
#include "chart/series/chart_series.h"
#include "engine/base/no_value.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

constexpr const char* kShortProfile = test::kBothFieldsProject;

class ViewsAgreeTest : public ::testing::Test {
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
    Answers(*window_).confirmation = [this](QWidget*, const QString&) {
      if (onQuestion_) onQuestion_();
      return true;
    };
    // Another project opened over runs and edits is not saved.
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

  // What the axis menu does: a range typed into the axis editor, then the
  // menu's change event.
  static void SetFromAxisMenu(TChart& on, double minimum, double maximum) {
    on.BottomAxis().SetMinMax(minimum, maximum);
    ASSERT_TRUE(on.OnAxisSettingsChange);
    on.OnAxisSettingsChange(&on);
  }

  // A drag-zoom over the middle of Chart's plot, both axes.
  static void DragZoom(TChart& chart) {
    chart.LayoutNow();
    const QRect plot = chart.ChartRect();
    chart.ZoomRect(QRect(plot.left() + plot.width() / 4, plot.top() + plot.height() / 4, plot.width() / 3,
                         plot.height() / 3));
  }

  static std::pair<double, double> Range(const TChart& chart) {
    return {chart.BottomAxis().Minimum, chart.BottomAxis().Maximum};
  }

  TChart& DataChart() const { return *window_->Chart1; }
  TTModelSection2d& Model() const { return *window_->TModelSection2d1; }
  TPseudoSection2d& Contour() const { return *window_->PseudoSection2d1; }
  TChart& Shown() const {
    return window_->project.SectionView == 1 ? static_cast<TChart&>(Contour()) : Model();
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
  std::function<void(QDialog&)> dialogAnswer_;
  std::function<void()> onQuestion_;
};

TEST_F(ViewsAgreeTest, RunsKeepTheRangeTheUserSetOnBothChartsAndANewProfileShowsWhole) {
  window_->project.IterNumb = 1;
  window_->project.UseIterNumb = true;
  struct Case {
    const char* menuOf;
    QAction* run;
    double minimum, maximum;
  };
  const Case cases[] = {
      {"data chart", window_->SpeedButton6, 500, 1500},
      {"data chart", window_->abcToolbarButton1, 400, 1200},
      {"model view", window_->SpeedButton6, 300, 900},
      {"model view", window_->abcToolbarButton1, 600, 1700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menuOf) + " then " + c.run->text().toStdString());
    SetFromAxisMenu(std::string(c.menuOf) == "data chart" ? DataChart() : static_cast<TChart&>(Model()),
                    c.minimum, c.maximum);
    c.run->trigger();
    EXPECT_EQ(Range(DataChart()), std::pair(c.minimum, c.maximum));
    EXPECT_EQ(Range(Model()), std::pair(c.minimum, c.maximum));
  }

  // Another project's profile is shown whole above and below.
  window_->LoadProject(Write(QStringLiteral("short.igm"), kShortProfile));
  EXPECT_EQ(Range(DataChart()), std::pair(0.0, 200.0));
  EXPECT_EQ(Range(Model()), std::pair(0.0, 200.0));
}

// A zoom made in either chart while the contour view is shown: a mode
// switch, and the switch back, keep the contour view under the data chart.
TEST_F(ViewsAgreeTest, ModeSwitchesKeepTheContourViewUnderTheZoomedDataChart) {
  Choose("Contoursection1");
  for (const bool inContour : {true, false}) {
    SCOPED_TRACE(inContour ? "zoomed in the contour view" : "zoomed in the data chart");
    DragZoom(inContour ? static_cast<TChart&>(Contour()) : DataChart());
    ASSERT_TRUE(window_->Profile().Zoomed());
    const auto zoomed = Range(DataChart());
    for (QAction* mode : {window_->SpeedButton7, window_->SpeedButton5}) {
      mode->trigger();
      EXPECT_EQ(Range(DataChart()), zoomed) << mode->text().toStdString();
      EXPECT_EQ(Range(Contour()), zoomed) << mode->text().toStdString();
    }
    DataChart().UndoZoom();
  }
}

// A drag-zoom on the data chart sets its value axis too; the other field
// mode's curves, in other units, are scaled to their own values while the
// distances stay zoomed.
TEST_F(ViewsAgreeTest, AZoomOnTheDataChartScalesTheValuesOfTheModeShown) {
  const auto valueRange = [this](int mode) { return test::ModeValueRange(window_->project, mode); };
  DragZoom(DataChart());
  const auto zoomed = Range(DataChart());
  window_->SpeedButton7->trigger();
  ASSERT_EQ(window_->project.FieldMode, kGravityMode);
  DataChart().LayoutNow();
  const auto [low, high] = valueRange(kGravityMode);
  const double axisLow = DataChart().LeftAxis().Scale().IMinimum;
  const double axisHigh = DataChart().LeftAxis().Scale().IMaximum;
  EXPECT_LE(axisLow, low);
  EXPECT_GE(axisHigh, high);
  EXPECT_LE(axisHigh - axisLow, 3 * (high - low));
  EXPECT_EQ(Range(DataChart()), zoomed);
  EXPECT_EQ(Range(Model()), zoomed);
}

TEST_F(ViewsAgreeTest, RealTopoCoordinatesReachBothViewsWhenAProjectOpens) {
  window_->Realtopocoordinates1->setChecked(true);
  window_->LoadProject(QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm"));
  const double offset = -window_->project.ReliefMax;
  ASSERT_LT(offset, 0.0);
  EXPECT_EQ(Model().LeftAxis().DisplayOffset, offset);
  EXPECT_EQ(Contour().LeftAxis().DisplayOffset, offset);
  Choose("Contoursection1");
  EXPECT_EQ(Contour().LeftAxis().DisplayOffset, offset);

  // A project without relief has no elevations: depths again.
  window_->LoadProject(Write(QStringLiteral("short.igm"), kShortProfile));
  EXPECT_EQ(Model().LeftAxis().DisplayOffset, 0.0);
  EXPECT_EQ(Contour().LeftAxis().DisplayOffset, 0.0);
}

// Panels 1 and 5 over the contour view and with "Zoom&Scroll" on.
TEST_F(ViewsAgreeTest, StatusPanelsNameOnlyWhatTheViewShownDoes) {
  const auto moveTo = [](TChart& view, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
  };
  const auto leave = [](TChart& view) {
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(&view, &left);
  };
  Model().grab();
  const QPoint middle(Model().width() / 2, Model().height() / 2);
  moveTo(Model(), middle);
  EXPECT_EQ(window_->StatusText(5), QStringLiteral("Editing"));
  Model().AllowZoom = true;
  moveTo(Model(), middle + QPoint(5, 5));
  EXPECT_EQ(window_->StatusText(5), QStringLiteral("Zoom&Scroll"));
  Model().AllowZoom = false;

  Choose("Contoursection1");
  EXPECT_EQ(window_->StatusText(5), QString());
  Contour().grab();
  moveTo(Contour(), QPoint(Contour().width() / 2, Contour().height() / 2));
  EXPECT_FALSE(window_->StatusText(1).isEmpty());
  leave(Contour());
  EXPECT_EQ(window_->StatusText(1), QString());
  // Keys still reach the hidden model view; its cell is not shown.
  std::uint16_t down = 40;
  window_->FormKeyDown(down, Qt::NoModifier);
  EXPECT_EQ(window_->StatusText(1), QString());
  EXPECT_EQ(window_->StatusText(5), QString());

  Choose("Block1");
  EXPECT_EQ(window_->StatusText(5), QStringLiteral("Editing"));
}

TEST_F(ViewsAgreeTest, TheCursorValueBelongsToTheModeShown) {
  Model().FCursorValue = 9.4;
  window_->SpeedButton7->trigger();
  ASSERT_EQ(window_->project.FieldMode, kGravityMode);
  EXPECT_EQ(Model().FCursorValue, Model().FHalfSpaceValue);
  EXPECT_GE(Model().FCursorValue, Model().FScaleMin);
  EXPECT_LE(Model().FCursorValue, Model().FScaleMax);
}

// While "Load project configuration" waits for its answer, the new data
// already show: under their own name and in the block view they open in.
TEST_F(ViewsAgreeTest, TheConfigurationQuestionStandsOverTheNewProjectOnly) {
  Choose("Contoursection1");
  const QString file = Write(QStringLiteral("other.igm"), kShortProfile);
  Write(QStringLiteral("other.cfg"), [] {
    QFile config(QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.cfg"));
    EXPECT_TRUE(config.open(QIODevice::ReadOnly));
    return config.readAll();
  }());
  QString title;
  int view = -1;
  bool contourShown = true;
  onQuestion_ = [&] {
    title = window_->windowTitle();
    view = window_->project.SectionView;
    contourShown = Contour().isVisible();
  };
  window_->LoadProject(file);
  EXPECT_EQ(title, QStringLiteral("Halvex2D - [") + file + QLatin1Char(']'));
  EXPECT_EQ(view, 0);
  EXPECT_FALSE(contourShown);
}

// An imported curve stands against a right-hand axis; its labels take
// room from the margin, not from the plot, so the distances stay over the
// section's columns.
TEST_F(ViewsAgreeTest, AnImportedCurvesAxisLeavesTheDistancesOverTheSection) {
  QByteArray lines;
  for (int x = 10; x <= 1990; x += 60) lines += QByteArray::number(x) + ' ' + QByteArray::number(12000 + x) + '\n';
  const QString curve = Write(QStringLiteral("curve.dat"), lines);
  Answers(*window_).importFile = [&curve](QWidget*, const QString&) { return curve; };
  const std::array<double, 3> distances{10.0, 1000.0, 1990.0};
  DataChart().grab();
  std::array<int, 3> columns{};
  for (std::size_t i = 0; i < distances.size(); ++i) columns[i] = DataChart().BottomAxis().CalcPosValue(distances[i]);
  Choose("Importdata1");
  ASSERT_NE(window_->ImportSeries(), nullptr);
  DataChart().grab();
  Model().grab();
  ASSERT_TRUE(DataChart().RightAxis().IsShown());
  for (std::size_t i = 0; i < distances.size(); ++i) {
    EXPECT_EQ(DataChart().BottomAxis().CalcPosValue(distances[i]), columns[i]) << distances[i];
    EXPECT_EQ(WindowColumnOf(DataChart(), distances[i]), WindowColumnOf(Model(), distances[i])) << distances[i];
  }
  // The legend covers none of the new axis's labels: right of them where
  // the margin has room, else inside the plot's top right corner.
  const QRect legend = DataChart().Legend.Rect;
  const int labelsEnd = DataChart().RightAxis().PosAxis() + DataChart().RightAxis().LabelsReach(&DataChart());
  EXPECT_TRUE(legend.left() > labelsEnd || legend.right() < DataChart().ChartRect().right())
      << legend.left() << ".." << legend.right() << ", labels up to " << labelsEnd;
}

// Marks belong to the model they were made on: a new mesh, from the mesh
// constructor or a synthetic survey, starts with no cell marked selected or
// fixed, no cell limits, and with the Editing tool named in the status bar.
TEST_F(ViewsAgreeTest, ANewMeshStartsWithoutTheOldModelsMarks) {
  const auto selected = [this] {
    int count = 0;
    for (const auto& column : Model().FSelected) {
      for (const auto flag : column) count += flag != 0;
    }
    return count;
  };
  const auto fixedOrLimited = [this] {
    int count = 0;
    for (int c = 0; c < Model().FFixed.Length(); ++c) {
      for (int r = 0; r < Model().FFixed[c].Length(); ++r) {
        count += Model().FFixed[c][r] != 0 || Model().FLimits[c][r].re != 0.0 || Model().FLimits[c][r].im != 0.0;
      }
    }
    return count;
  };
  const auto survey = [this] { window_->SpeedButton1Click(); };
  const auto mesh = [this] { window_->Newmodel2Click(); };
  const auto smoothMesh = [this, mesh] {
    Choose("Smoothsection1");
    mesh();
  };
  for (const auto& [name, command] : {std::pair{"mesh constructor", std::function<void()>(mesh)},
                                      std::pair{"create survey", std::function<void()>(survey)},
                                      std::pair{"smooth, mesh constructor", std::function<void()>(smoothMesh)}}) {
    SCOPED_TRACE(name);
    Model().SelectRegion(2, 2, CellIndex{1, 1}, CellIndex{4, 3}, DynArray<CellIndex>{}, 0, 4);
    ASSERT_GT(selected(), 0);
    Model().FFixed[5][2] = 1;
    Model().FLimits[6][3] = TComplexD{-1.0, 1.0};
    Model().FTool = Tool::RectSelection;
    Model().FStatusTool = "Rect selection";
    window_->ModelSectionStatus();
    Answers(*window_).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    dialogAnswer_ = [](QDialog& dialog) {
      if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) {
        mesh->abcPicBtn3->click();
      } else {
        dialog.done(QDialog::Accepted);
      }
    };
    command();
    dialogAnswer_ = nullptr;
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(fixedOrLimited(), 0);
    // The new model starts with the Editing tool; the panel says so.
    EXPECT_EQ(window_->StatusText(5), QStringLiteral("Editing"));
    const QImage picture = Model().grab().toImage();
    Model().ClearAndRedraw();
    EXPECT_EQ(Model().grab().toImage(), picture);
  }
}

}  // namespace
}  // namespace halvex
