#include "app/runs/inversion_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/data_chart.h"
#include "app/project/default_mesh.h"
#include "app/runs/forward_command.h"
#include "app/inversion_project_fixture.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/files/project_file.h"
#include "chart/series/map_series.h"
#include "views/dialogs/objects_editor.h"
#include "engine/parallel/keep_alive.h"
#include "engine/base/no_value.h"
#include "engine/inversion/station_notes.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// The main window with its model view, data chart and engine, and a
// command tied to its "Start inversion" button, on the synthetic survey.
// Status texts of panel 5 and error-box texts are recorded; a test may act
// from the message pump the engine calls between its steps.
class InversionCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    form_ = CreateMainForm(std::move(environment));
    Answers(*form_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*form_).messages = [this](const QString& text) { messages_ << text; };
    // An opened project gets its mesh as the constructor offers it, and the
    // window keeps its own inversion settings.
    Answers(*form_).modal = [](QDialog& dialog) { dialog.done(QDialog::Accepted); };
    Answers(*form_).confirmation = [](QWidget*, const QString&) { return false; };
    // A project opened over a run is not saved.
    Answers(*form_).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    view_ = form_->TModelSection2d1;
    chart_ = form_->Chart1;
    test::SetUpInversionProject(form_->project);
    test::InstallZeroModel(*view_);

    InversionCommand::Window window = form_->InversionWindow();
    auto showStatus = window.setStatusText;
    window.setStatusText = [this, showStatus](const QString& text) {
      texts_.push_back(text.toStdString());
      showStatus(text);
    };
    window.processMessages = [this] {
      ++pumps_;
      if (onPump_) onPump_();
    };
    auto showBodies = window.showBodies;
    window.showBodies = [this, showBodies](const tbodies& bodies) {
      ++bodiesShown_;
      showBodies(bodies);
    };
    window.showMessage = [this](const QString& text) { messages_ << text; };
    // The window's own command gives way to one that records.
    form_->Inversion.reset();
    form_->Inversion =
        std::make_unique<InversionCommand>(form_->project, *view_, engine(), std::move(window));
    command_ = form_->Inversion.get();
  }

  void Press() { form_->abcToolbarButton1->trigger(); }
  Project& project() { return form_->project; }
  MeshInversion& engine() { return form_->ForwardEngine; }
  QString Panel5() const { return form_->StatusText(5); }
  bool Saw(const std::string& prefix) const {
    for (const std::string& t : texts_) {
      if (t.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
  TTModelSection2d* view_ = nullptr;
  DataChart* chart_ = nullptr;
  InversionCommand* command_ = nullptr;
  std::vector<std::string> texts_;
  QStringList errors_;
  QStringList messages_;
  int pumps_ = 0;
  std::function<void()> onPump_;
  int bodiesShown_ = 0;
};

TEST_F(InversionCommandTest, RunFitsTheSurveyAndLeavesTheResultInSectionAndRecords) {
  // An edit with its own snapshot before the run, so undoing the run can
  // be told from undoing further.
  view_->FLayers[0][0][4] = 0.001;
  view_->PushUndo(view_->FUndo);
  const ararofdoubleM start = view_->FLayers[0];
  // The misfit of a zero model is the observed curve's mean square.
  tdata zeroFit = project().MagData;
  for (tstation& s : zeroFit) s.Calculated = 0.0;
  const double startMisfit = test::Misfit(zeroFit);

  Press();

  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_EQ(engine().Iteration, 3);
  EXPECT_TRUE(Saw("Kernel calculation"));
  EXPECT_TRUE(Saw("Sensitivity matrix calculation"));
  EXPECT_TRUE(Saw("Done... Iter 3 RMS "));
  EXPECT_GT(pumps_, 0);
  EXPECT_TRUE(Panel5().startsWith(QStringLiteral("Done... Iter 3 RMS "))) << Panel5().toStdString();  // kept to be read
  EXPECT_TRUE(project().ProjectReady);
  EXPECT_FALSE(project().GeometryChanged);

  // The section shows the engine's last model, the records its field, and
  // the fit is much better than the start.
  EXPECT_EQ(view_->FLayers[0], engine().Model);
  EXPECT_NE(view_->FLayers[0], start);
  EXPECT_GT(view_->FLayers[0][4][1], 0.0);  // the block's place gained susceptibility
  const tdata& records = project().MagData;
  for (int j = 0; j < records.Length(); ++j) EXPECT_EQ(records[j].Calculated, engine().CalcData[j]) << j;
  EXPECT_LT(test::Misfit(records), 0.1 * startMisfit);
  EXPECT_NEAR(test::Misfit(records), engine().CurrentRMS, 1e-9 * startMisfit);
  // The data chart's calculated curve follows the records.
  ASSERT_EQ(chart_->CalcSeries()->Count(), records.Length());

  // The inverted model is one undo step.
  view_->Undo(view_->FUndo);
  EXPECT_EQ(view_->FLayers[0], start);
}

TEST_F(InversionCommandTest, StationWithoutAnObservedValueDoesNotPullTheModel) {
  project().MagData[7].Observed = NoValue;
  Press();
  ASSERT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  tdata others = project().MagData;
  others.vector().erase(others.begin() + 7);
  tdata zeroFit = others;
  for (tstation& s : zeroFit) s.Calculated = 0.0;
  EXPECT_LT(test::Misfit(others), 0.1 * test::Misfit(zeroFit));
}

// A magnetometer on the ground at a mesh node has no field: the run says
// so once, leaves that station out ("*") and fits the others.
TEST_F(InversionCommandTest, StationOnACornerIsNamedLeftOutAndTheOthersFitted) {
  constexpr int kCorner = 8;
  project().MagData[kCorner].X = 400.0;
  project().MagData[kCorner].Depth = 0.0;
  Press();
  ASSERT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("1 station lies on a cell corner at the ground surface.\n")))
      << messages_[0].toStdString();
  EXPECT_EQ(engine().Iteration, 3);
  EXPECT_TRUE(std::isfinite(engine().CurrentRMS));
  EXPECT_TRUE(std::isnan(project().MagData[kCorner].Calculated));
  tdata others = project().MagData;
  others.vector().erase(others.begin() + kCorner);
  tdata zeroFit = others;
  for (tstation& s : zeroFit) s.Calculated = 0.0;
  EXPECT_LT(test::Misfit(others), 0.1 * test::Misfit(zeroFit));
}

