// Commands and edits pressed while an inversion runs, from inside the run's
// message pump as a user's clicks arrive: they wait for the run's end (which
// they ask for), then run one at a time, each to its end, after the run's
// own error box; a close takes the place of what waited.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

#include "app/dialogs/observation_setup_form.h"
#include "app/dialogs/setup_form.h"
#include "app/runs/forward_command.h"
#include "app/runs/inversion_command.h"
#include "app/start/main_form_factory.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/run_and_press.h"
#include "app/small_window_projects.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

using test::kOtherProject;
using test::kRunProject;

class MainFormRunsTest : public ::testing::Test {
 protected:
  QString WriteProject(const QString& name, const char* text) const {
    QFile file(QDir(dir_.path()).filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }

  static QString Name(const QString& file) { return QFileInfo(file).fileName(); }

  // The run project in a shown window. Every dialog, question and file
  // dialog writes what it met into log_ and lets events run while it is
  // "on screen", as its own event loop would.
  std::unique_ptr<TMainForm> Open() {
    other_ = WriteProject(QStringLiteral("other.igm"), kOtherProject);
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = QStringList{WriteProject(QStringLiteral("run.igm"), kRunProject)};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    TMainForm* w = window.get();
    Answers(*window).errors = [this, w](const QString& text) {
      errors_ << text;
      QCoreApplication::processEvents();
      log_ << QStringLiteral("error box closed in mode %1").arg(w->project.FieldMode);
    };
    Answers(*window).messages = [](const QString&) {};
    Answers(*window).modal = [this, w](QDialog& dialog) {
      if (qobject_cast<TModConstr*>(&dialog) != nullptr && w->Inversion->InversionRunning()) {
        log_ << QStringLiteral("mesh constructor during the run");
      }
      if (qobject_cast<TModConstr*>(&dialog) != nullptr) {
        log_ << QStringLiteral("mesh constructor on ") + Name(w->project.CurrentFile);
        QCoreApplication::processEvents();
        log_ << QStringLiteral("mesh constructor closed on ") + Name(w->project.CurrentFile);
      }
      dialog.done(QDialog::Rejected);
    };
    Answers(*window).question = [this, w](QWidget*, const QString& text) {
      log_ << text + QStringLiteral(" in mode %1").arg(w->project.FieldMode);
      QCoreApplication::processEvents();
      log_ << QStringLiteral("answered No in mode %1").arg(w->project.FieldMode);
      return QMessageBox::No;
    };
    Answers(*window).dataFile = [this](QWidget*, const QString&) {
      log_ << QStringLiteral("open dialog");
      return other_;
    };
    window->resize(900, 700);
    window->show();
    window->Timer1Timer();
    log_.clear();
    return window;
  }

  // A run of 30 iterations without the misfit stop; Press is called once
  // from the run's message pump after its first iteration.
  static void RunAndPress(TMainForm& window, const std::function<void()>& press, int iteration = 1) {
    ASSERT_TRUE(test::RunAndPress(window, press, iteration));
  }

  QTemporaryDir dir_;
  QString other_;
  QStringList log_;
  QStringList errors_;
};

TEST_F(MainFormRunsTest, CommandsPressedDuringARunRunOneAtATimeAfterIt) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> press;
    QStringList expectedStart;  // the first entries of the log
    bool opensOther;
  };
  const QString ask = QStringLiteral("Save changes to project? in mode 0");
  const QString no = QStringLiteral("answered No in mode 0");
  const Case cases[] = {
      // The new project is not loaded under the open constructor, whose
      // Apply would then replace its model.
      {"Mesh constructor, then Open data",
       [](TMainForm& window) {
         window.findChild<QAction*>(QStringLiteral("Newmodel2"))->trigger();
         window.SpeedButton2->trigger();
       },
       {QStringLiteral("mesh constructor on run.igm"), QStringLiteral("mesh constructor closed on run.igm"), ask, no,
        QStringLiteral("open dialog")},
       true},
      // The mode does not switch while the save question is on screen.
      {"Open data, then Gravity mode",
       [](TMainForm& window) {
         window.SpeedButton2->trigger();
         window.SpeedButton7->trigger();
       },
       {ask, no, QStringLiteral("open dialog")},
       true},
      // One question, the close's; the Open does not go on in the closed window.
      {"Open data, then close",
       [](TMainForm& window) {
         window.SpeedButton2->trigger();
         window.close();
       },
       {ask, no},
       false},
  };
  for (const Case& c : cases) {
    log_.clear();
    const auto window = Open();
    const QString run = window->project.CurrentFile;
    RunAndPress(*window, [&] { c.press(*window); });
    EXPECT_LT(window->ForwardEngine.Iteration, 30) << c.what << ": the run was not stopped";
    EXPECT_FALSE(log_.contains(QStringLiteral("mesh constructor during the run"))) << c.what;
    const QStringList start = c.opensOther ? log_.mid(0, static_cast<int>(c.expectedStart.size())) : log_;
    EXPECT_EQ(start.join(QLatin1Char('\n')).toStdString(), c.expectedStart.join(QLatin1Char('\n')).toStdString())
        << c.what;
    EXPECT_EQ(Name(window->project.CurrentFile), Name(c.opensOther ? other_ : run)) << c.what;
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

// A run that ends with an error while a command waits: the error box comes
// first, and the command after it has closed.
TEST_F(MainFormRunsTest, TheRunsErrorBoxComesBeforeTheCommandsThatWaited) {
  const auto window = Open();
  RunAndPress(*window, [&] {
    window->SpeedButton7->trigger();  // waits for the run's end
    // The run goes on and meets a mesh changed under it, as a fault would
    // leave it.
    window->ForwardEngine.StopRequested = false;
    window->TModelSection2d1->InsertXNode(true, 150.0);
  });
  ASSERT_EQ(errors_.size(), 1) << log_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(log_.first().toStdString(), "error box closed in mode 0") << log_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(window->project.FieldMode, kGravityMode);
}

// Every edit of the mesh or the model pressed during a run stops the run
// and is carried out after its end, whole: none breaks the run, none is
// overwritten by its next iteration.
TEST_F(MainFormRunsTest, EditsDuringARunWaitForItsEnd) {
  struct Case {
    const char* what;
    int mode;
    std::function<void(TMainForm&, TTModelSection2d&)> press;
    std::function<void(TTModelSection2d&)> check;
  };
  auto centre = [](TTModelSection2d& view, double x, double z) {
    return QPoint(view.FModelImageSeries->CalcXPos(x), view.FModelImageSeries->CalcYPos(z));
  };
  auto click = [](TTModelSection2d& view, QPoint p) {
    const ShiftState left{ShiftState::Left};
    view.SectionMouseMove(&view, ShiftState{}, p.x(), p.y());
    view.SectionMouseDown(&view, MouseButton::Left, left, p.x(), p.y());
    view.SectionMouseUp(&view, MouseButton::Left, ShiftState{}, p.x(), p.y());
  };
  const Case cases[] = {
      {"Thin mesh, depth axis", kGravityMode,
       [](TMainForm&, TTModelSection2d& view) { view.FDepthMenu->actions().at(5)->trigger(); },
       [](TTModelSection2d& view) { EXPECT_EQ(view.FRowHigh, 3); }},
      {"Thin mesh, distance axis", kMagneticMode,
       [](TMainForm&, TTModelSection2d& view) { view.FDistanceMenu->actions().at(3)->trigger(); },
       [](TTModelSection2d& view) { EXPECT_EQ(view.FColHigh, 3); }},
      {"Mesh options > Add column/row, then a click on a row line", kMagneticMode,
       [&](TMainForm&, TTModelSection2d& view) {
         view.FMeshOptionsMenu->actions().at(0)->trigger();
         click(view, centre(view, 130.0, 50.0));
       },
       [](TTModelSection2d& view) {
         ASSERT_EQ(view.FColHigh, 2);
         EXPECT_NEAR(view.FXNodes[2], 130.0, 3.0);
       }},
      {"Clear model", kMagneticMode,
       [](TMainForm&, TTModelSection2d& view) { view.FModelMenu->actions().at(7)->trigger(); },
       [](TTModelSection2d& view) {
         for (const arofdoubleM& column : view.FLayers[0]) {
           for (double v : column) EXPECT_EQ(v, view.FHalfSpaceValue);
         }
       }},
      {"Editing tool, a click on a cell", kMagneticMode,
       [&](TMainForm&, TTModelSection2d& view) {
         view.SetTool(Tool::Editing);
         view.FCursorValue = 7.0;
         click(view, centre(view, 150.0, 75.0));
       },
       [](TTModelSection2d& view) { EXPECT_EQ(view.FLayers[0][1][1], 7.0); }},
      {"F on a cell", kMagneticMode,
       [](TMainForm&, TTModelSection2d& view) {
         view.FCursorIX = 1;
         view.FCursorIZ = 0;
         std::uint16_t key = 'F';
         view.KeyDown(&view, key, {});
       },
       [](TTModelSection2d& view) { EXPECT_EQ(view.FFixed[1][0], 1); }},
      {"UnDo", kMagneticMode, [](TMainForm& window, TTModelSection2d&) { window.SpeedButton8->trigger(); },
       [](TTModelSection2d&) {}},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    if (c.mode == kGravityMode) window->SpeedButton7->trigger();
    ASSERT_EQ(window->project.FieldMode, c.mode) << c.what;
    TTModelSection2d& view = *window->TModelSection2d1;
    RunAndPress(*window, [&] { c.press(*window, view); });
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(window->ForwardEngine.Iteration, 30) << c.what << ": the run was not stopped";
    c.check(view);
    // The next run starts on the edited model and mesh without a fault.
    errors_.clear();
    window->project.IterNumb = 1;
    window->abcToolbarButton1->trigger();
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ", next run: " << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

// The field of the model shown, at the stations of the active mode, under
// the project's settings as they stand: computed afresh by an engine of
// its own, bodies and kernel built from nothing.
arofdoubleM FieldOfShownModel(TMainForm& window) {
  Forward fresh;
  FillForwardInputs(window.project, *window.TModelSection2d1, fresh);
  arofdoubleM field;
  fresh.CalcForward(true, field);
  return field;
}

// Commands that read or change what a run works on (its engine's inputs,
// the settings and geometry it started with) pressed during the run: the
// run stops, no dialog of theirs comes up under it, and they are carried
// out after it, so the curve a forward run then shows is the field of the
// model shown under the settings the user chose.
TEST_F(MainFormRunsTest, CommandsOnWhatTheRunUsesWaitForItsEnd) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> press;
    // Answers the case's dialog as the user would; the others are closed.
    std::function<void(QDialog&)> answer;
    std::function<void(TMainForm&)> check;
  };
  const auto noAnswer = [](QDialog&) {};
  const auto noCheck = [](TMainForm&) {};
  // "Extended model edges" turned on and applied: the cells at the sides
  // change their shape, so the next forward run must build them anew.
  const auto extendEdges = [](QDialog& dialog) {
    auto* setup = qobject_cast<TSetupForm*>(&dialog);
    if (setup == nullptr) return;
    setup->CheckBox3->setChecked(true);
    setup->abcPicBtn1Click();
  };
  const auto extendedEdges = [](TMainForm& window) { EXPECT_TRUE(window.project.ExtEdge); };
  const Case cases[] = {
      {"Forward problem", [](TMainForm& window) { window.SpeedButton6->trigger(); }, noAnswer, noCheck},
      {"Forward problem by a double click on the data chart",
       [](TMainForm& window) {
         const QPointF at(window.Chart1->ChartRect().center());
         QMouseEvent event(QEvent::MouseButtonDblClick, at, window.Chart1->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(window.Chart1, &event);
       },
       noAnswer, noCheck},
      {"Program setup, extended model edges", [](TMainForm& window) { window.SpeedButton4->trigger(); },
       extendEdges, extendedEdges},
      {"Options > Program setup, extended model edges",
       [](TMainForm& window) { window.findChild<QAction*>(QStringLiteral("Programsetup1"))->trigger(); },
       extendEdges, extendedEdges},
      {"Observation setup, another inclination",
       [](TMainForm& window) { window.findChild<QAction*>(QStringLiteral("Observationsetup1"))->trigger(); },
       [](QDialog& dialog) {
         auto* setup = qobject_cast<TFMsetup*>(&dialog);
         if (setup == nullptr) return;
         setup->SpinEdit1->setValue(30);
         setup->abcPicBtn3Click();
       },
       [](TMainForm& window) { EXPECT_EQ(window.project.Inclination, 30); }},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    TMainForm* w = window.get();
    bool dialogDuringRun = false;
    Answers(*window).modal = [&, w](QDialog& dialog) {
      if (w->Inversion->InversionRunning()) dialogDuringRun = true;
      c.answer(dialog);
      if (dialog.isVisible() || dialog.result() != QDialog::Accepted) dialog.done(QDialog::Rejected);
    };
    RunAndPress(*window, [&] { c.press(*window); });
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(window->ForwardEngine.Iteration, 30) << c.what << ": the run was not stopped";
    EXPECT_FALSE(dialogDuringRun) << c.what << ": its dialog came up while the run went on";
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
    c.check(*window);
    window->SpeedButton6->trigger();
    const arofdoubleM expected = FieldOfShownModel(*window);
    const tdata& stations = window->project.ModeData(window->project.FieldMode);
    ASSERT_EQ(stations.Length(), expected.Length()) << c.what;
    for (int i = 0; i < stations.Length(); ++i) {
      EXPECT_NEAR(stations[i].Calculated, expected[i], 1e-9 * (1.0 + std::abs(expected[i])))
          << c.what << ": station " << i;
    }
  }
}

// What only looks at the model, draws it or writes out what is shown does
// not hold a run up: the run waits below it and goes on to its end.
TEST_F(MainFormRunsTest, ViewsPicturesAndExportsDuringARunLeaveItGoing) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> press;
  };
  const QString saved = QDir(dir_.path()).filePath(QStringLiteral("calculated.igm"));
  const Case cases[] = {
      {"Options > Model > Contour-section",
       [](TMainForm& window) { window.findChild<QAction*>(QStringLiteral("Contoursection1"))->trigger(); }},
      {"File > Print preview",
       [](TMainForm& window) { window.findChild<QAction*>(QStringLiteral("Printpreview1"))->trigger(); }},
      {"Save data as calculated data",
       [&saved](TMainForm& window) {
         Answers(window).saveDataFile = [&saved](QWidget*, const QStringList&, int& filterIndex) {
           filterIndex = 2;
           return saved;
         };
         window.SpeedButton3->trigger();
         EXPECT_TRUE(QFileInfo::exists(saved));
       }},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    RunAndPress(*window, [&] { c.press(*window); });
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->ForwardEngine.Iteration, 30) << c.what << ": the run was stopped";
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
  }
}

