/*
 * Checks that the window's forward computation runs from the tool action and from a double click
 * on the data chart. The fixture builds a window with two observed magnetic stations and no model;
 * InstallModel then gives the section a two-by-two mesh with one nonzero cell. The tool test
 * triggers the action once before and once after the model, so it also shows that a run without a
 * model leaves the project unready.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/widgets/data_chart.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// The window's forward run, from the tool bar and from a double click on
// the data chart, with a model put into its section by hand.
class MainFormForwardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    window = CreateMainForm(environment);
    window->project.HasObserved = true;
    // Stations at x 50 and 150 lie inside the 0 to 200 mesh that InstallModel builds.
    window->project.MagData = tdata{tstation{50, 1, 0, 0, 0, 1}, tstation{150, 2, 0, 0, 0, 1}};
  }

  void InstallModel() {
    TTModelSection2d& section = *window->TModelSection2d1;
    section.InitModel(arofdoubleM{0, 100, 200}, arofdoubleM{0, 50, 100}, 0.01, arofcomplexM{});
    // One nonzero cell is enough for a nonzero computed field at the stations.
    section.FLayers[0][0][0] = 30.0;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window;
};

TEST_F(MainFormForwardTest, ToolButtonWaitsForAModelThenComputes) {
  window->SpeedButton6->trigger();
  // With no model installed the action leaves the project not ready.
  EXPECT_FALSE(window->project.ProjectReady);
  InstallModel();
  window->SpeedButton6->trigger();
  EXPECT_TRUE(window->project.ProjectReady);
  EXPECT_NE(window->project.MagData[0].Calculated, 0.0);
  // Two calculated points, one for each station.
  EXPECT_EQ(window->Chart1->CalcSeries()->Count(), 2);
}

TEST_F(MainFormForwardTest, DoubleClickOnTheDataChartRunsTheForwardProblem) {
  InstallModel();
  const QPointF at(100, 100);
  // The position is in chart-local pixels; the global position comes from mapToGlobal, so both
  // fields of the event agree.
  QMouseEvent event(QEvent::MouseButtonDblClick, at, window->Chart1->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->Chart1, &event);
  EXPECT_TRUE(window->project.ProjectReady);
  EXPECT_EQ(window->Chart1->ObsSeries()->Count(), 2);
}

}  // namespace
}  // namespace halvex