TEST_F(InversionCommandTest, EveryStationOnACornerSaysSoAndDoesNotStart) {
  tdata& records = project().MagData;
  for (int j = 0; j < records.Length(); ++j) {
    records[j].X = 100.0 * (j % 11);
    records[j].Depth = 0.0;
  }
  const ararofdoubleM start = view_->FLayers[0];
  Press();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("20 stations lie on cell corners"))) << messages_[0].toStdString();
  EXPECT_TRUE(messages_[0].endsWith(QString::fromStdString(NothingLeftToFit(true))));
  EXPECT_EQ(engine().Iteration, 0);
  EXPECT_FALSE(Saw("Done..."));
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_EQ(view_->FLayers[0], start);
}

// The forward command names the stations on corners once; the forward
// runs that follow an open or a mode switch say nothing.
TEST_F(InversionCommandTest, ForwardRunsNameStationsOnCornersOnce) {
  project().MagData[3].X = 200.0;
  project().MagData[3].Depth = 0.0;
  project().MagData[5].X = 300.0;
  project().MagData[5].Depth = 0.0;
  form_->SpeedButton6Click();
  EXPECT_TRUE(messages_.isEmpty());
  form_->SpeedButton6->trigger();
  form_->SpeedButton6->trigger();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("2 stations lie on cell corners"))) << messages_[0].toStdString();
  project().MagData[5].Depth = -2.0;  // a sensor two metres up
  project().GeometryChanged = true;
  form_->SpeedButton6->trigger();
  EXPECT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[1].startsWith(QStringLiteral("1 station lies"))) << messages_[1].toStdString();
  if (const char* dir = std::getenv("GROUND_PICS")) {
    for (int k = 0; k < 2; ++k) {
      QMessageBox box(QMessageBox::Information, QStringLiteral("Halvex2d"), messages_[k]);
      box.show();
      QCoreApplication::processEvents();
      box.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/corner_note_%1.png").arg(k));
    }
  }
}