// An edit pressed during a run after a command that switches the mode or
// replaces the project was made on the model shown: it is carried out
// there, before that command (and the save question), never on the other
// mode's cells or on the project opened after it.
TEST_F(MainFormRunsTest, AnEditPressedAfterACommandBelongsToTheModelItWasMadeOn) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> command;
    const char* file;
    int mode;
    double cell00, cell11;  // the active model's cells (0, 0) and (1, 1) after it
  };
  const Case cases[] = {
      {"Open data, then Clear model", [](TMainForm& w) { w.SpeedButton2->trigger(); }, "other.igm", kMagneticMode,
       1.0, 4.0},
      {"Gravity mode, then Clear model", [](TMainForm& w) { w.SpeedButton7->trigger(); }, "run.igm", kGravityMode,
       0.1, 0.4},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    WriteProject(QStringLiteral("other.igm"), test::kBothFieldsProject);
    TTModelSection2d& view = *window->TModelSection2d1;
    bool clearedAtQuestion = false;
    Answers(*window).question = [&](QWidget*, const QString&) {
      clearedAtQuestion = view.FLayers[0][0][0] == view.FHalfSpaceValue && view.FLayers[0][1][1] == view.FHalfSpaceValue;
      return QMessageBox::No;
    };
    RunAndPress(*window, [&] {
      c.command(*window);
      view.FModelMenu->actions().at(7)->trigger();
    });
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Name(window->project.CurrentFile), QString::fromLatin1(c.file)) << c.what;
    ASSERT_EQ(window->project.FieldMode, c.mode) << c.what;
    ASSERT_EQ(view.FLayers[0].Length(), 2) << c.what;
    EXPECT_EQ(view.FLayers[0][0][0], c.cell00) << c.what;
    EXPECT_EQ(view.FLayers[0][1][1], c.cell11) << c.what;
    if (c.mode == kGravityMode) {
      // The magnetic cells it was pressed on are cleared.
      EXPECT_EQ(view.FOtherValues[0][0], 0.0) << c.what;
      EXPECT_EQ(view.FOtherValues[1][1], 0.0) << c.what;
    } else {
      EXPECT_TRUE(clearedAtQuestion) << c.what << ": the clear was not made before the question";
    }
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
  }
}

