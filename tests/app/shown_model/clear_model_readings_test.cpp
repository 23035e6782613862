// "Clear model" after a run, as every other edit: the run's final text
// gives way to the tool, and the read-out names the cleared cell, also when
// the edit waited for the run's end.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/run_and_press.h"
#include "app/small_window_projects.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/window_answers.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

class ClearModelReadingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMainForm> Open() {
    QFile file(dir_.filePath(QStringLiteral("run.igm")));
    if (file.open(QIODevice::WriteOnly)) file.write(test::kRunProject);
    file.close();
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = QStringList{file.fileName()};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [](const QString&) {};
    Answers(*window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window).confirmation = [](QWidget*, const QString&) { return true; };
    Answers(*window).input = [](QWidget*, const QString&, const QString&, QString& value) {
      value = QStringLiteral("7");
      return true;
    };
    window->resize(900, 700);
    window->show();
    window->Timer1Timer();
    QApplication::processEvents();
    return window;
  }

  // The pointer over the middle of the model picture, as the user leaves
  // it there to open the menu.
  static void PointAtTheModel(TTModelSection2d& view) {
    view.grab();
    const QPoint at = view.ChartRect().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
  }

  QTemporaryDir dir_;
  QStringList errors_;
};

// Item: after a run "Clear model" emptied the section, but panel 5 kept
// the run's "Done..." text and the read-out the value before, "Value:0.05".
TEST_F(ClearModelReadingsTest, ClearModelAfterARunReplacesItsReadings) {
  for (const bool duringRun : {false, true}) {
    const std::string at = duringRun ? "pressed during the run" : "after the run";
    const auto window = Open();
    TTModelSection2d& view = *window->TModelSection2d1;
    const auto clearModel = [&view] {
      PointAtTheModel(view);
      view.FModelMenu->actions().at(7)->trigger();
    };
    if (duringRun) {
      ASSERT_TRUE(test::RunAndPress(*window, clearModel)) << at;
    } else {
      window->project.IterNumb = 1;
      window->project.UseRMS = false;
      window->abcToolbarButton1->trigger();
      ASSERT_TRUE(window->StatusText(5).startsWith(QLatin1String("Done... Iter 1 RMS "))) << at;
      PointAtTheModel(view);
      ASSERT_NE(window->StatusText(3).toStdString(), "Value:0") << at;
      clearModel();
    }
    QApplication::processEvents();
    ASSERT_EQ(view.FLayers[0][0][0], view.FHalfSpaceValue) << at;
    // A run stopped for the edit may say so afterwards; the misfit of a
    // run that ended does not stand beside the cleared model.
    if (!duringRun) {
      EXPECT_EQ(window->StatusText(5).toStdString(), "Editing") << at;
    }
    EXPECT_EQ(window->StatusText(3).toStdString(), "Value:0") << at;
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace halvex