TEST_F(InversionCommandTest, SecondPressStopsTheRunAtItsNextStopCheck) {
  project().UseIterNumb = false;  // without a stop press the run would not end
  project().UseRMS = false;
  int stopPresses = 0;
  int runPumps = 0;
  onPump_ = [&] {
    // Two presses while the first iteration searches its smoothing
    // factor: the first sets the stop flag, the second finds the run
    // winding down and changes nothing. Pumps of the earlier phases come
    // with the time they take, so they are not counted.
    if (!engine().InversionRunning || !Saw("Smoothing factor optimize Iter")) return;
    ++runPumps;
    if (runPumps > 5000) {
      ADD_FAILURE() << "the stop press was not seen";
      engine().StopRequested = true;
    }
    if (runPumps == 3 || runPumps == 4) {
      ++stopPresses;
      Press();
    }
  };
  Press();

  EXPECT_EQ(stopPresses, 2);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_EQ(engine().Iteration, 1);
  EXPECT_FALSE(Saw("Done... Iter"));
  EXPECT_EQ(Panel5(), QStringLiteral("Stopped before the first iteration ended"));  // not an empty bar

  // The window is usable: the next press runs to its iteration limit.
  onPump_ = nullptr;
  project().UseIterNumb = true;
  project().IterNumb = 1;
  Press();
  EXPECT_TRUE(Saw("Done... Iter 1 RMS "));
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_TRUE(Panel5().startsWith(QStringLiteral("Done... Iter 1 RMS "))) << Panel5().toStdString();
}

TEST_F(InversionCommandTest, CloseDuringTheRunStopsItAndClosesAfterwards) {
  project().UseRMS = false;
  project().IterNumb = 50;
  QStringList questions;
  Answers(*form_).question = [&](QWidget*, const QString& text) {
    questions << text;
    return QMessageBox::No;
  };
  form_->show();
  bool closeAsked = false;
  onPump_ = [&] {
    if (!closeAsked && command_->InversionRunning()) {
      closeAsked = true;
      form_->close();
      EXPECT_TRUE(form_->isVisible());  // not while the engine still runs
    }
  };
  Press();
  onPump_ = nullptr;
  EXPECT_TRUE(closeAsked);
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_LT(engine().Iteration, 50);
  EXPECT_EQ(Panel5(), QStringLiteral("Stopped before the first iteration ended"));  // not an empty bar
  QCoreApplication::processEvents();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to project?")});
}

TEST_F(InversionCommandTest, ErrorDuringTheRunGoesToTheErrorBoxAndTheNextPressWorks) {
  // A command run between two steps installs a model on another mesh, so
  // the result no longer fits the section.
  onPump_ = [&] {
    if (engine().InversionRunning && view_->FLayers[0].Length() == test::kInvColumns) {
      view_->InitModel(arofdoubleM{0, 250, 500, 750, 1000}, test::InversionZNodes(), 0.0, arofcomplexM{});
    }
  };
  Press();

  ASSERT_EQ(errors_.size(), 1);
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_TRUE(Panel5().isEmpty());
  EXPECT_EQ(view_->FLayers[0].Length(), 4);  // the foreign model is not written

  onPump_ = nullptr;
  project().IterNumb = 1;
  Press();
  EXPECT_EQ(errors_.size(), 1) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Saw("Done... Iter 1 RMS "));
  EXPECT_EQ(engine().Model.Length(), 4);
  EXPECT_TRUE(project().ProjectReady);
}