// A close pressed during a run after an edit: the edit is made before the
// close's one question, so a Cancel keeps the window with the edit in it.
TEST_F(MainFormRunsTest, AnEditBeforeACloseDuringARunIsKeptByCancel) {
  const auto window = Open();
  TTModelSection2d& view = *window->TModelSection2d1;
  int questions = 0;
  Answers(*window).question = [&](QWidget*, const QString&) {
    ++questions;
    return QMessageBox::Cancel;
  };
  RunAndPress(*window, [&] {
    view.FModelMenu->actions().at(7)->trigger();
    window->close();
  });
  QCoreApplication::processEvents();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(window->isVisible());
  for (const arofdoubleM& column : view.FLayers[0]) {
    for (double v : column) EXPECT_EQ(v, view.FHalfSpaceValue);
  }
  EXPECT_EQ(window->CommandsAfterInversion(), 0u);
}

// Edits held back during a run are made as they were pressed: with the
// cursor value and selection of their press, at the cell they were aimed
// at, whatever the user changed of those, or of the window's size and the
// view's zoom, while the run wound down.
TEST_F(MainFormRunsTest, HeldBackEditsAreMadeAsTheyWerePressed) {
  constexpr std::uint16_t kInsert = 45;
  auto key = [](TTModelSection2d& view, std::uint16_t k, int ix, int iz) {
    view.FCursorIX = ix;
    view.FCursorIZ = iz;
    view.KeyDown(&view, k, {});
  };
  struct Case {
    const char* what;
    std::function<void(TMainForm&, TTModelSection2d&)> press;
    std::function<void(TTModelSection2d&, const ararofdoubleM& before)> check;
  };
  const Case cases[] = {
      {"Insert at 4.25, then the cursor value -3.5 and Insert elsewhere",
       [&](TMainForm&, TTModelSection2d& view) {
         view.FCursorValue = 4.25;
         key(view, kInsert, 1, 1);
         view.FCursorValue = -3.5;
         key(view, kInsert, 0, 0);
       },
       [](TTModelSection2d& view, const ararofdoubleM&) {
         EXPECT_EQ(view.FLayers[0][1][1], 4.25);
         EXPECT_EQ(view.FLayers[0][0][0], -3.5);
       }},
      {"Insert on an unselected cell, then S on it and on the cell above",
       [&](TMainForm&, TTModelSection2d& view) {
         view.FCursorValue = 4.25;
         key(view, kInsert, 1, 1);
         key(view, 'S', 1, 1);
         key(view, 'S', 1, 0);
       },
       [](TTModelSection2d& view, const ararofdoubleM& before) {
         EXPECT_EQ(view.FLayers[0][1][1], 4.25);
         EXPECT_EQ(view.FLayers[0][1][0], before[1][0]) << "a cell never edited took the value";
       }},
      {"Editing click, then a smaller window, a zoom and another tool",
       [](TMainForm& window, TTModelSection2d& view) {
         view.SetTool(Tool::Editing);
         view.FCursorValue = 7.0;
         const QPoint p(view.FModelImageSeries->CalcXPos(150.0), view.FModelImageSeries->CalcYPos(75.0));
         view.SectionMouseMove(&view, ShiftState{}, p.x(), p.y());
         view.SectionMouseDown(&view, MouseButton::Left, ShiftState{ShiftState::Left}, p.x(), p.y());
         view.SectionMouseUp(&view, MouseButton::Left, ShiftState{}, p.x(), p.y());
         window.resize(640, 480);
         QCoreApplication::processEvents();
         view.BottomAxis().SetMinMax(0.0, 90.0);
         view.SetTool(Tool::RectSelection);
       },
       [](TTModelSection2d& view, const ararofdoubleM& before) {
         EXPECT_EQ(view.FLayers[0][1][1], 7.0) << "the click was not made on its cell";
         EXPECT_EQ(view.FLayers[0][0][0], before[0][0]);
         EXPECT_EQ(view.FLayers[0][0][1], before[0][1]);
         EXPECT_EQ(view.FLayers[0][1][0], before[1][0]);
         EXPECT_EQ(view.FTool, Tool::RectSelection);
       }},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    TTModelSection2d& view = *window->TModelSection2d1;
    ararofdoubleM before;
    RunAndPress(*window, [&] {
      before = view.FLayers[0];
      c.press(*window, view);
    });
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
    SCOPED_TRACE(c.what);
    c.check(view, before);
  }
}

