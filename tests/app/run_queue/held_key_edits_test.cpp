// A key typed in the window acts on the cell under the pointer, also when
// the view was drawn anew under a pointer kept still: by every iteration of
// a run (the key's edit then waits for the run's end), or by a resize.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/run_and_press.h"
#include "app/small_window_projects.h"
#include "chart/series/map_series.h"
#include "engine/forward/inversion_style.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

class HeldKeyEditsTest : public ::testing::Test {
 protected:
  // The run project (2 x 2 cells of 100 x 50 m) in a shown window.
  std::unique_ptr<TMainForm> Open() {
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("run.igm")));
    if (file.open(QIODevice::WriteOnly)) file.write(test::kRunProject);
    file.close();
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = QStringList{file.fileName()};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [](const QString&) {};
    window->resize(900, 700);
    window->show();
    window->Timer1Timer();
    QApplication::processEvents();
    return window;
  }

  // The pointer comes to rest over model point (x, z) of the view.
  static void PointAt(TTModelSection2d& view, double x, double z) {
    const QPoint p(view.FModelImageSeries->CalcXPos(x), view.FModelImageSeries->CalcYPos(z));
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(view.mapToGlobal(p)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&view, &move);
  }
  static void TypeInsert(TMainForm& window) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
  }

  QTemporaryDir dir_;
  QStringList errors_;
};

TEST_F(HeldKeyEditsTest, InsertAfterRedrawsUnderAStillPointerEditsTheCellUnderIt) {
  constexpr double kValue = 4.25;
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> redrawThenInsert;
  };
  const Case cases[] = {
      {"during a run, after its fifth iteration",
       [](TMainForm& window) {
         ASSERT_TRUE(test::RunAndPress(window, [&] { TypeInsert(window); }, 5));
       }},
      {"after the window lost 20 pixels of height",
       [](TMainForm& window) {
         window.resize(900, 680);
         QApplication::processEvents();
         TypeInsert(window);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors_.clear();
    const auto window = Open();
    TTModelSection2d& view = *window->TModelSection2d1;
    view.FCursorValue = kValue;
    PointAt(view, 150.0, 75.0);
    ASSERT_EQ(view.FCursorIX, 1);
    ASSERT_EQ(view.FCursorIZ, 1);
    c.redrawThenInsert(*window);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(view.FLayers[0][1][1], kValue) << "the cell under the pointer was not edited";
    EXPECT_NE(view.FLayers[0][0][0], kValue) << "the first cell took the value";
  }
}

// In the "Objects" style the bodies take the mouse over the picture; a key
// pressed during the run still edits the cell under the pointer, once the
// run has ended.
TEST_F(HeldKeyEditsTest, InsertDuringAnObjectsRunEditsTheCellUnderThePointer) {
  constexpr double kValue = 4.25;
  const auto window = Open();
  window->project.InversionStyle = TInversionStyle::Objects;
  window->RouteSectionMouse();
  ASSERT_NE(window->ObjectsSeries, nullptr);
  window->ObjectsSeries->AddShape({{{20, 10}, {180, 10}, {180, 60}, {20, 60}}, clDefault, {}, 0.5});
  TTModelSection2d& view = *window->TModelSection2d1;
  view.FCursorValue = kValue;
  PointAt(view, 150.0, 75.0);
  ASSERT_TRUE(test::RunAndPress(*window, [&] { TypeInsert(*window); }));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(view.FLayers[0][1][1], kValue) << "the cell under the pointer was not edited";
  EXPECT_NE(view.FLayers[0][0][0], kValue) << "the first cell took the value";
}

}  // namespace
}  // namespace halvex