TEST_F(InversionCommandTest, PressWithoutObservationsSaysWhyAndChangesNoData) {
  struct Case {
    const char* name;
    bool hasObserved;
    int fieldMode;  // gravity has no records in this survey
    const char* says;
  };
  for (const Case& c : {Case{"modelling mode", false, kMagneticMode, "a synthetic survey has none"},
                        Case{"active mode without records", true, kGravityMode, "of the active field mode"}}) {
    SCOPED_TRACE(c.name);
    project().HasObserved = c.hasObserved;
    project().FieldMode = c.fieldMode;
    const ararofdoubleM layer = view_->FLayers[0];
    const tdata records = project().MagData;
    messages_.clear();
    Press();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("The inversion needs observed values")));
    EXPECT_TRUE(messages_[0].contains(QLatin1String(c.says))) << messages_[0].toStdString();
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_TRUE(texts_.empty());
    EXPECT_EQ(view_->FLayers[0], layer);
    for (int j = 0; j < records.Length(); ++j) EXPECT_EQ(project().MagData[j].Calculated, records[j].Calculated);
    EXPECT_FALSE(project().ProjectReady);
    EXPECT_FALSE(command_->InversionRunning());
  }
}

// Without a project the press leads to what can be inverted: a data file
// of observed values, not a synthetic survey, which has none.
TEST_F(InversionCommandTest, PressWithoutAProjectAdvisesADataFileOfObservedValues) {
  project().MagData.clear();
  project().GravData.clear();
  Press();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("Open a data file of observed values with Open data")))
      << messages_[0].toStdString();
  EXPECT_FALSE(messages_[0].contains(QStringLiteral("User model"))) << messages_[0].toStdString();
  EXPECT_FALSE(messages_[0].contains(QStringLiteral("synthetic survey"))) << messages_[0].toStdString();
  EXPECT_TRUE(errors_.isEmpty());
}

// With every cell fixed the styles that fit the free cells have nothing to
// fit: that is said before the run, as a run without observed values is
// refused. One free cell runs, and so does the "Blocks" style, whose
// blocks of equal value take no fixed flags.
TEST_F(InversionCommandTest, EveryCellFixedIsRefusedBeforeTheRun) {
  project().IterNumb = 1;
  project().UseIterNumb = true;
  const struct {
    const char* name;
    TInversionStyle style;
    bool oneFree;
    bool refused;
  } cases[] = {{"smoothness", TInversionStyle::Smoothness, false, true},
               {"Occam", TInversionStyle::Occam, false, true},
               {"Marquardt", TInversionStyle::Marquardt, false, true},
               {"focused", TInversionStyle::Focused, false, true},
               {"one cell free", TInversionStyle::Smoothness, true, false},
               {"blocks", TInversionStyle::Blocks, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (arofboolM& column : view_->FFixed) {
      for (auto& flag : column) flag = 1;
    }
    if (c.oneFree) view_->FFixed[2][1] = 0;
    project().InversionStyle = c.style;
    project().ProjectReady = false;
    messages_.clear();
    texts_.clear();
    const ararofdoubleM layer = view_->FLayers[0];
    Press();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    if (!c.refused) {
      EXPECT_TRUE(Saw("Done... Iter 1 RMS ")) << messages_.join(u'\n').toStdString();
      continue;
    }
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Every cell of the model is fixed, so the inversion has "
                                                       "nothing to fit.")))
        << messages_[0].toStdString();
    EXPECT_TRUE(texts_.empty());
    EXPECT_EQ(view_->FLayers[0], layer);
    EXPECT_FALSE(project().ProjectReady);
    EXPECT_FALSE(command_->InversionRunning());
  }
}