// Commands held back during a run stop it without an undo step each: the
// run's model is one step, and UnDo takes it back to the model it started
// from.
TEST_F(MainFormRunsTest, CommandsHeldBackDuringARunLeaveOneUndoStep) {
  const auto window = Open();
  TTModelSection2d& view = *window->TModelSection2d1;
  const ararofdoubleM start = view.FLayers[0];
  RunAndPress(*window, [&] {
    for (int i = 0; i < 3; ++i) window->SpeedButton6->trigger();
    std::uint16_t key = 'F';
    view.FCursorIX = 0;
    view.FCursorIZ = 0;
    view.KeyDown(&view, key, {});
  }, 3);
  ASSERT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  ASSERT_FALSE(view.FLayers[0] == start) << "the run changed nothing";
  window->SpeedButton8->trigger();
  EXPECT_TRUE(view.FLayers[0] == start) << "UnDo did not take the run back";
}

// A close during a run asks its one question before any dialog: the edits
// that would first ask something (the half-space value, Load selection) are
// dropped with the commands that waited. Without the close they ask after
// the run.
TEST_F(MainFormRunsTest, ACloseDuringARunAsksBeforeAnyDialogOfWhatWaited) {
  for (const bool close : {false, true}) {
    errors_.clear();
    const auto window = Open();
    TTModelSection2d& view = *window->TModelSection2d1;
    QStringList asked;
    view.InputBox = [&](QWidget*, const QString& caption, const QString&, QString&) {
      asked << QStringLiteral("input box ") + caption;
      return false;
    };
    Answers(*window).openFiles = [&](QWidget*, const QString&, const QStringList&, bool) {
      asked << QStringLiteral("open dialog");
      return QStringList{};
    };
    Answers(*window).question = [&](QWidget*, const QString& text) {
      asked << text;
      return QMessageBox::Cancel;
    };
    RunAndPress(*window, [&] {
      view.FColorBarMenu->actions().at(7)->trigger();
      window->findChild<QAction*>(QStringLiteral("Loadselection1"))->trigger();
      if (close) window->close();
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    if (close) {
      EXPECT_EQ(asked, QStringList{QStringLiteral("Save changes to project?")});
    } else {
      ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(asked[0].startsWith(QLatin1String("input box"))) << asked[0].toStdString();
      EXPECT_EQ(asked[1], QStringLiteral("open dialog"));
    }
    EXPECT_EQ(window->CommandsAfterInversion(), 0u);
  }
}

// A close asked for while a dialog of what waited for the run is on screen
// (the half-space value) comes after that dialog, with its one question,
// the held-back key edit made before it; a Cancel keeps the window, and no
// later run's end closes it on its own.
TEST_F(MainFormRunsTest, ACloseWhileADialogOfWhatWaitedIsOnScreenAsksOnceAfterIt) {
  constexpr std::uint16_t kInsert = 45;
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
    errors_.clear();
    const auto window = Open();
    TTModelSection2d& view = *window->TModelSection2d1;
    QStringList asked;
    view.InputBox = [&](QWidget*, const QString& caption, const QString&, QString&) {
      asked << caption;
      window->close();  // Ctrl+Q with the box on screen
      QCoreApplication::processEvents();
      asked << caption + QStringLiteral(" closed");
      return false;
    };
    bool insertMadeAtQuestion = false;
    Answers(*window).question = [&](QWidget*, const QString& text) {
      asked << text;
      insertMadeAtQuestion = view.FLayers[0][1][1] == 4.25;
      return answer;
    };
    RunAndPress(*window, [&] {
      view.FColorBarMenu->actions().at(7)->trigger();
      view.FCursorValue = 4.25;
      view.FCursorIX = 1;
      view.FCursorIZ = 1;
      std::uint16_t key = kInsert;
      view.KeyDown(&view, key, {});
    });
    QCoreApplication::processEvents();
    SCOPED_TRACE(answer == QMessageBox::No ? "No" : "Cancel");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(asked, (QStringList{"Set half-space value", "Set half-space value closed", "Save changes to project?"}));
    EXPECT_TRUE(insertMadeAtQuestion);
    EXPECT_EQ(window->isVisible(), answer == QMessageBox::Cancel);
    if (answer != QMessageBox::Cancel) continue;
    asked.clear();
    window->project.IterNumb = 2;
    window->abcToolbarButton1->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->isVisible()) << "a later run's end closed the window";
    EXPECT_EQ(window->ForwardEngine.Iteration, 2);
  }
}