// The engine's slice loops call the message pump; a phase that passes
// once over its work shows its percentage there, the searches of an
// iteration (many passes) do not.
TEST_F(InversionCommandTest, LongSinglePassPhasesSayHowFarTheyHaveCome) {
  const KeepAlive pump = [this] {
    command_->ProcessMessages();
    return true;
  };
  const auto work = [](std::size_t, std::size_t) {};
  struct Case { const char* phase; const char* shown; };
  for (const Case& c : {Case{"Kernel calculation", "Kernel calculation 25%"},
                        Case{"Sensitivity matrix calculation", "Sensitivity matrix calculation 25%"},
                        Case{"Smoothing factor optimize Iter 1 RMS *", "Smoothing factor optimize Iter 1 RMS *"}}) {
    SCOPED_TRACE(c.phase);
    command_->SetStatusText(c.phase);
    EXPECT_EQ(Panel5(), QLatin1String(c.phase));  // no stale percentage of the phase before
    InSlices(4, 1, pump, work);                    // a slice of one, then the rest
    EXPECT_EQ(Panel5(), QLatin1String(c.shown));
  }
}

TEST_F(InversionCommandTest, WindowsOwnButtonRunsItsOwnCommand) {
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(dir_.path());
  environment.registerFileType = false;
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(std::move(environment));
  TMainForm& window = *madeWindow;
  QStringList errors;
  Answers(window).errors = [&](const QString& text) { errors << text; };
  test::SetUpInversionProject(window.project);
  test::InstallZeroModel(*window.TModelSection2d1);
  window.project.IterNumb = 1;
  ASSERT_TRUE(window.abcToolbarButton1->isEnabled());
  window.abcToolbarButton1->trigger();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(window.ForwardEngine.Iteration, 1);
  EXPECT_TRUE(window.StatusText(5).startsWith(QStringLiteral("Done... Iter 1 RMS ")));
  EXPECT_EQ(window.TModelSection2d1->FLayers[0], window.ForwardEngine.Model);
}

// In the "Objects" style a body drawn beside the block is fitted to its
// anomaly and redrawn after each iteration; the cells stay as they were.
TEST_F(InversionCommandTest, ObjectsStyleFitsTheDrawnBodyAndRedrawsItEachIteration) {
  project().InversionStyle = TInversionStyle::Objects;
  form_->SetSectionMouseHandlers();
  EXPECT_TRUE(form_->ObjectsEditor1->IsActive());
  TMapSeries& objects = *form_->ObjectsSeries;
  objects.AddShape({{{300, 60}, {450, 60}, {450, 200}, {300, 200}}, clDefault, {}, 0.02});
  const ararofdoubleM cells = view_->FLayers[0];
  tdata zeroFit = project().MagData;
  for (tstation& s : zeroFit) s.Calculated = 0.0;

  Press();

  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_TRUE(Saw("Sensitivity matrix calculation"));
  EXPECT_TRUE(Saw("Done... Iter 3 RMS "));
  EXPECT_TRUE(Panel5().startsWith(QStringLiteral("Done... Iter 3 RMS "))) << Panel5().toStdString();
  EXPECT_TRUE(project().ProjectReady);
  // The drawn body at the start, then each iteration's.
  EXPECT_EQ(bodiesShown_, 1 + 3);
  // The series shows the fitted body, which lies over the block (400..600
  // at depths 40..150) and explains most of its anomaly.
  ASSERT_EQ(objects.ShapeCount(), 1);
  const tbody& fitted = engine().Bodies[0];
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(objects.Shape(0).Points[static_cast<std::size_t>(v)], QPointF(fitted.Vertices[v].re, fitted.Vertices[v].im));
  }
  EXPECT_EQ(objects.Shape(0).Value, fitted.Value);
  const double centre = (fitted.Vertices[0].re + fitted.Vertices[1].re) / 2;
  EXPECT_NEAR(centre, 500.0, 50.0);
  EXPECT_LT(test::Misfit(project().MagData), 0.2 * test::Misfit(zeroFit));
  EXPECT_EQ(view_->FLayers[0], cells);

  // Leaving the style drops the bodies and gives the mouse back to the cells.
  project().InversionStyle = TInversionStyle::Smoothness;
  form_->SetSectionMouseHandlers();
  EXPECT_EQ(objects.ShapeCount(), 0);
  EXPECT_FALSE(form_->ObjectsEditor1->IsActive());
}

TEST_F(InversionCommandTest, OpeningAProjectDropsTheDrawnBodies) {
  project().InversionStyle = TInversionStyle::Objects;
  form_->SetSectionMouseHandlers();
  form_->ObjectsSeries->AddShape({{{300, 60}, {450, 60}, {450, 200}, {300, 200}}, clDefault, {}, 0.02});
  Answers(*form_).messages = [this](const QString& text) { messages_ << text; };
  form_->LoadProject(QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm"));
  ASSERT_TRUE(project().HasObserved) << messages_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(form_->ObjectsSeries->ShapeCount(), 0);
  EXPECT_TRUE(form_->ObjectsEditor1->IsActive());
}

TEST_F(InversionCommandTest, ObjectsStyleRefusesOneStationWithAMessage) {
  project().InversionStyle = TInversionStyle::Objects;
  project().MagData.resize(1);
  TMapSeries& objects = *form_->ObjectsSeries;
  objects.AddShape({{{300, 60}, {450, 60}, {450, 200}, {300, 200}}, clDefault, {}, 0.02});
  Press();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("two stations"))) << messages_[0].toStdString();
  EXPECT_TRUE(texts_.empty());
  EXPECT_FALSE(project().ProjectReady);
  EXPECT_EQ(objects.Shape(0).Points[1], QPointF(450, 60));
  // Without objects the press says so instead (the window's own command
  // below).
  objects.ClearShapes();
  Press();
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[1].contains(QStringLiteral("none is drawn"))) << messages_[1].toStdString();
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_FALSE(project().ProjectReady);
}

// The "Objects" style fits the bodies drawn in the active field mode: with
// none drawn the window's own button says so in a message and leaves the
// calculated curve and the section as they were; a body drawn then runs.
TEST_F(InversionCommandTest, ObjectsStyleWithNoBodyDrawnSaysWhyBeforeTheRun) {
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(dir_.path());
  environment.registerFileType = false;
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(std::move(environment));
  TMainForm& window = *madeWindow;
  QStringList errors, messages;
  Answers(window).errors = [&](const QString& text) { errors << text; };
  Answers(window).messages = [&](const QString& text) { messages << text; };
  test::SetUpInversionProject(window.project);
  test::InstallZeroModel(*window.TModelSection2d1);
  window.project.IterNumb = 1;
  window.project.InversionStyle = TInversionStyle::Objects;
  window.SetSectionMouseHandlers();
  for (tstation& station : window.project.MagData) station.Calculated = NoValue;
  const tdata records = window.project.MagData;
  window.project.ProjectReady = false;
  ASSERT_EQ(window.ObjectsSeries->ShapeCount(), 0);

  window.abcToolbarButton1->trigger();

  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The \"Objects\" style fits the bodies drawn on the section, "
                                                    "and none is drawn.")))
      << messages[0].toStdString();
  EXPECT_EQ(window.ForwardEngine.Iteration, 0);
  EXPECT_FALSE(window.project.ProjectReady);
  for (int j = 0; j < records.Length(); ++j) EXPECT_TRUE(IsNoValue(window.project.MagData[j].Calculated)) << j;

  window.ObjectsSeries->AddShape({{{300, 60}, {450, 60}, {450, 200}, {300, 200}}, clDefault, {}, 0.02});
  window.abcToolbarButton1->trigger();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(messages.size(), 1);
  EXPECT_EQ(window.ForwardEngine.Iteration, 1);
  EXPECT_TRUE(window.project.ProjectReady);
}