// A press that would change nothing does not stop a run: the mode button of
// the mode shown, UnDo over the contour view (which takes nothing back).
TEST_F(MainFormRunsTest, PressesThatChangeNothingLeaveTheRunGoing) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> press;
  };
  const Case cases[] = {
      {"Magnetic mode in magnetic mode", [](TMainForm& window) { window.SpeedButton5->trigger(); }},
      {"UnDo over the contour view",
       [](TMainForm& window) {
         window.findChild<QAction*>(QStringLiteral("Contoursection1"))->trigger();
         window.SpeedButton8->trigger();
       }},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    ASSERT_EQ(window->project.FieldMode, kMagneticMode);
    RunAndPress(*window, [&] { c.press(*window); }, 2);
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->ForwardEngine.Iteration, 30) << c.what << ": the run was stopped";
    EXPECT_TRUE(window->StatusText(5).startsWith(QLatin1String("Done... Iter 30 RMS ")))
        << c.what << ": " << window->StatusText(5).toStdString();
    EXPECT_EQ(window->project.FieldMode, kMagneticMode) << c.what;
    EXPECT_TRUE(window->SpeedButton5->isChecked()) << c.what;
    EXPECT_FALSE(window->SpeedButton7->isChecked()) << c.what;
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
  }
}

// A run stopped for a command or an edit says so once that has been
// carried out, whatever the command did to panel 5 (a mode switch or an
// edit shows the tool there): also a run stopped before its first
// iteration ended, in its kernel calculation.
TEST_F(MainFormRunsTest, ARunStoppedForWhatWaitedSaysSoAfterIt) {
  struct Case {
    const char* what;
    int iteration;  // the press comes once this iteration began; 0: in the kernel calculation
    std::function<void(TMainForm&)> press;
    const char* text;  // what panel 5 says after it
  };
  const char* const kKept = "^Stopped: Iter [12] kept, RMS \\S+$";
  const Case cases[] = {
      {"Gravity mode in the kernel calculation", 0, [](TMainForm& window) { window.SpeedButton7->trigger(); },
       "^Stopped before the first iteration ended$"},
      {"Gravity mode in iteration 2", 2, [](TMainForm& window) { window.SpeedButton7->trigger(); }, kKept},
      {"Clear model in iteration 2", 2,
       [](TMainForm& window) { window.TModelSection2d1->FModelMenu->actions().at(7)->trigger(); }, kKept},
  };
  for (const Case& c : cases) {
    errors_.clear();
    const auto window = Open();
    RunAndPress(*window, [&] {
      if (c.iteration == 0) {
        EXPECT_EQ(window->StatusText(5).left(18), QStringLiteral("Kernel calculation")) << c.what;
      }
      c.press(*window);
    }, c.iteration);
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(window->ForwardEngine.Iteration, 30) << c.what << ": the run was not stopped";
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.text)).match(window->StatusText(5)).hasMatch())
        << c.what << ": " << window->StatusText(5).toStdString();
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << c.what;
  }
}