// Stations without one observed value (a saved synthetic survey) leave
// nothing to fit: the press says so in a message before any iteration,
// whatever the style, as it says the other reasons not to start.
TEST_F(InversionCommandTest, NoObservedValueIsRefusedInAMessageBeforeTheRun) {
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Objects}) {
    SCOPED_TRACE(static_cast<int>(style));
    messages_.clear();
    errors_.clear();
    project().InversionStyle = style;
    for (tstation& station : project().MagData) station.Observed = NoValue;
    TMapSeries& objects = *form_->ObjectsSeries;
    objects.ClearShapes();
    objects.AddShape({{{300, 60}, {450, 60}, {450, 200}, {300, 200}}, clDefault, {}, 0.02});
    Press();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("No station is left to fit: no station has an observed value, so the inversion does not start."));
    EXPECT_FALSE(Saw("Iteration"));
    EXPECT_EQ(bodiesShown_, 0);
    EXPECT_EQ(objects.Shape(0).Points[1], QPointF(450, 60));
    EXPECT_FALSE(command_->InversionRunning());
  }
}

TEST_F(InversionCommandTest, SecondPressStopsAnObjectsRun) {
  project().InversionStyle = TInversionStyle::Objects;
  project().IterNumb = 5;
  form_->ObjectsSeries->AddShape({{{300, 60}, {450, 60}, {450, 200}, {300, 200}}, clDefault, {}, 0.02});
  bool pressed = false;
  onPump_ = [&] {
    if (engine().Iteration != 2 || pressed) return;
    pressed = true;
    Press();
  };
  Press();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(command_->InversionRunning());
  EXPECT_EQ(engine().Iteration, 2);
  EXPECT_TRUE(Saw("Done... Iter 1 RMS "));
  EXPECT_FALSE(Saw("Done... Iter 2 RMS "));
  EXPECT_EQ(bodiesShown_, 1 + 1);
}

// The example project inverted from a uniform start model, drawn as the
// window shows it (set HALVEX_RENDER_DIR to keep the picture).
TEST_F(InversionCommandTest, ExampleProjectFitsAndTheWindowShowsTheResult) {
  form_->LoadProject(QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm"));
  ASSERT_TRUE(project().HasObserved);
  const MeshNodes mesh = BuildDefaultMesh(project().XPositions);
  view_->InitModel(mesh.XNodes, mesh.ZNodes, 0.01, project().ReliefPoints);
  view_->SetScale(1, -5.0, 25.0, 0.0);
  // The window's own settings: bounds wide enough for the example's
  // bodies, the misfit target on.
  const Project defaults;
  project().MinRes = defaults.MinRes;
  project().MaxRes = defaults.MaxRes;
  project().UseRMS = defaults.UseRMS;
  project().MinRMS = defaults.MinRMS;
  project().IterNumb = defaults.IterNumb;
  project().DampingFac = defaults.DampingFac;
  form_->resize(1300, 900);
  form_->show();

  Press();

  ASSERT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  const tdata& records = project().MagData;
  tdata uniform = records;
  arofdoubleM uniformField;
  {
    // The start model's curve, for comparison.
    Forward start;
    FillForwardInputs(project(), *view_, start);
    start.Model = ararofdoubleM(view_->FLayers[0].size(), arofdoubleM(view_->FLayers[0][0].size(), 0.01));
    start.CalcForward(true, uniformField);
  }
  for (int j = 0; j < uniform.Length(); ++j) uniform[j].Calculated = uniformField[j];
  EXPECT_LT(test::Misfit(records), 0.05 * test::Misfit(uniform));
  EXPECT_LT(engine().CurrentRMS, defaults.MinRMS);  // ended on the misfit target
  EXPECT_LT(engine().Iteration, defaults.IterNumb);
  EXPECT_TRUE(project().ProjectReady);

  const QImage picture = form_->grab().toImage();
  if (const char* dir = std::getenv("HALVEX_RENDER_DIR")) {
    picture.save(QString::fromLocal8Bit(dir) + QStringLiteral("/inversion_demo.png"));
  }
  EXPECT_FALSE(picture.isNull());
}

}  // namespace
}  // namespace halvex