// Panel 5 tells how a run ended: stopped by a command, it says so and which
// iteration's model is kept; ended by an error, it keeps no misfit of the
// iteration before. A command pressed in the last iteration of a run that
// ends in an error is carried out after the error box.
TEST_F(MainFormRunsTest, TheFinalTextSaysHowTheRunEnded) {
  {
    const auto window = Open();
    RunAndPress(*window, [&] { window->SpeedButton6->trigger(); }, 3);
    const QString text = window->StatusText(5);
    const QRegularExpression stopped(QStringLiteral("^Stopped: Iter (\\d+) kept, RMS \\S+$"));
    const QRegularExpressionMatch match = stopped.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 1) << text.toStdString();
    EXPECT_LE(match.captured(1).toInt(), window->ForwardEngine.Iteration) << text.toStdString();
  }
  {
    errors_.clear();
    const auto window = Open();
    bool setupShown = false;
    Answers(*window).modal = [&](QDialog& dialog) {
      if (qobject_cast<TSetupForm*>(&dialog) != nullptr) setupShown = true;
      dialog.done(QDialog::Rejected);
    };
    window->project.IterNumb = 2;
    window->project.UseRMS = false;
    bool pressed = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
      // In the last iteration, after the first one ended.
      if (pressed || !window->Inversion->InversionRunning() || window->ForwardEngine.Iteration < 2) return;
      pressed = true;
      window->SpeedButton4->trigger();  // waits for the run's end
      // The run goes on into its last iteration and meets a mesh changed
      // under it, as a fault would leave it.
      window->ForwardEngine.StopRequested = false;
      window->TModelSection2d1->InsertXNode(true, 150.0);
    });
    during.start();
    window->abcToolbarButton1->trigger();
    during.stop();
    QCoreApplication::processEvents();
    ASSERT_TRUE(pressed);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_FALSE(window->StatusText(5).startsWith(QLatin1String("Done... Iter"))) << window->StatusText(5).toStdString();
    EXPECT_TRUE(setupShown) << "the command pressed during the run was lost";
    EXPECT_EQ(window->CommandsAfterInversion(), 0u);
  }
}

}  // namespace
}  // namespace halvex
