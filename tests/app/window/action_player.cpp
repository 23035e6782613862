/*
 * Plays a reproducible random sequence of user actions on the main window and checks, after each
 * step, that the window still keeps its rules. Play writes sample project and curve files, starts
 * a SequenceWindow on the first project, and builds one weighted list from Actions,
 * AddCommandActions and AddObjectsActions. Each step draws an applicable action with the seeded
 * generator, runs it, and checks it against the expectations held in expected_ and lastSaved_. Any
 * action that replaces the project goes through Replace and CheckReplacement, then ProjectOpened.
 * The result is compared with Reference, a fresh window that opens the same file with the same
 * settings and is cached under a key of those settings. The first broken rule ends the play and is
 * returned with the step and the notes on every action taken so far.
 */
#include "app/window/action_player.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QComboBox>
#include <QSpinBox>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "app/commands/carotage_command.h"
#include "app/dialogs/setup_form.h"
#include "app/files/inv_cfg_file.h"
#include "app/runs/inversion_command.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "app/window/sequence_window.h"
#include "app/window/project_text.h"
#include "app/small_window_projects.h"
#include "chart/series/map_series.h"
#include "chartext/chart_menus.h"
#include "engine/forward/inversion_style.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/mod_constr.h"
#include "views/dialogs/objects_editor.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex::test {
namespace {

// Both fields with their stations between the mesh's nodes and above the
// ground, so runs fit them, and a model of 2 x 2 cells with a limit.
constexpr char kUnfixedRunProject[] =
    "start_d_mag\n25 10 -2\n75 12 -2\n125 11 -2\n175 9 -2\nend_d_mag\n"
    "start_d_grav\n25 0.1 -0.5\n75 0.2 -0.5\n125 0.15 -0.5\n175 0.1 -0.5\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 -1 9\n0 0 0 0\n"
    "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
    "0 0\n0 0\n";

// Both fields over 0..400 m under a relief, without a model: the opening
// builds the default mesh.
constexpr char kReliefProject[] =
    "start_d_mag\n0 10 101\n100 12 161\n200 11 131\n300 9 121\n400 10 111\nend_d_mag\n"
    "start_d_grav\n0 0.1 101\n200 0.3 131\n400 0.2 111\nend_d_grav\n"
    "start_topo\n0 100\n100 160\n200 130\n300 120\n400 110\nend_topo\n"
    "start_config\n90 0 0 50000\nend_config\n";

// Gravity only, over 0..300 m, with a model of 2 x 2 cells, the top left
// one fixed within limits.
constexpr char kGravityProject[] =
    "start_d_grav\n0 0.1 -1\n150 0.2 -1\n300 0.3 -1\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 150 300\n0 40 80\n-1 1 0 1\n0.1 0.2\n0.2 0.1\n0 0.5 0 0\n0 0 0 0\n1 0\n0 0\n";

// The relief stretch a project file's scale lines carry drives nothing:
// an opened project is drawn and computed with the program set-up's topo
// coefficient, which outlasts a project as the toggles do. An opening is
// therefore not compared with the file's stretch.
constexpr bool kOpeningShowsTheFilesReliefStretch = false;


using Check = std::optional<Violation>;

// Wraps a rule's name and its detail into an engaged Check, so a check function can return it
// wherever std::optional<Violation> is expected.
Check Fail(const char* invariant, const QString& detail) { return Violation{QLatin1String(invariant), detail}; }

// Looks the action up by its object name. Every caller triggers the result at once, so the name
// must match one of the window's actions.
QAction* Item(TMainForm& form, const char* name) {
  return form.findChild<QAction*>(QString::fromLatin1(name));
}

// Sends only a key press, with no release, and sends it synchronously, so the form's key handling
// has finished when this returns.
void PressKey(TMainForm& form, int key) {
  // No text is given with the press; the form's handlers react to the key code alone.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&form, &press);
}

// A move with no button pressed or held, at a point in the chart's own coordinates. sendEvent
// delivers it at once, so the chart's hover state, such as its cursor cell or a status read-out,
// can be read right after.
void MovePointer(TChart& chart, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), chart.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&chart, &move);
}

// The general form of MovePointer: the caller gives the button that changed and the buttons held,
// which Qt reports separately for presses, moves and releases.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, modifiers);
  QApplication::sendEvent(&widget, &event);
}

// A press at From, four moves and a release at To, as a hand drags.
void Drag(QWidget& widget, QPoint from, QPoint to, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The first move, with no button held, puts the pointer at From before the press, so hover state
  // (the cell under the pointer) already matches the point being pressed.
  SendMouse(widget, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, modifiers);
  SendMouse(widget, QEvent::MouseButtonPress, from, button, button, modifiers);
  for (int i = 1; i <= 4; ++i) {
    // Quarter steps of the way. The fourth move lands exactly on To before the release, and every
    // move reports the button as held, which is how a drag differs from a plain hover.
    SendMouse(widget, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, button, modifiers);
  }
  // On release the changed button is reported, but no button is held any more.
  SendMouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

// Sets a checkable menu item to On through its own click.
void SetToggle(QAction* item, bool on) {
  // trigger() toggles a checkable action before its handlers run. Setting the opposite state first
  // therefore always ends at On, and the action's own handler runs even when it was already On.
  item->setChecked(!on);
  item->trigger();
}

// Closes the message boxes a dialog shows of itself while Act runs,
// noting their texts.
void ClosingMessageBoxes(QStringList& messages, const std::function<void()>& act) {
  // A zero-interval timer fires whenever any event loop runs, including the nested loop of a modal
  // message box that Act opens. Each box is closed with Ok as soon as it shows, and its text is
  // kept in Messages.
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&messages] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // Only visible boxes count. done() ends the box's own loop, so control returns into Act,
      // which then goes on.
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        messages << box->text();
        box->done(QMessageBox::Ok);
      }
    }
  });
  // The timer lives on this stack frame and is stopped once Act returns, so it never closes boxes
  // shown by later steps.
  closer.start();
  act();
  closer.stop();
}

// Compares button texts with their '&' mnemonic marks removed and without regard to case, so "&OK"
// matches "Ok". Returns the first button in child order that matches any of the texts, or nullptr
// when none does.
QPushButton* ButtonNamed(QDialog& dialog, std::initializer_list<const char*> texts) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    for (const char* text : texts) {
      if (button->text().remove(QLatin1Char('&')).compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return button;
    }
  }
  return nullptr;
}

// Actions that only look at the project: after them the project is as
// saved as before.
bool LooksOnly(const char* action) {
  // The names are compared with the action names Play draws. After any other action that neither
  // replaced nor saved the project, Play drops the expectation that the project is still as just
  // saved.
  static const char* const looking[] = {"Forward problem", "Mode switch", "View switch", "Zoom", "Undo zoom", "Pan",
                                        "Axis menu", "Borehole logs", "Real topo coordinates", "Resize",
                                        "Pointer over the data chart", "Pointer leaves the data chart",
                                        "Selection key", "Selection drag", "Drag on a chart", "Print preview",
                                        "Cutting angle", "Display both", "Save selection", "Extract 1d log",
                                        "Carotage data"};
  return std::any_of(std::begin(looking), std::end(looking),
                     [action](const char* name) { return std::string_view(name) == action; });
}

// Every curve with points on Chart has one value throughout.
bool FlatCurves(const TChart& chart) {
  // Inactive series and series without points are ignored. A chart with no series at all counts as
  // flat, because nothing breaks the rule.
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    const TChartSeries* series = chart.Series(i);
    if (series != nullptr && series->Active && series->Count() > 0 && series->MinYValue() != series->MaxYValue()) {
      return false;
    }
  }
  return true;
}

// The answers to the save question after which the old project must stay open: a cancel, and the
// two kinds of save that fail.
bool KeepsProject(SaveAnswer answer) {
  return answer == SaveAnswer::Cancel || answer == SaveAnswer::YesFailing || answer == SaveAnswer::YesNotProject;
}

}  // namespace

// The step is printed 1-based, and the replay line asks for exactly step + 1 steps, so a replay
// with the same seed stops on the failing action. Actions are listed from 0, which is the start-up
// line Play adds first.
QString PlayResult::Report(std::uint64_t seed) const {
  // The two-string arg fills %3 and %4 together, with the rule's name and its detail. Both are
  // empty when no violation is set.
  QString text = QStringLiteral("seed %1, step %2: %3: %4\nreplay: --seed %1 --steps %5%6\nactions (0 is the start):\n")
                     .arg(seed)
                     .arg(step + 1)
                     .arg(violation ? violation->invariant : QString(), violation ? violation->detail : QString())
                     .arg(step + 1)
                     .arg(withExample ? QStringLiteral(" --example") : QString());
  for (int i = 0; i < actions.size(); ++i) text += QStringLiteral("  %1. %2\n").arg(i).arg(actions[i]);
  return text;
}

// The generator is seeded from options_.seed after options_ has been moved in, so this relies on
// options_ being declared before random_ in the class.
ActionPlayer::ActionPlayer(PlayerOptions options) : options_(std::move(options)), random_(options_.seed) {}

ActionPlayer::~ActionPlayer() = default;

// Gives 0..count-1. For a count of 0 or 1 it returns 0 without drawing, so a one-element choice
// consumes no random number, and the same seed stays on the same path only while these counts stay
// the same.
int ActionPlayer::Pick(int count) { return count <= 1 ? 0 : static_cast<int>(random_() % static_cast<std::uint64_t>(count)); }

// One of 1000001 evenly spaced values from From to To, both ends included. For example,
// Uniform(0.5, 2.0) with a draw of 500000 gives 0.5 + 1.5 * 0.5 = 1.25.
double ActionPlayer::Uniform(double from, double to) {
  return from + (to - from) * static_cast<double>(random_() % 1000001) / 1e6;
}

// Builds the current step's line for the report, with parts joined by ", ". Play clears current_
// before each action and falls back to the action's name when nothing was noted.
void ActionPlayer::Note(const QString& text) { current_ += (current_.isEmpty() ? QString() : QStringLiteral(", ")) + text; }

// Writes the projects the actions open. Each name goes into files_ even if writing failed, and
// both.igm goes first, so Play starts on it with files_.front().
void ActionPlayer::WriteProjects() {
  const auto write = [this](const char* name, const QByteArray& text) {
    QFile file(QDir(options_.folder).filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    files_ << file.fileName();
  };
  write("both.igm", kUnfixedRunProject);
  // Stations on the mesh's corners: the runs say so and do not start.
  write("corners.igm", kBothFieldsProject);
  write("relief.igm", kReliefProject);
  write("gravity.igm", kGravityProject);
  // Curves to import (not projects to open): one of three points with a
  // word between them, and one with a single usable line, which changes
  // nothing.
  for (const auto& [name, text] : {std::pair{"curve.dat", "0 1\n150 2.5\nword\n300 1.5\n"},
                                   std::pair{"short.dat", "0 1\nword\n"}}) {
    // Curves go to curves_, not files_: PickFile never offers them as projects to open, and only
    // "Import model/data" uses them.
    QFile curve(QDir(options_.folder).filePath(QString::fromLatin1(name)));
    if (curve.open(QIODevice::WriteOnly)) curve.write(text);
    curves_ << curve.fileName();
  }
  // The example is copied with its configuration beside it, but only demo.igm is added to files_.
  // The .cfg file is found next to the project when it opens.
  if (options_.withExample) {
    for (const char* name : {"demo.igm", "demo.cfg"}) {
      QFile::copy(QStringLiteral(HALVEX_EXAMPLES_DIR "/") + QString::fromLatin1(name),
                  QDir(options_.folder).filePath(QString::fromLatin1(name)));
    }
    files_ << QDir(options_.folder).filePath(QStringLiteral("demo.igm"));
  }
}

// With otherThanOpen, the project now open is taken out of the choices, but only while another
// file is left. This always costs one draw, even when only one file is left.
QString ActionPlayer::PickFile(bool otherThanOpen) {
  QStringList choices = files_;
  if (otherThanOpen && choices.size() > 1) choices.removeAll(window_->form().project.CurrentFile);
  return choices.at(Pick(static_cast<int>(choices.size())));
}

// saves_ is the same counter AddCommandActions uses for its file names. Every file written into
// the folder therefore gets a number not used before: saved_1.igm, then selection_2.txt, and so
// on.
QString ActionPlayer::NewSaveName() {
  return QDir(options_.folder).filePath(QStringLiteral("saved_%1.igm").arg(++saves_));
}

// No and Yes each appear twice, so each is drawn 2 times in 7, and Cancel and the two failing
// saves 1 time in 7 each.
SaveAnswer ActionPlayer::PickAnswer() {
  static constexpr SaveAnswer answers[] = {SaveAnswer::No,         SaveAnswer::No,           SaveAnswer::Yes,
                                           SaveAnswer::Yes,        SaveAnswer::Cancel,       SaveAnswer::YesFailing,
                                           SaveAnswer::YesNotProject};
  return answers[Pick(static_cast<int>(std::size(answers)))];
}

// A project counts as open when the splitter holding the views is visible and the model has at
// least two x nodes, that is, at least one column.
bool ActionPlayer::ProjectOpen() const {
  const TMainForm& form = window_->form();
  return form.abcBiSplit1->isVisible() && form.TModelSection2d1->FXNodes.size() >= 2;
}

// lastSaved_ is the baseline UnsavedEdit compares with. A survey has no file behind it, so it
// counts as unsaved until it is saved, and a question asked at once after it is not needless.
void ActionPlayer::TakeAsSaved(bool survey) {
  lastSaved_ = SavedContentOf(window_->form());
  survey_ = survey;
  expected_.justSaved = !survey;
}

// Called after every replacement: it resets the expectations, takes the new content as saved, and
// sets replaced_ and newProfile_, so that Play checks the new profile is shown whole. The scales
// of the old project are dropped.
void ActionPlayer::ProjectOpened(bool survey) {
  expected_.ProjectReplaced();
  TakeAsSaved(survey);
  replaced_ = true;
  newProfile_ = true;
  shownScales_ = {};
  if (survey) return;
  // The file just opened, read by the test's own reader, is what the
  // window shows; what the file lacks (a model, the configuration) the
  // opening made, and is not compared.
  const QString file = window_->form().project.CurrentFile;
  const ProjectTextRead read = ReadProjectText(file);
  // For both modes, the first three scale numbers the file holds replace the recorded scale of
  // that mode. These are the same three values RecordShownScale keeps from the view.
  for (std::size_t m = 0; m < 2; ++m) {
    if (read.text.parts[m] && read.text.parts[m]->scale.size() >= 3) {
      shownScales_[m].assign(read.text.parts[m]->scale.begin(), read.text.parts[m]->scale.begin() + 3);
    }
  }
  // What a save would write now. The parts the file lacked, which the opening itself made, are
  // dropped, so only what the file carried is compared.
  ProjectText shown = WrittenBy(window_->form(), {});
  if (!read.text.hasModel) shown.hasModel = false;
  if (!read.text.config) shown.config.reset();
  QString difference =
      read.failure.isEmpty() ? TextDifference(shown, read.text, kOpeningShowsTheFilesReliefStretch) : read.failure;
  // Only the first opening fault of a step is kept. Play reports it after the action's own result,
  // then resets it.
  if (!difference.isEmpty() && !openedFault_) {
    openedFault_ = Violation{QStringLiteral("opened-as-file"), QStringLiteral("%1: %2").arg(file, difference)};
  }
}

// The whole profile: from the least to the greatest of the mesh's ends and
// every station of both modes.
Check ActionPlayer::CheckWholeProfile() {
  // With no project open there is no profile, and nothing to check.
  if (!ProjectOpen()) return std::nullopt;
  TMainForm& form = window_->form();
  const TTModelSection2d& view = *form.TModelSection2d1;
  // Both ends of the mesh are taken with min and max, so the check holds whichever way the nodes
  // run.
  double lo = std::min(view.FXNodes.front(), view.FXNodes.back());
  double hi = std::max(view.FXNodes.front(), view.FXNodes.back());
  for (const tdata* stations : {&form.project.MagData, &form.project.GravData}) {
    for (const tstation& s : *stations) {
      lo = std::min(lo, s.X);
      hi = std::max(hi, s.X);
    }
  }
  const TChartAxis& axis = form.Chart1->BottomAxis();
  // The tolerance grows with the profile, and is never less than 1e-9. For a profile of 0..2000 m
  // the axis ends may be off by at most 2e-6 m.
  const double tolerance = 1e-9 * std::max(1.0, hi - lo);
  if (std::abs(axis.Minimum - lo) <= tolerance && std::abs(axis.Maximum - hi) <= tolerance) return std::nullopt;
  return Fail("new-profile-whole", QStringLiteral("the data chart shows %1..%2 after a new mesh or project, the whole profile is %3..%4")
                                       .arg(axis.Minimum).arg(axis.Maximum).arg(lo).arg(hi));
}

// Play calls this after every step, so shownScales_ holds the scale the view last showed for each
// mode, indexed by FieldMode. WrittenBy uses these when the text a save would write is built.
void ActionPlayer::RecordShownScale() {
  if (!ProjectOpen()) return;
  const TTModelSection2d& view = *window_->form().TModelSection2d1;
  shownScales_[static_cast<std::size_t>(window_->form().project.FieldMode)] = {view.FScaleMin, view.FScaleMax,
                                                                                view.FHalfSpaceValue};
}

// A survey is always unsaved work. Otherwise, any difference from the content taken at the last
// save or opening is.
bool ActionPlayer::UnsavedEdit() const { return ProjectOpen() && (survey_ || DiffersFromSaved(SavedContentOf(window_->form()))); }

// Compared as a save writes them: a mesh built again to the same nodes
// differs from the file's short numbers only below what the file keeps.
bool ActionPlayer::DiffersFromSaved(const SavedContent& content) const {
  // Both sides are reduced to what a save writes, so differences finer than the file's numbers
  // keep are not counted as edits.
  return !(AsWritten(content) == AsWritten(lastSaved_));
}

// Computed needs the project to be ready for runs as well as open. It guards the actions that need
// calculated fields.
bool ActionPlayer::Computed() const { return ProjectOpen() && window_->form().project.ProjectReady; }

bool ActionPlayer::BothModes() const {
  const TMainForm& form = window_->form();
  return Computed() && form.project.HasMag && form.project.HasGrav;
}

// True only while an inversion object exists and reports itself running. The pump in Run polls
// this to know when the run has started and ended.
bool ActionPlayer::Running() const {
  const TMainForm& form = window_->form();
  return form.Inversion && form.Inversion->InversionRunning();
}

// ---- Replacing the project

const ShownProject& ActionPlayer::Reference(const std::optional<QString>& file, std::optional<int> modeButton) {
  // Every setting that outlasts a project is read from the current window, so the fresh window can
  // be given the same ones.
  const bool realTopo = window_->form().Realtopocoordinates1->isChecked();
  // The window's toggles outlive a project: the fresh window has the same.
  const bool extendBottom = window_->form().Extendbottom1->isChecked();
  const bool displayBoth = window_->form().Displayboth1->isChecked();
  const double reliefStretch = window_->form().project.ReliefStretch;
  // The cache key joins the file, the toggles, the stretch written with 17 digits, and the mode.
  // With extend bottom on and the other toggles off it reads like "…/both.igm|stretch 1", and the
  // configuration text is appended below.
  const QString key = file.value_or(QStringLiteral("<survey>")) + (realTopo ? QStringLiteral("|real") : QString()) +
                      (extendBottom ? QString() : QStringLiteral("|open bottom")) +
                      (displayBoth ? QStringLiteral("|both") : QString()) +
                      QStringLiteral("|stretch %1").arg(reliefStretch, 0, 'g', 17) +
                      (modeButton ? QStringLiteral("|mode %1").arg(*modeButton) : QString());
  // So is the program set-up (the inversion configuration): a project
  // opens with the settings the window holds unless a file beside it
  // brings others.
  const TMainForm& form = window_->form();
  const QString configuration = QString::fromStdString(InvCfgText(form.project, form.EngineConfig));
  const QString keyed = key + QLatin1Char('|') + configuration;
  // One fresh window is built for each different key during a play. Later replacements with the
  // same file and settings reuse its snapshot.
  if (auto found = references_.find(keyed); found != references_.end()) return found->second;
  // A fresh window with settings of its own opens the same file from the
  // command line, or makes the same survey.
  SequenceWindow fresh(QDir(options_.folder).filePath(QStringLiteral("reference settings")),
                       file ? QStringList{*file} : QStringList{});
  fresh.form().Realtopocoordinates1->setChecked(realTopo);
  // trigger() toggles these checkable items, so they are triggered only when the fresh state
  // differs. Triggering in every case would turn a matching state the wrong way.
  if (fresh.form().Extendbottom1->isChecked() != extendBottom) fresh.form().Extendbottom1->trigger();
  if (fresh.form().Displayboth1->isChecked() != displayBoth) fresh.form().Displayboth1->trigger();
  fresh.form().project.ReliefStretch = reliefStretch;
  {
    // The configuration is carried over as a save into a file and a load from it. The engine's
    // reference flag is then copied, and the section's mouse routing is set up again for the
    // loaded style.
    const QString carried = QDir(options_.folder).filePath(QStringLiteral("reference settings/carried.cfg"));
    QDir().mkpath(QFileInfo(carried).path());
    SaveInvCfgfile(form.project, carried, form.EngineConfig);
    TMainForm& into = fresh.form();
    LoadInvCfgfile(into.project, carried, into.EngineConfig);
    into.ForwardEngine.UseReference = into.EngineConfig.UseReference;
    into.RouteSectionMouse();
  }
  // A file is opened as from the command line. A survey is made with the toolbar button, with the
  // mesh constructor's answer queued first, which clicks the same button CreateSurvey uses.
  if (file) {
    fresh.StartUp();
  } else {
    fresh.meshConstructorAnswers.push_back([](QDialog& dialog) { static_cast<TModConstr&>(dialog).abcPicBtn3->click(); });
    fresh.form().SpeedButton1->trigger();
  }
  fresh.Settle();
  // A mode pressed during a run after the replacing command is pressed here too. kGravityMode
  // takes SpeedButton7; any other value takes SpeedButton5.
  if (modeButton) {
    TMainForm& form = fresh.form();
    (*modeButton == kGravityMode ? form.SpeedButton7 : form.SpeedButton5)->trigger();
    fresh.Settle();
  }
  // The snapshot is stored and a reference to the stored element is returned. Callers copy it
  // before changing any field.
  return references_.emplace(keyed, ShownBy(fresh.form())).first->second;
}

// Returns the press rather than making it, so that Replace can take its snapshots before the
// window reacts. The file is set as the open dialog's answer just before the toolbar button is
// triggered.
std::function<void()> ActionPlayer::OpenData(const QString& file) {
  return [this, file] {
    window_->openName = file;
    window_->form().SpeedButton2->trigger();
  };
}

// Triggers the recent-files entry whose text is exactly File. If no entry matches, nothing is
// pressed and the step changes nothing.
std::function<void()> ActionPlayer::OpenRecent(const QString& file) {
  return [this, file] {
    for (QAction* entry : window_->form().Recent1->actions()) {
      if (entry->text() == file) {
        entry->trigger();
        return;
      }
    }
  };
}

// The choice between toolbar button and menu item is drawn only when the returned press runs,
// after Replace has taken its snapshots.
std::function<void()> ActionPlayer::CreateSurvey() {
  return [this] {
    // The queued answer accepts the mesh constructor, so a survey always gets a mesh.
    window_->meshConstructorAnswers.push_back([](QDialog& dialog) { static_cast<TModConstr&>(dialog).abcPicBtn3->click(); });
    (Pick(2) == 0 ? window_->form().SpeedButton1 : Item(window_->form(), "Userdata1"))->trigger();
  };
}

Check ActionPlayer::Replace(const QString& road, const std::function<void()>& press, const std::optional<QString>& file,
                            SaveAnswer answer) {
  // The road, the file or "survey", and the answer go into the report line before anything is
  // pressed.
  Note(QStringLiteral("%1 %2, answer %3").arg(road, file.value_or(QStringLiteral("survey")), QLatin1String(SaveAnswerName(answer))));
  // Taken before the press: the shown state, the text a save would write, whether there was
  // unsaved work, and whether the project was just saved. CheckReplacement needs all of these from
  // before the question.
  const ShownProject before = ShownBy(window_->form());
  shownText_ = WrittenBy(window_->form(), shownScales_);
  const bool unsaved = UnsavedEdit();
  const bool justSaved = expected_.justSaved;
  // The window is set up with the answer to the save question and a new name for the save dialog,
  // should a Yes lead to one.
  window_->answer = answer;
  window_->projectSaveName = NewSaveName();
  press();
  window_->Settle();
  return CheckReplacement(before, unsaved, justSaved, answer, file, window_->projectSaveName);
}

// Every rule is checked, and only the first broken one that is not skipped is kept. ProjectOpened
// still runs for any replacement, so the expectations follow what the window did even after a
// failure.
Check ActionPlayer::CheckReplacement(const ShownProject& before, bool unsavedBefore, bool justSavedBefore,
                                     SaveAnswer answer, const std::optional<QString>& file,
                                     const QString& projectSaveName) {
  TMainForm& form = window_->form();
  const ShownProject after = ShownBy(form);
  // asked is true when the window raised the save question during this press, as the window
  // records it in questions.
  const bool asked = !window_->questions.isEmpty();
  const QString change = FirstDifference(before, after);
  // Every rule is checked, the first broken one not passed over is told,
  // and what is expected follows what the window did in any case.
  Check first;
  const auto note = [&first, this](Check broken) {
    if (broken && !first && !IsSkipped(broken->invariant, options_.skipped)) first = broken;
  };
  // A question right after a save is needless, because nothing can be lost.
  if (asked && justSavedBefore) note(Fail("needless-question", QStringLiteral("asked right after a project save")));
  // Unsaved work lost without a question is reported only when the shown state really changed.
  if (unsavedBefore && !asked && !change.isEmpty()) {
    note(Fail("unsaved-edit-dropped", QStringLiteral("replaced without the question (%1)").arg(change)));
  }
  // After Cancel or a failed save the old project must stay. If nothing changed, there is no new
  // project and no reference to compare, so the method returns early without calling
  // ProjectOpened.
  if (asked && KeepsProject(answer)) {
    if (change.isEmpty()) return first;
    note(Fail("kept-after-answer", QStringLiteral("answered %1, but %2").arg(QLatin1String(SaveAnswerName(answer)), change)));
  }
  // After Yes, the file written must hold what was shown, and it joins the files later steps may
  // open.
  if (asked && answer == SaveAnswer::Yes) {
    note(CheckSaved(projectSaveName, before.content, shownText_));
    if (QFile::exists(projectSaveName)) files_ << projectSaveName;
  }
  // An empty file means a survey was made.
  ProjectOpened(!file);
  ShownProject reference = Reference(file);
  // A survey takes the field geometry the user last set: its curve is the
  // window's own.
  if (!file) reference.calculated = after.calculated;
  const QString difference = FirstDifference(reference, after);
  if (!difference.isEmpty()) {
    // The rule is named after the text before the first colon of the difference, so each kind of
    // mismatch can be skipped on its own.
    note(Violation{QStringLiteral("fresh-project/") + difference.section(QLatin1Char(':'), 0, 0), difference});
  }
  return first;
}

Check ActionPlayer::Restart(SaveAnswer answer) {
  // The file drawn here is opened by the new window even if the save question keeps the old one
  // open.
  const QString file = PickFile(false);
  Note(QStringLiteral("Exit, answer %1, start again with %2").arg(QLatin1String(SaveAnswerName(answer)), file));
  const ShownProject before = ShownBy(window_->form());
  shownText_ = WrittenBy(window_->form(), shownScales_);
  const bool unsaved = UnsavedEdit();
  window_->answer = answer;
  window_->projectSaveName = NewSaveName();
  window_->form().close();
  window_->Settle();
  const bool asked = !window_->questions.isEmpty();
  // A window still visible means the answer kept it open (a cancel or a failed save). Then there
  // is no restart and nothing to check.
  if (window_->form().isVisible()) return std::nullopt;
  Check first;
  const auto note = [&first, this](Check broken) {
    if (broken && !first && !IsSkipped(broken->invariant, options_.skipped)) first = broken;
  };
  // The same rules as CheckReplacement, applied to closing the window.
  if (asked && expected_.justSaved) note(Fail("needless-question", QStringLiteral("asked at Exit right after a project save")));
  if (unsaved && !asked) note(Fail("unsaved-edit-dropped", QStringLiteral("the window closed without the question")));
  if (asked && KeepsProject(answer)) {
    note(Fail("kept-after-answer",
              QStringLiteral("the window closed although the answer was %1").arg(QLatin1String(SaveAnswerName(answer)))));
  }
  if (asked && answer == SaveAnswer::Yes) {
    note(CheckSaved(window_->projectSaveName, before.content, shownText_));
    if (QFile::exists(window_->projectSaveName)) files_ << window_->projectSaveName;
  }
  // The old window is destroyed before the new one is made on the same settings folder, so
  // whatever it stores on closing is there for the new one to read.
  window_.reset();
  window_ = std::make_unique<SequenceWindow>(QDir(options_.folder).filePath(QStringLiteral("settings")), QStringList{file});
  window_->StartUp();
  // A new window starts with fresh expectations, and its opening is then checked like any other.
  expected_ = ExpectedWindow{};
  ProjectOpened(false);
  return first;
}

// Checks a save in four stages, stopping at the first failure: the file exists, the test's reader
// can parse it, it holds the shown text, and the project reader reopens it to the same content.
Check ActionPlayer::CheckSaved(const QString& fileName, const SavedContent& content, const ProjectText& shown) {
  if (!QFile::exists(fileName)) return Fail("save-writes", QStringLiteral("%1 was not written").arg(fileName));
  // Read by the test's own reader: the file holds what the window showed.
  const ProjectTextRead text = ReadProjectText(fileName);
  // A file the test's reader cannot parse fails here, before any comparison.
  if (!text.failure.isEmpty()) return Fail("saved-file", QStringLiteral("%1: %2").arg(fileName, text.failure));
  // The relief stretch a save writes is the one a mode switch recorded:
  // it shows nowhere, so it is compared only at an opening.
  if (const QString difference = TextDifference(shown, text.text, false); !difference.isEmpty()) {
    return Fail("saved-file", QStringLiteral("%1: %2").arg(fileName, difference));
  }
  const ReadBack back = ReadProjectFile(fileName);
  if (!back.failure.isEmpty()) return Fail("saved-reopens", QStringLiteral("%1: %2").arg(fileName, back.failure));
  // The content taken before the save is reduced to what a save writes, so it can be compared with
  // what the project reader got back.
  const QString difference = ContentDifference(AsWritten(content), back.content);
  if (!difference.isEmpty()) return Fail("saved-reopens", QStringLiteral("%1: %2").arg(fileName, difference));
  return std::nullopt;
}

// ---- Edits

QPoint ActionPlayer::CellCentre(int ix, int iz) {
  // grab() draws the view, so its axes hold the current ranges before any value is turned into a
  // pixel.
  TTModelSection2d& model = *window_->form().TModelSection2d1;
  model.grab();
  // The indices are clamped to real cells, and to 0 when the mesh has one node or fewer in a
  // direction, so a stale index still gives a point on the picture.
  ix = std::clamp(ix, 0, std::max(0, model.FXNodes.Length() - 2));
  iz = std::clamp(iz, 0, std::max(0, model.FZNodes.Length() - 2));
  // The x centre lies between the two column nodes, for example 50 for nodes 0 and 100.
  const double x = (model.FXNodes[ix] + model.FXNodes[ix + 1]) / 2;
  // The z centre averages the four corner depths. Under relief NodeDepth differs from column to
  // column, so a cell may be skewed.
  const double z = (model.NodeDepth(ix, iz) + model.NodeDepth(ix + 1, iz) + model.NodeDepth(ix, iz + 1) +
                    model.NodeDepth(ix + 1, iz + 1)) /
                   4;
  // Values are turned into pixels through the model image series, whose axes are the ones the
  // section is drawn on.
  return {model.FModelImageSeries->CalcXPos(x), model.FModelImageSeries->CalcYPos(z)};
}

std::pair<int, int> ActionPlayer::PickCell() {
  const TTModelSection2d& model = *window_->form().TModelSection2d1;
  // A mesh with fewer than two nodes in a direction still gives index 0. Two draws are made in
  // every case, x first.
  return {Pick(std::max(1, static_cast<int>(model.FXNodes.size()) - 1)),
          Pick(std::max(1, static_cast<int>(model.FZNodes.size()) - 1))};
}

bool ActionPlayer::HoverCell(int ix, int iz) {
  TTModelSection2d& model = *window_->form().TModelSection2d1;
  // Indices beyond the mesh are refused without moving the pointer.
  if (ix + 1 >= model.FXNodes.Length() || iz + 1 >= model.FZNodes.Length()) return false;
  MovePointer(model, CellCentre(ix, iz));
  // Success means the view itself took this cell as the one under the pointer, so a key press that
  // follows acts on it.
  return model.FCursorIX == ix && model.FCursorIZ == iz;
}

// Returns an answer for the next dialog that changes one control and then applies or cancels.
std::function<void(QDialog&)> ActionPlayer::ChangeSomething() {
  // Drawn now, so the same seed changes the same control.
  const int control = Pick(1000);
  const bool apply = Pick(4) != 0;
  const double factor = Uniform(0.5, 2.0);
  return [this, control, apply, factor](QDialog& dialog) {
    QList<QWidget*> controls;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
      if (!widget->isEnabled()) continue;
      // A line edit counts as a number only when it can be edited and holds text, and when it is
      // not the inner editor of a spin box, which the spin box itself stands for.
      const bool number = qobject_cast<QLineEdit*>(widget) && !qobject_cast<QLineEdit*>(widget)->isReadOnly() &&
                          !qobject_cast<QLineEdit*>(widget)->text().isEmpty() &&
                          qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) == nullptr;
      if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
          qobject_cast<QSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) || number) {
        controls << widget;
      }
    }
    QString changed = QStringLiteral("nothing to change");
    if (!controls.isEmpty()) {
      // The drawn number picks the control modulo how many there are, for example 737 % 12 = 5,
      // the sixth control.
      QWidget* widget = controls.at(control % controls.size());
      changed = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
      if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->click();
        changed += QStringLiteral(" '%1' %2").arg(box->text(), box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("cleared"));
      } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->click();
        changed += QStringLiteral(" '%1' chosen").arg(radio->text());
      } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // A spin box is scaled by the factor and kept within its own range. For example, 10 * 1.37
        // rounds to 14.
        spin->setValue(std::clamp(static_cast<int>(std::lround(spin->value() * factor)), spin->minimum(), spin->maximum()));
        changed += QStringLiteral(" := %1").arg(spin->value());
      } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A combo box takes the index Control modulo its item count.
        if (combo->count() > 0) combo->setCurrentIndex(control % combo->count());
        changed += QStringLiteral(" := %1").arg(combo->currentText());
      } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        bool ok = false;
        const double value = edit->text().toDouble(&ok);
        if (ok) {
          // A text without '.' or 'e' is treated as a whole number and stays whole. For example,
          // "40" with factor 1.5 becomes "60", and "0.25" becomes "0.375".
          const bool whole = !edit->text().contains(QLatin1Char('.')) && !edit->text().contains(QLatin1Char('e'), Qt::CaseInsensitive);
          edit->setText(whole ? QString::number(std::lround(value * factor)) : QString::number(value * factor, 'g', 6));
          changed += QStringLiteral(" := %1").arg(edit->text());
        }
      }
    }
    Note(QStringLiteral("%1, %2").arg(changed, apply ? QStringLiteral("applied") : QStringLiteral("cancelled")));
    // The result is set to Rejected before the click, so a result of Accepted afterwards can only
    // come from the dialog accepting what was typed.
    dialog.setResult(QDialog::Rejected);
    QPushButton* button = apply ? ButtonNamed(dialog, {"Apply", "OK", "Ok"}) : ButtonNamed(dialog, {"Cancel"});
    // Message boxes the dialog raises during the click, such as a refusal of the value, are
    // closed, and their texts go into the window's messages.
    if (button != nullptr) ClosingMessageBoxes(window_->messages, [button] { button->click(); });
    // A dialog that refused what was typed stays open: the user cancels it.
    if (!apply || button == nullptr || dialog.result() != QDialog::Accepted) dialog.done(QDialog::Rejected);
  };
}

// The mesh constructor's answer is queued first and the menu item triggered after, so the dialog
// finds it when it opens.
void ActionPlayer::ApplyMeshConstructor(double from, double to, bool uniform) {
  window_->meshConstructorAnswers.push_back([from, to, uniform](QDialog& dialog) {
    auto& mesh = static_cast<TModConstr&>(dialog);
    // CheckBox1 chooses the uniform mesh. Only then are Edit6 and Edit9 filled with the range; in
    // station mode the dialog keeps its own fields. The answer ends with abcPicBtn3, the button
    // every answer here uses to apply the constructor.
    mesh.CheckBox1->setChecked(uniform);
    if (uniform) {
      mesh.Edit6->setText(QString::number(from));
      mesh.Edit9->setText(QString::number(to));
    }
    mesh.abcPicBtn3->click();
  });
  Item(window_->form(), "Newmodel2")->trigger();
}

Check ActionPlayer::EditCell(bool duringRun) {
  TMainForm& form = window_->form();
  TTModelSection2d& model = *form.TModelSection2d1;
  // The cell is drawn with a guard of at least one, as in PickCell.
  const int ix = Pick(std::max(1, static_cast<int>(model.FXNodes.size()) - 1));
  const int iz = Pick(std::max(1, static_cast<int>(model.FZNodes.size()) - 1));
  // A cell the pointer cannot reach leaves the step as a noted no-op rather than a failure.
  if (!HoverCell(ix, iz)) {
    Note(QStringLiteral("cell (%1, %2) not under the pointer").arg(ix).arg(iz));
    return std::nullopt;
  }
  // A value within the colour scale, rounded to three decimals so the report shows it exactly. For
  // a scale of 0..0.5, a draw of 0.1234 gives 0.123.
  const double value = std::round(Uniform(model.FScaleMin, model.FScaleMax) * 1000) / 1000;
  // The cursor value is what Insert writes, so it is set before the key.
  model.FCursorValue = value;
  // On a selected cell Insert gives the selection the value, except its
  // cells that hold the half-space value, which the run may change.
  const bool selected = model.FSelected[ix][iz] != 0;
  Note(QStringLiteral("cell (%1, %2)%3 := %4").arg(ix).arg(iz).arg(selected ? QStringLiteral(", selected,") : QString()).arg(value));
  PressKey(form, Qt::Key_Insert);
  // With a selection the key writes many cells and may leave some alone, so no single-cell check
  // is kept.
  if (duringRun && selected) afterRun_ = nullptr;
  if (duringRun && !selected) {
    // A mesh edit held before it moves the place the key aimed at onto
    // another cell index: the check needs the mesh it was aimed in.
    const auto columns = model.FXNodes.size();
    const auto rows = model.FZNodes.size();
    const int mode = form.project.FieldMode;
    afterRun_ = [this, ix, iz, value, columns, rows, mode]() -> Check {
      // A mode button pressed during the run too has switched after the
      // edit was made: the edited cells are then the other mode's.
      const TTModelSection2d& view = *window_->form().TModelSection2d1;
      // If the shown mode changed since the edit, the edited cells now sit among the other mode's
      // values.
      const ararofdoubleM& cells = window_->form().project.FieldMode == mode ? view.FLayers[0] : view.FOtherValues;
      if (view.FXNodes.size() != columns || view.FZNodes.size() != rows || cells[ix][iz] == value) return std::nullopt;
      return Fail("edit-during-run-lost", QStringLiteral("cell (%1, %2) set to %3 during the run holds %4")
                                              .arg(ix)
                                              .arg(iz)
                                              .arg(value)
                                              .arg(cells[ix][iz]));
    };
  }
  return std::nullopt;
}

// Makes one press that Run queued, while the inversion is between iterations. Commands that can
// replace the project set runTarget_, which Run uses to build its reference; commands that make
// the pending cell check meaningless clear afterRun_.
void ActionPlayer::PressDuringRun(const QString& what, bool afterReplacing) {
  TMainForm& form = window_->form();
  TTModelSection2d& model = *form.TModelSection2d1;
  Note(QStringLiteral("during the run: ") + what);
  if (what == QLatin1String("Open data")) {
    // Opening during a run always picks a file other than the open one (when there is one), so a
    // replacement can be told from the open project.
    const QString file = PickFile(true);
    window_->answer = PickAnswer();
    Note(QStringLiteral("%1, answer %2").arg(file, QLatin1String(SaveAnswerName(window_->answer))));
    runTarget_ = file;
    OpenData(file)();
  } else if (what == QLatin1String("Create survey")) {
    window_->answer = PickAnswer();
    Note(QStringLiteral("answer %1").arg(QLatin1String(SaveAnswerName(window_->answer))));
    runTarget_ = std::nullopt;
    CreateSurvey()();
  } else if (what == QLatin1String("Mesh constructor")) {
    afterRun_ = nullptr;
    // After a replacing command, the constructor would open on a mesh the user has not seen, so it
    // is closed without applying. Run counts no new mesh for it.
    if (afterReplacing) {
      // It opens on the project opened after the run, whose mesh the user
      // has not seen yet: they close it.
      Note(QStringLiteral("closed unapplied"));
      window_->meshConstructorAnswers.push_back([](QDialog& dialog) { dialog.done(QDialog::Rejected); });
      Item(form, "Newmodel2")->trigger();
      return;
    }
    // A uniform mesh over the first half of the current nodes. For nodes from 0 to 200, the new
    // mesh runs over 0..100.
    const double from = model.FXNodes.front(), to = model.FXNodes.back();
    ApplyMeshConstructor(from, from + (to - from) / 2, true);
  } else if (what == QLatin1String("Mode switch")) {
    afterRun_ = nullptr;
    (form.project.FieldMode == kMagneticMode ? form.SpeedButton7 : form.SpeedButton5)->trigger();
  } else if (what == QLatin1String("Clear model")) {
    // The same model menu entry the "Clear model" action triggers. The check kept for after the
    // run expects every cell of the mode it cleared to hold that mode's half-space value at the
    // time of the clear.
    model.FModelMenu->actions().at(7)->trigger();
    const int mode = form.project.FieldMode;
    const double halfSpace = model.FHalfSpaceValue;
    afterRun_ = [this, mode, halfSpace]() -> Check {
      const TTModelSection2d& view = *window_->form().TModelSection2d1;
      const ararofdoubleM& cells = window_->form().project.FieldMode == mode ? view.FLayers[0] : view.FOtherValues;
      for (int c = 0; c < cells.Length(); ++c) {
        for (int r = 0; r < cells[c].Length(); ++r) {
          if (cells[c][r] != halfSpace) {
            return Fail("edit-during-run-lost", QStringLiteral("the model cleared during the run holds %1 at (%2, %3)")
                                                    .arg(cells[c][r])
                                                    .arg(c)
                                                    .arg(r));
          }
        }
      }
      return std::nullopt;
    };
  } else if (what == QLatin1String("Edit cell")) {
    EditCell(true);
  } else if (what == QLatin1String("Thin mesh")) {
    afterRun_ = nullptr;
    model.FDepthMenu->actions().at(5)->trigger();
  } else if (what == QLatin1String("UnDo")) {
    afterRun_ = nullptr;
    form.SpeedButton8->trigger();
  } else if (what == QLatin1String("Cursor value")) {
    const double value = std::round(Uniform(model.FScaleMin, model.FScaleMax) * 1000) / 1000;
    Note(QStringLiteral("%1").arg(value));
    // The number is queued as the answer to the input box the colour-bar entry opens.
    window_->inputAnswers.push_back(QString::number(value));
    model.FColorBarMenu->actions().at(8)->trigger();
  } else if (what == QLatin1String("Select cell")) {
    const auto [ix, iz] = PickCell();
    // The S key goes to the form even when the pointer missed the cell, and the note says so.
    Note(QStringLiteral("S on cell (%1, %2)%3").arg(ix).arg(iz).arg(HoverCell(ix, iz) ? QString() : QStringLiteral(" (missed)")));
    PressKey(form, Qt::Key_S);
  } else if (what == QLatin1String("Zoom")) {
    TChart& chart = *form.Chart1;
    const QRect plot = chart.ChartRect();
    // The zoom box is a third of the plot's width from its first quarter, and covers the top half
    // of its height.
    chart.ZoomRect(QRect(plot.left() + plot.width() / 4, plot.top(), plot.width() / 3, plot.height() / 2));
  } else if (what == QLatin1String("Resize")) {
    // Toggles between two sizes, so two resizes in a row always change the size.
    form.resize(form.width() == 1000 ? QSize(1180, 820) : QSize(1000, 760));
  } else if (what == QLatin1String("Body drag")) {
    // A body drag made during a run is not checked, because the run may still change the bodies.
    ObjectsDrag(true);
  } else if (what == QLatin1String("Exit")) {
    window_->answer = PickAnswer();
    Note(QStringLiteral("answer %1").arg(QLatin1String(SaveAnswerName(window_->answer))));
    form.close();
  }
}

Check ActionPlayer::Run(bool inversion) {
  TMainForm& form = window_->form();
  // A forward run is pressed and left; its effects are checked by the window check in Play.
  if (!inversion) {
    Note(QStringLiteral("Forward problem"));
    form.SpeedButton6->trigger();
    return std::nullopt;
  }
  static const char* const during[] = {"Open data",   "Create survey", "Mesh constructor", "Mode switch",
                                       "Clear model", "Edit cell",     "Thin mesh",        "UnDo",
                                       "Exit",        "Cursor value",  "Select cell",      "Zoom",
                                       "Resize",      "Body drag"};
  // Two or three iterations, counted by number and not by RMS, so every run stops after a known
  // number of steps.
  form.project.IterNumb = 2 + Pick(2);
  form.project.UseIterNumb = true;
  form.project.UseRMS = false;
  // Up to two presses are drawn before the run starts, so the draws do not depend on the run's
  // timing.
  const int presses = Pick(3);
  QStringList pressing;
  for (int i = 0; i < presses; ++i) {
    QString what = QLatin1String(during[Pick(static_cast<int>(std::size(during)))]);
    // A mode button waits for both modes; an edit of cells for the view that edits.
    if (what == QLatin1String("Mode switch") && !BothModes()) what = QStringLiteral("UnDo");
    if (what == QLatin1String("Edit cell") && form.project.SectionView != 0) what = QStringLiteral("Clear model");
    // In the "Objects" style the section's mouse draws bodies; else a body
    // drag is the edit of a cell.
    if (what == QLatin1String("Body drag") && !(ObjectsStyle() && form.project.SectionView == 0)) {
      what = QStringLiteral("Edit cell");
      if (form.project.SectionView != 0) what = QStringLiteral("Clear model");
    }
    if ((what == QLatin1String("Cursor value") || what == QLatin1String("Select cell")) && form.project.SectionView != 0) {
      what = QStringLiteral("Zoom");
    }
    pressing << what;
  }
  Note(QStringLiteral("Inversion, %1 iterations").arg(form.project.IterNumb));
  const QString fileBefore = form.project.CurrentFile;
  const bool unsaved = UnsavedEdit();
  // No check or target left from an earlier run may leak into this one.
  afterRun_ = nullptr;
  runTarget_.reset();
  bool replacing = false;
  // Stays empty unless a mode switch is pressed after a replacing command. Then it holds the mode
  // whose button was pressed, so the reference window presses the same button.
  std::optional<int> modeAfterReplacing;  // the mode whose button was pressed
  bool newMesh = false;
  int pressed = 0;
  bool started = false;
  // The model once the run and the edits that waited for it are done, as
  // the last look before the project was replaced found it: the dialogs of
  // a command that waited let the looks in.
  std::optional<SavedContent> afterRun;
  QTimer pump;
  pump.setInterval(0);
  // The pump is a zero-interval timer, so it fires each time the run gives the event loop a turn
  // while trigger() is still inside the run.
  QObject::connect(&pump, &QTimer::timeout, [&] {
    if (!Running()) {
      // Taken on every look after the run ended, while the old project is still open. The last
      // such look, made before a waiting command replaced the project, is the work that was at
      // risk.
      if (started && form.project.CurrentFile == fileBefore) afterRun = SavedContentOf(form);
      return;
    }
    started = true;
    // The user presses while the run is in its first iteration, one command
    // after the other, before the run's next look at its queue (the first
    // press may stop it); never while a dialog holds the window's input.
    if (form.ForwardEngine.Iteration < 1) return;
    // While a dialog is open, the presses wait for a later look. Presses that do get in are made
    // one after the other.
    while (pressed < pressing.size() && !window_->InDialog()) {
      const QString what = pressing.at(pressed++);
      // The button is the one for the mode not shown at the press.
      if (replacing && what == QLatin1String("Mode switch")) modeAfterReplacing = 1 - form.project.FieldMode;
      // Edits are made before the commands that waited: a new mesh comes
      // after any edit of the run, whenever it was pressed. After a press
      // that replaces the project the constructor is closed unapplied: no
      // new mesh (and no new project either when that replacement's save
      // failed).
      newMesh = newMesh || (what == QLatin1String("Mesh constructor") && !replacing);
      const bool afterReplacing = replacing;
      // Once one replacing press is made, later presses are treated as coming after the
      // replacement.
      replacing = replacing || what == QLatin1String("Open data") || what == QLatin1String("Create survey");
      PressDuringRun(what, afterReplacing);
    }
  });
  pump.start();
  // The inversion runs inside this trigger. The pump is stopped as soon as it returns.
  form.abcToolbarButton1->trigger();
  pump.stop();
  window_->Settle();
  const bool asked = !window_->questions.isEmpty();
  Check first;
  const auto note = [&first, this](Check broken) {
    if (broken && !first && !IsSkipped(broken->invariant, options_.skipped)) first = broken;
  };
  // Closed during or after the run: the only rule left is the question, if the run or the presses
  // left unsaved work.
  if (!window_->form().isVisible()) {
    // The run's result is an edit too; a run stopped before it changed
    // the model left nothing to ask about.
    const bool unsavedAtClose = survey_ || DiffersFromSaved(SavedContentOf(form));
    if (!asked && unsavedAtClose) {
      note(Fail("unsaved-edit-dropped", QStringLiteral("the window closed after the run without the question")));
    }
    return first;
  }
  // A new mesh from a press means the next whole-profile check applies, as for any other new mesh.
  newProfile_ = newProfile_ || newMesh;
  // The single-cell or cleared-model check runs only when the model it aimed at survived: no
  // replacement and no new mesh.
  if (afterRun_ && !replacing && !newMesh) note(afterRun_());
  afterRun_ = nullptr;
  // Without a replacement, or when the save question kept the old file open, the step ends here.
  if (!replacing || form.project.CurrentFile == fileBefore) return first;
  // The project was replaced behind the run: what the run and the edits
  // made before or during it left was the user's work, so the question
  // must have come first, unless it came back to what was saved (a run
  // stopped before it changed anything, a model cleared to the saved one).
  const bool unsavedAtReplacement =
      afterRun ? survey_ || DiffersFromSaved(*afterRun) : unsaved || form.ForwardEngine.Iteration >= 1;
  if (unsavedAtReplacement && !asked) {
    note(Fail("unsaved-edit-dropped", QStringLiteral("replaced after the run without the question (%1)")
                                          .arg(afterRun ? ContentDifference(AsWritten(lastSaved_), AsWritten(*afterRun))
                                                        : QStringLiteral("its end was not seen"))));
  }
  // The question must not have been answered with a keeping answer if another file opened after
  // it.
  if (asked && KeepsProject(window_->answer)) {
    note(Fail("kept-after-answer", QStringLiteral("answered %1, but %2 was opened")
                                       .arg(QLatin1String(SaveAnswerName(window_->answer)), form.project.CurrentFile)));
  }
  // With no target, the run's replacing press was a survey.
  ProjectOpened(!runTarget_);
  // A mode button pressed after the command that replaced the project
  // waited for it, and switched the project it opened.
  ShownProject reference = Reference(runTarget_, modeAfterReplacing);
  // A survey's calculated curve comes from this window's field geometry, as in CheckReplacement.
  if (!runTarget_) reference.calculated = ShownBy(form).calculated;
  const QString difference = FirstDifference(reference, ShownBy(form));
  if (!difference.isEmpty()) {
    note(Violation{QStringLiteral("fresh-project/") + difference.section(QLatin1Char(':'), 0, 0), difference});
  }
  return first;
}

// ---- The actions

std::vector<ActionPlayer::Action> ActionPlayer::Actions() {
  // Each action is a name, a weight, an applies predicate and a run that returns its own Check.
  // Play draws only among the actions that apply, in proportion to their weights.
  auto form = [this]() -> TMainForm& { return window_->form(); };
  auto always = [] { return true; };
  auto open = [this] { return ProjectOpen(); };
  auto computed = [this] { return Computed(); };
  auto modelShown = [this, form] { return ProjectOpen() && form().project.SectionView == 0; };
  return {
      {"Open data", 6, always,
       [this] { const QString file = PickFile(false); return Replace(QStringLiteral("Open data"), OpenData(file), file, PickAnswer()); }},
      {"Recent file", 4,
       [this, form] {
         // The recent-files entry applies only while some entry names a file that still exists.
         for (QAction* entry : form().Recent1->actions()) {
           if (!entry->text().isEmpty() && QFile::exists(entry->text())) return true;
         }
         return false;
       },
       [this, form] {
         QStringList entries;
         for (QAction* entry : form().Recent1->actions()) {
           if (!entry->text().isEmpty() && QFile::exists(entry->text())) entries << entry->text();
         }
         // The run rebuilds the same list that made the predicate true, so the list is not empty
         // here.
         const QString file = entries.at(Pick(static_cast<int>(entries.size())));
         return Replace(QStringLiteral("Recent"), OpenRecent(file), file, PickAnswer());
       }},
      {"Create survey", 2, always,
       [this] { return Replace(QStringLiteral("Create survey"), CreateSurvey(), std::nullopt, PickAnswer()); }},
      {"Exit and start again", 1, always, [this] { return Restart(PickAnswer()); }},
      {"Mesh constructor", 3,
       [this, form] { return ProjectOpen() && (form().project.HasObserved || form().project.ProjectReady); },
       [this, form] {
         const arofdoubleM& stations = form().project.XPositions;
         // The mesh is built over the stations when there are any, otherwise over the current
         // nodes.
         const double a = stations.empty() ? form().TModelSection2d1->FXNodes.front() : stations.front();
         const double b = stations.empty() ? form().TModelSection2d1->FXNodes.back() : stations.back();
         // A length of at least 1 keeps the extended ranges apart when all stations share one x.
         const double length = std::max(b - a, 1.0);
         // Four kinds of mesh. For stations from 0 to 200: kind 0 is uniform over 0..200, kind 1
         // is uniform over -60..260, kind 2 is uniform over 0..100, and kind 3 uses the station
         // mode.
         const int kind = Pick(4);
         const double from = kind == 1 ? a - 0.3 * length : a;
         const double to = kind == 1 ? b + 0.3 * length : kind == 2 ? a + 0.5 * length : b;
         Note(kind == 3 ? QStringLiteral("Mesh constructor, station mode")
                        : QStringLiteral("Mesh constructor, uniform %1..%2").arg(from).arg(to));
         ApplyMeshConstructor(from, to, kind != 3);
         // Any new mesh must show the whole profile, which Play checks after the step.
         newProfile_ = true;
         return Check{};
       }},
      {"Edit cell", 6, modelShown, [this] { Note(QStringLiteral("Edit cell")); return EditCell(false); }},
      {"Fix cell", 3, modelShown,
       [this, form] {
         TTModelSection2d& model = *form().TModelSection2d1;
         const int ix = Pick(std::max(1, static_cast<int>(model.FXNodes.size()) - 1));
         const int iz = Pick(std::max(1, static_cast<int>(model.FZNodes.size()) - 1));
         // The F key is pressed whether or not the pointer reached the cell, and the note says
         // which.
         Note(QStringLiteral("F on cell (%1, %2)%3").arg(ix).arg(iz).arg(HoverCell(ix, iz) ? QString() : QStringLiteral(" (missed)")));
         PressKey(form(), Qt::Key_F);
         return Check{};
       }},
      {"Thick or thin mesh", 3, modelShown,
       [this, form] {
         TTModelSection2d& model = *form().TModelSection2d1;
         const int choice = Pick(4);
         static const char* const names[] = {"Thick columns", "Thin columns", "Thick rows", "Thin rows"};
         Note(QLatin1String(names[choice]));
         if (choice < 2) {
           // The distance menu's entries 2 and 3 and the depth menu's entries 4 and 5 are used as
           // the names array lists them.
           model.FDistanceMenu->actions().at(choice == 0 ? 2 : 3)->trigger();
         } else {
           model.FDepthMenu->actions().at(choice == 2 ? 4 : 5)->trigger();
         }
         return Check{};
       }},
      {"Clear model", 1, modelShown,
       [this, form] {
         Note(QStringLiteral("Clear model"));
         form().TModelSection2d1->FModelMenu->actions().at(7)->trigger();
         return Check{};
       }},
      {"UnDo", 3, open,
       [this, form] {
         Note(QStringLiteral("UnDo"));
         form().SpeedButton8->trigger();
         return Check{};
       }},
      {"Forward problem", 3, open, [this] { return Run(false); }},
      {"Inversion", 6, computed, [this] { return Run(true); }},
      {"Mode switch", 3, [this] { return BothModes(); }, [this] { return SwitchMode(); }},
      {"View switch", 4, open,
       [this, form] {
         static const char* const views[] = {"Block1", "Smoothsection1", "Contoursection1"};
         const char* view = views[Pick(3)];
         Note(QLatin1String(view));
         // The bottom axis range is read before and after the view switch, and compared exactly: a
         // view switch must not move the distances.
         const TChartAxis& axis = form().Chart1->BottomAxis();
         const std::pair range{axis.Minimum, axis.Maximum};
         Item(form(), view)->trigger();
         window_->Settle();
         if (range == std::pair{axis.Minimum, axis.Maximum}) return Check{};
         return Fail("view-switch-keeps-range", QStringLiteral("the distances %1..%2 became %3..%4")
                                                    .arg(range.first)
                                                    .arg(range.second)
                                                    .arg(axis.Minimum)
                                                    .arg(axis.Maximum));
       }},
      {"Zoom", 3, open,
       [this, form] {
         // The contour view is zoomed only when it is shown, and then one time in four; otherwise
         // the data chart is.
         TChart& chart = form().project.SectionView == 1 && Pick(4) == 0 ? static_cast<TChart&>(*form().PseudoSection2d1)
                                                                        : static_cast<TChart&>(*form().Chart1);
         chart.grab();
         const QRect plot = chart.ChartRect();
         // The box is 20 to 60 percent of the plot's width and 30 to 80 percent of its height, and
         // at least 20 pixels each way.
         const int width = std::max(20, static_cast<int>(plot.width() * Uniform(0.2, 0.6)));
         const int height = std::max(20, static_cast<int>(plot.height() * Uniform(0.3, 0.8)));
         // The box's top left corner is placed so the whole box stays inside the plot.
         const int left = plot.left() + Pick(std::max(1, plot.width() - width));
         const int top = plot.top() + Pick(std::max(1, plot.height() - height));
         Note(QStringLiteral("Zoom on the %1 at %2,%3 %4x%5")
                  .arg(&chart == form().Chart1 ? QStringLiteral("data chart") : QStringLiteral("contour view"))
                  .arg(left).arg(top).arg(width).arg(height));
         chart.ZoomRect(QRect(left, top, width, height));
         return Check{};
       }},
      {"Undo zoom", 2, open,
       [this, form] {
         // UndoZoom is also called when the chart is not zoomed, and the note tells the two apart.
         Note(form().Chart1->Zoomed() ? QStringLiteral("Undo zoom") : QStringLiteral("Undo zoom while not zoomed"));
         form().Chart1->UndoZoom();
         return Check{};
       }},
      {"Pan", 2, open,
       [this, form] {
         TChart& chart = *form().Chart1;
         chart.grab();
         const QPoint centre = chart.ChartRect().center();
         // Pans along the distances by up to 30 percent of the plot's width, in either direction.
         const int shift = static_cast<int>(Uniform(-0.3, 0.3) * chart.ChartRect().width());
         Note(QStringLiteral("Pan the data chart by %1 px").arg(shift));
         chart.ScrollBy(centre, centre + QPoint(shift, 0));
         return Check{};
       }},
      {"Axis menu", 4, open,
       [this, form] {
         // The data chart's axes, or the distance axis of the contour view,
         // which shares its menus.
         const bool contour = form().project.SectionView == 1 && Pick(3) == 0;
         TChart& chart = contour ? static_cast<TChart&>(*form().PseudoSection2d1) : *form().Chart1;
         chart.grab();
         const bool left = !contour && Pick(2) == 0;
         TChartAxis& axis = left ? chart.LeftAxis() : chart.BottomAxis();
         const int entry = Pick(3);
         static const char* const entries[] = {"Options", "Default", "Fix"};
         if (entry == 0) {
           const double lo = axis.Scale().IMinimum, hi = axis.Scale().IMaximum;
           // Three figures of the span, so the range is the user's own and
           // not one the chart would choose by itself (0..0.01, say).
           const double span = std::max(hi - lo, 1e-6);
           // The unit is two decades below the span. For a span of 2000, log10 gives 3.30, the
           // floor is 3, and the unit is 10, so the ends fall on tens.
           const double unit = std::pow(10.0, std::floor(std::log10(span)) - 2);
           const double from = std::round((lo + Uniform(-0.3, 0.3) * span) / unit) * unit;
           // The axis dialog takes only a least value below the greatest.
           const double to = std::max(std::round((from + Uniform(0.3, 1.2) * span) / unit) * unit, from + unit);
           Note(QStringLiteral("%1%2 axis menu > Options %3..%4")
                    .arg(contour ? QStringLiteral("Contour view: ") : QString(),
                         left ? QStringLiteral("Left") : QStringLiteral("Bottom"))
                    .arg(from)
                    .arg(to));
           // The range is set on the axis and then the chart's change event fires, as the axis
           // menu's Options editor does.
           axis.SetMinMax(from, to);
           chart.OnAxisSettingsChange(&chart);
         } else {
           Note(QStringLiteral("%1%2 axis menu > %3")
                    .arg(contour ? QStringLiteral("Contour view: ") : QString(),
                         left ? QStringLiteral("Left") : QStringLiteral("Bottom"), QLatin1String(entries[entry])));
           // The axis menu acts on the chart's clicked axis, so the axis is set as clicked before
           // entry 1 or 2 runs.
           chart.ClickedAxis = &axis;
           TChartMenus::Of(chart)->AxisMenuAction(entry);
         }
         if (left) {
           // The range expected for the value axis is kept for each mode, so it is what the data
           // chart must show when that mode comes back.
           auto& range = expected_.valueRange[static_cast<std::size_t>(form().project.FieldMode)];
           // A fixed range of flat values (0..0) is what every flat mode
           // shows: it tells nothing of where it was set.
           // Nor does "Fix" of the range the chart chose for flat curves
           // (an empty survey's, a run without bodies): every mode whose
           // curves are as flat shows it too, and a pan fixes it there.
           const bool fixedFlat = entry == 2 && FlatCurves(chart);
           // Default, a fixed range of flat curves, or an empty range clears the expectation. Any
           // other range is expected to stay.
           if (entry == 1 || fixedFlat || !(axis.Minimum < axis.Maximum)) {
             range.reset();
           } else {
             range = std::pair{axis.Minimum, axis.Maximum};
           }
         }
         return Check{};
       }},
      {"Borehole logs", 2, computed,
       [this, form] {
         Note(QStringLiteral("Borehole logs"));
         // Logs are expected only when loading and drawing them succeeded.
         if (LoadAndDrawCarotage(form(), QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt"))) expected_.logs = true;
         return Check{};
       }},
      {"Save data", 3, open,
       [this, form] {
         const QString name = NewSaveName();
         Note(QStringLiteral("Save data as %1").arg(QFileInfo(name).fileName()));
         window_->projectSaveName = name;
         // The content and the text a save would write are taken before the button, so the check
         // compares the file with what was shown when it was saved.
         const SavedContent content = SavedContentOf(form());
         const ProjectText shown = WrittenBy(form(), shownScales_);
         form().SpeedButton3->trigger();
         window_->Settle();
         if (Check saved = CheckSaved(name, content, shown)) return saved;
         // The saved file joins the projects that later steps may open.
         files_ << name;
         TakeAsSaved(false);
         // saved_ keeps Play from dropping the just-saved expectation at the end of this step.
         saved_ = true;
         return Check{};
       }},
      {"Real topo coordinates", 2, always,
       [this, form] {
         Note(QStringLiteral("Real topo coordinates"));
         form().Realtopocoordinates1->trigger();
         return Check{};
       }},
      {"Resize", 1, always,
       [this, form] {
         static const QSize sizes[] = {{1000, 760}, {1180, 820}, {860, 700}};
         const QSize size = sizes[Pick(3)];
         Note(QStringLiteral("Resize to %1x%2").arg(size.width()).arg(size.height()));
         form().resize(size);
         return Check{};
       }},
      {"Pointer over the data chart", 2, open,
       [this, form] {
         DataChart& chart = *form().Chart1;
         chart.grab();
         Note(QStringLiteral("Pointer over the data chart"));
         MovePointer(chart, chart.ChartRect().center());
         // The read-out and the mode it belongs to are kept for the window check that follows the
         // step.
         expected_.readout = form().StatusText(1);
         expected_.readoutMode = form().project.FieldMode;
         expected_.pointerLeft = false;
         return Check{};
       }},
      {"Pointer leaves the data chart", 1, open,
       [this, form] {
         Note(QStringLiteral("Pointer leaves the data chart"));
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(form().Chart1, &leave);
         // After the leave event the read-out is expected to be cleared.
         expected_.pointerLeft = true;
         return Check{};
       }},
  };
}

void ActionPlayer::AddCommandActions(std::vector<Action>& actions) {
  auto form = [this]() -> TMainForm& { return window_->form(); };
  auto model = [this]() -> TTModelSection2d& { return *window_->form().TModelSection2d1; };
  auto open = [this] { return ProjectOpen(); };
  auto computed = [this] { return Computed(); };
  auto modelShown = [this, form] { return ProjectOpen() && form().project.SectionView == 0; };
  // File names take the next number of the same counter NewSaveName uses, so two kinds of file
  // never collide.
  auto file = [this](const char* stem, const char* extension) {
    return QDir(options_.folder).filePath(QStringLiteral("%1_%2.%3").arg(QLatin1String(stem)).arg(++saves_).arg(QLatin1String(extension)));
  };
  // Full paths of the matching files in the folder, sorted by name, so the same seed picks the
  // same file.
  auto filesLike = [this](const char* pattern) {
    QStringList found;
    for (const QString& name : QDir(options_.folder).entryList({QLatin1String(pattern)}, QDir::Files, QDir::Name)) {
      found << QDir(options_.folder).filePath(name);
    }
    return found;
  };
  const std::vector<Action> added = {
      // ---- The section's keys and mouse tools
      {"Selection key", 3, modelShown,
       [this, form] {
         static const std::pair<int, const char*> keys[] = {{Qt::Key_S, "S"},     {Qt::Key_V, "V"},
                                                            {Qt::Key_X, "X"},     {Qt::Key_Z, "Z"},
                                                            {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},
                                                            {Qt::Key_Up, "Up"},   {Qt::Key_Down, "Down"}};
         // The cell is drawn before the key, and both are drawn whether or not the pointer reaches
         // the cell.
         const auto [ix, iz] = PickCell();
         const auto& key = keys[Pick(static_cast<int>(std::size(keys)))];
         Note(QStringLiteral("%1 on cell (%2, %3)%4").arg(QLatin1String(key.second)).arg(ix).arg(iz)
                  .arg(HoverCell(ix, iz) ? QString() : QStringLiteral(" (missed)")));
         PressKey(form(), key.first);
         return Check{};
       }},
      {"Delete key", 2, modelShown,
       [this, form] {
         const auto [ix, iz] = PickCell();
         Note(QStringLiteral("Delete on cell (%1, %2)%3").arg(ix).arg(iz)
                  .arg(HoverCell(ix, iz) ? QString() : QStringLiteral(" (missed)")));
         PressKey(form(), Qt::Key_Delete);
         return Check{};
       }},
      {"Selection drag", 3, modelShown,
       [this, model] {
         // Free-form, rectangle, ellipse, magic wand, or "Remove selection".
         static const int items[] = {0, 1, 2, 3, 5};
         // The selection menu entries at 0, 1, 2, 3 and 5 are the tools the comment above names,
         // in that order.
         const int item = items[Pick(5)];
         QAction* choice = model().FSelectionMenu->actions().at(item);
         const auto [ax, az] = PickCell();
         const auto [bx, bz] = PickCell();
         Note(QStringLiteral("%1, drag from cell (%2, %3) to (%4, %5)")
                  .arg(choice->text()).arg(ax).arg(az).arg(bx).arg(bz));
         choice->trigger();
         // "Remove selection" chooses no tool: a drag would paint.
         if (item != 5) Drag(model(), CellCentre(ax, az), CellCentre(bx, bz), Qt::LeftButton);
         return Check{};
       }},
      {"Paint drag", 3, modelShown,
       [this, model] {
         TTModelSection2d& view = model();
         // Entry 2 of the model menu sets the "Edit mode" before the drag, whatever tool was
         // chosen before.
         view.FModelMenu->actions().at(2)->trigger();  // "Edit mode"
         const auto [ax, az] = PickCell();
         const auto [bx, bz] = PickCell();
         const int kind = Pick(4);
         static const char* const kinds[] = {"Paint", "Raise (Shift)", "Lower (Shift, right button)", "Move the selection (Ctrl)"};
         // The cursor value is set before the drag, because painting writes it into the cells.
         view.FCursorValue = std::round(Uniform(view.FScaleMin, view.FScaleMax) * 1000) / 1000;
         Note(QStringLiteral("%1 with cursor value %2 from cell (%3, %4) to (%5, %6)")
                  .arg(QLatin1String(kinds[kind])).arg(view.FCursorValue).arg(ax).arg(az).arg(bx).arg(bz));
         const QPoint from = CellCentre(ax, az), to = CellCentre(bx, bz);
         switch (kind) {
           case 0: Drag(view, from, to, Qt::LeftButton); break;
           case 1: Drag(view, from, to, Qt::LeftButton, Qt::ShiftModifier); break;
           case 2: Drag(view, from, to, Qt::RightButton, Qt::ShiftModifier); break;
           default: Drag(view, from, to, Qt::LeftButton, Qt::ControlModifier); break;
         }
         return Check{};
       }},
      {"Mesh tool", 3, modelShown,
       [this, model] {
         TTModelSection2d& view = model();
         // The mesh options entries 0, 1 and 2 are taken as add, remove and resize.
         const int tool = Pick(3);  // add, remove, resize
         QAction* choice = view.FMeshOptionsMenu->actions().at(tool);
         const auto [ix, iz] = PickCell();
         const QPoint centre = CellCentre(ix, iz);
         // On the cell's left edge (a column line) or its top edge (a row line).
         const bool column = Pick(2) == 0;
         const QPoint corner = CellCentre(ix, iz);
         QPoint at = centre;
         if (column) {
           // A column line is the cell's left node, at its x position.
           at.setX(view.FModelImageSeries->CalcXPos(view.FXNodes[ix]));
         } else {
           // A row line is the cell's top, at the average depth of its two upper corners.
           const double top = (view.NodeDepth(ix, iz) + view.NodeDepth(ix + 1, iz)) / 2;
           at.setY(view.FModelImageSeries->CalcYPos(top));
         }
         const int shift = static_cast<int>(Uniform(-25, 25));
         const QPoint to = column ? at + QPoint(shift, 0) : at + QPoint(0, shift);
         Note(QStringLiteral("%1 on the %2 line of cell (%3, %4)%5")
                  .arg(choice->text(), column ? QStringLiteral("left") : QStringLiteral("top"))
                  .arg(ix).arg(iz)
                  .arg(tool == 2 ? QStringLiteral(", dragged %1 px").arg(shift) : QString()));
         (void)corner;
         choice->trigger();
         // Add and remove are pressed and released at the line itself. Only resize drags, by up to
         // 25 pixels across the line.
         Drag(view, at, tool == 2 ? to : at, Qt::LeftButton);
         // The tool is set back to "Edit mode", so later drags paint and do not go on editing the
         // mesh.
         view.FModelMenu->actions().at(2)->trigger();  // back to "Edit mode"
         return Check{};
       }},
      {"Section axis menu", 2, modelShown,
       [this, model] {
         TTModelSection2d& view = model();
         const int entry = Pick(3);
         if (entry == 0) {
           Note(QStringLiteral("Distance axis > Redivide"));
           view.FDistanceMenu->actions().at(0)->trigger();
         } else if (entry == 1) {
           Note(QStringLiteral("Depth axis > Redivide"));
           view.FDepthMenu->actions().at(2)->trigger();
         } else {
           // The answer to "Set maximum" is drawn from the depths of the two deepest nodes.
           const int rows = view.FZNodes.Length();
           const double above = view.FZNodes[rows - 2], bottom = view.FZNodes[rows - 1];
           const int kind = Pick(3);
           // Kind 0 is a rounded depth from a tenth to twice the bottom row's thickness below the
           // node above it. For nodes at 80 and 100 this gives 82..120. Kind 1 gives the node
           // above itself, and kind 2 gives a word.
           const QString answer = kind == 0   ? QStringLiteral("%1").arg(std::round(above + Uniform(0.1, 2.0) * (bottom - above)))
                                  : kind == 1 ? QStringLiteral("%1").arg(above)  // refused, then cancelled
                                              : QStringLiteral("deep");
           window_->inputAnswers.push_back(answer);
           Note(QStringLiteral("Depth axis > Set maximum %1").arg(answer));
           view.FDepthMenu->actions().at(0)->trigger();
         }
         return Check{};
       }},
      {"Colour-bar menu", 3, modelShown,
       [this, model] {
         TTModelSection2d& view = model();
         // Only items 0, 1, 2, 7 and 8 get a typed answer. Items 3 and 5 are triggered with no
         // input.
         static const int items[] = {0, 1, 2, 3, 5, 7, 8};
         const int item = items[Pick(static_cast<int>(std::size(items)))];
         const double lo = view.FScaleMin, hi = view.FScaleMax;
         const double span = std::max(std::abs(hi - lo), 1e-3);
         const auto number = [](double v) { return QString::number(std::round(v * 1000) / 1000); };
         QString answer;
         switch (item) {
           // The new least and greatest values land within half a span either side of the current
           // ends.
           case 0: answer = number(lo - Uniform(-0.5, 0.5) * span); break;
           case 1: answer = number(hi + Uniform(-0.5, 0.5) * span); break;
           case 2: answer = number(Uniform(0.5, 20)); break;
           case 7:
           case 8: answer = number(Uniform(lo, hi)); break;
           default: break;
         }
         // One answer in six becomes a word instead of a number, so the entry's handling of text
         // that is not a number is also played.
         if (!answer.isEmpty() && Pick(6) == 0) answer = QStringLiteral("none");
         if (!answer.isEmpty()) window_->inputAnswers.push_back(answer);
         QAction* choice = view.FColorBarMenu->actions().at(item);
         Note(QStringLiteral("Colour bar > %1 %2").arg(choice->text(), answer));
         if (item == 5) choice->setChecked(!choice->isChecked());
         choice->trigger();
         return Check{};
       }},
      {"Drag on a chart", 3, open,
       [this, form, model] {
         // The data chart, or the view shown with its own zooming on.
         const bool section = Pick(2) == 0;
         TChart* chart = form().Chart1;
         if (section && form().project.SectionView == 1) {
           chart = form().PseudoSection2d1;
         } else if (section) {
           SetToggle(model().FViewMenu->actions().at(4), true);  // "Zoom&&Scroll"
           chart = &model();
         }
         chart->grab();
         const QRect plot = chart->ChartRect();
         // Both ends lie inside the plot. Their order is drawn, so boxes may run in any direction.
         const QPoint a(plot.left() + Pick(std::max(1, plot.width())), plot.top() + Pick(std::max(1, plot.height())));
         const QPoint b(plot.left() + Pick(std::max(1, plot.width())), plot.top() + Pick(std::max(1, plot.height())));
         // A right-button drag, one time in three, pans; a left-button drag zooms.
         const bool pan = Pick(3) == 0;
         Note(QStringLiteral("%1 drag on the %2 from %3,%4 to %5,%6")
                  .arg(pan ? QStringLiteral("Right") : QStringLiteral("Left"),
                       chart == form().Chart1 ? QStringLiteral("data chart")
                       : chart == &model()    ? QStringLiteral("block view")
                                              : QStringLiteral("contour view"))
                  .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()));
         Drag(*chart, a, b, pan ? Qt::RightButton : Qt::LeftButton);
         if (chart == &model()) SetToggle(model().FViewMenu->actions().at(4), false);
         return Check{};
       }},
      {"Save selection", 1, modelShown,
       [this, form, file] {
         // The save dialog's answer is set before the menu item runs.
         window_->titledSaveName = file("selection", "txt");
         Note(QStringLiteral("Save selection as %1").arg(QFileInfo(window_->titledSaveName).fileName()));
         Item(form(), "Saveselection1")->trigger();
         return Check{};
       }},
      {"Load selection", 1, modelShown,
       [this, form, filesLike] {
         const QStringList saved = filesLike("selection_*.txt");
         // With no selection saved yet, the step does nothing.
         if (saved.isEmpty()) return Check{};
         window_->openNames = {saved.at(Pick(static_cast<int>(saved.size())))};
         Note(QStringLiteral("Load selection %1").arg(QFileInfo(window_->openNames.front()).fileName()));
         Item(form(), "Loadselection1")->trigger();
         return Check{};
       }},
      {"Extract 1d log", 1, modelShown,
       [this, form, model, file] {
         const TTModelSection2d& view = model();
         // The x position may lie up to 10 m beyond either end of the mesh, so the extraction also
         // meets positions off the mesh.
         const double x = std::round(Uniform(view.FXNodes.front() - 10, view.FXNodes.back() + 10));
         window_->titledSaveName = file("log", "txt");
         window_->inputAnswers.push_back(QString::number(x));
         Note(QStringLiteral("Extract 1d log at X = %1 as %2").arg(x).arg(QFileInfo(window_->titledSaveName).fileName()));
         Item(form(), "Extract1dlog1")->trigger();
         return Check{};
       }},
      {"Load 1d log", 1, modelShown,
       [this, form, filesLike] {
         const QStringList logs = filesLike("log_*.txt");
         if (logs.isEmpty()) return Check{};
         window_->openNames = {logs.at(Pick(static_cast<int>(logs.size())))};
         // The dialog that opens after the log file is chosen gets one changed control.
         window_->dialogAnswer = ChangeSomething();
         Note(QStringLiteral("Load 1d log %1").arg(QFileInfo(window_->openNames.front()).fileName()));
         Item(form(), "Load1dlog1")->trigger();
         return Check{};
       }},
      // ---- Dialogs: one control changed, applied or cancelled
      {"Program setup", 2, open,
       [this, form] {
         window_->dialogAnswer = ChangeSomething();
         Note(QStringLiteral("Program setup"));
         Item(form(), "Programsetup1")->trigger();
         return Check{};
       }},
      {"Observation setup", 1, open,
       [this, form] {
         window_->dialogAnswer = ChangeSomething();
         Note(QStringLiteral("Observation setup"));
         Item(form(), "Observationsetup1")->trigger();
         return Check{};
       }},
      {"Cell setup", 2, modelShown,
       [this, model] {
         // The pointer is moved onto the cell first, so the cell setup in the model menu opens on
         // that cell.
         const auto [ix, iz] = PickCell();
         Note(QStringLiteral("Cell setup of cell (%1, %2)%3").arg(ix).arg(iz)
                  .arg(HoverCell(ix, iz) ? QString() : QStringLiteral(" (missed)")));
         window_->dialogAnswer = ChangeSomething();
         model().FModelMenu->actions().at(0)->trigger();
         return Check{};
       }},
      {"Block-section setup", 1, modelShown,
       [this, model] {
         Note(QStringLiteral("Block-section setup"));
         window_->dialogAnswer = ChangeSomething();
         model().FViewMenu->actions().at(2)->trigger();
         return Check{};
       }},
      {"Contour setup", 1, open,
       [this, form] {
         Note(QStringLiteral("Isoline setup"));
         window_->dialogAnswer = ChangeSomething();
         Item(form(), "Isolinesetup1")->trigger();
         return Check{};
       }},
      {"Cells summarization", 1, modelShown,
       [this, form] {
         Note(QStringLiteral("Cells summarization"));
         window_->dialogAnswer = ChangeSomething();
         Item(form(), "Cellssummarization1")->trigger();
         return Check{};
       }},
      {"Print preview", 1, open,
       [this, form, model] {
         // The block view's own print preview is used only while the block view is shown.
         const bool section = form().project.SectionView == 0 && Pick(2) == 0;
         Note(section ? QStringLiteral("Block view > Print preview") : QStringLiteral("Print preview"));
         (section ? model().FViewMenu->actions().at(5) : Item(form(), "Printpreview1"))->trigger();
         return Check{};
       }},
      // ---- The window's menus
      {"Cutting angle", 1, open,
       [this, form] {
         // One answer in five is a word; otherwise it is a whole angle from -90 to 89.
         const QString angle = Pick(5) == 0 ? QStringLiteral("steep") : QString::number(Pick(180) - 90);
         window_->inputAnswers.push_back(angle);
         Note(QStringLiteral("Cutting angle %1").arg(angle));
         Item(form(), "Cuttingangle1")->trigger();
         return Check{};
       }},
      {"Display both", 1, open,
       [this, form] {
         Note(QStringLiteral("Display both"));
         Item(form(), "Displayboth1")->trigger();
         return Check{};
       }},
      {"Extend bottom", 1, open,
       [this, form] {
         Note(QStringLiteral("Extend bottom"));
         Item(form(), "Extendbottom1")->trigger();
         return Check{};
       }},
      {"Import model/data", 1, open,
       [this, form] {
         // A model of a project, or a two-column curve.
         const QString name = Pick(3) == 0 ? curves_.at(Pick(static_cast<int>(curves_.size()))) : PickFile(false);
         Note(QStringLiteral("Import model/data %1").arg(QFileInfo(name).fileName()));
         // The file dialog's answer for the import is replaced by the drawn name.
         Answers(form()).importFile = [name](QWidget*, const QString&) { return name; };
         window_->dialogAnswer = ChangeSomething();
         Item(form(), "Importdata1")->trigger();
         return Check{};
       }},
      {"Remove import", 1, open,
       [this, form] {
         Note(QStringLiteral("Remove import"));
         Item(form(), "Removeimport1")->trigger();
         return Check{};
       }},
      {"Carotage data", 1, computed,
       [this, form] {
         Note(QStringLiteral("Carotage data"));
         window_->openNames = {QStringLiteral(HALVEX_EXAMPLES_DIR "/carotage/demo.crt")};
         Item(form(), "Carotagedata1")->trigger();
         // Logs are expected only when the window shows some after the command.
         if (ShownBy(form()).logs > 0) expected_.logs = true;
         return Check{};
       }},
  };
  // The command actions come after the base actions, so the order of weights, and with it what a
  // given seed draws, stays fixed.
  actions.insert(actions.end(), added.begin(), added.end());
}

// ---- The "Objects" style

bool ActionPlayer::ObjectsStyle() const { return FitsObjects(window_->form().project.InversionStyle); }

// The body actions join the list; a body drag applies only in the "Objects" style with the block
// view shown.
void ActionPlayer::AddObjectsActions(std::vector<Action>& actions) {
  auto open = [this] { return ProjectOpen(); };
  // Body drags weigh 10, well above other actions, while bodies are shown.
  auto bodiesShown = [this] { return ProjectOpen() && ObjectsStyle() && window_->form().project.SectionView == 0; };
  const std::vector<Action> added = {
      {"Inversion style", 2, open, [this] { return ChooseStyle(); }},
      {"Body drag", 10, bodiesShown, [this] { return ObjectsDrag(false); }},
  };
  actions.insert(actions.end(), added.begin(), added.end());
}

// "Program setup" with another method chosen in its list and applied, as a
// user changes the style; the "Objects" style half of the time.
Check ActionPlayer::ChooseStyle() {
  // Half the time the "Objects" style; otherwise one of the first count - 1 style numbers, which
  // may also be that style's number.
  const int style = Pick(2) == 0 ? StyleNumber(TInversionStyle::Objects) : Pick(kInversionStyleCount - 1);
  // The choice is applied five times in six and cancelled otherwise.
  const bool apply = Pick(6) != 0;
  window_->dialogAnswer = [this, style, apply](QDialog& dialog) {
    auto* setup = dynamic_cast<TSetupForm*>(&dialog);
    // Any other dialog that opens is rejected, so it does not wait for input.
    if (setup == nullptr) {
      dialog.done(QDialog::Rejected);
      return;
    }
    setup->ComboBox10->setCurrentIndex(style);
    Note(QStringLiteral("method %1, %2").arg(setup->ComboBox10->currentText(), apply ? QStringLiteral("applied") : QStringLiteral("cancelled")));
    // As in ChangeSomething: the result is reset to Rejected first, so an accepted result after
    // the click can only be the dialog's own.
    dialog.setResult(QDialog::Rejected);
    QPushButton* button = apply ? setup->abcPicBtn1 : ButtonNamed(dialog, {"Cancel"});
    if (button != nullptr) ClosingMessageBoxes(window_->messages, [button] { button->click(); });
    if (!apply || button == nullptr || dialog.result() != QDialog::Accepted) dialog.done(QDialog::Rejected);
  };
  Note(QStringLiteral("Program setup"));
  Item(window_->form(), "Programsetup1")->trigger();
  return std::nullopt;
}

// A drag of the bodies' editor on the model picture: a new body drawn from
// one cell to another, or a body pressed at its middle and reshaped, moved,
// given the cursor value or deleted.
Check ActionPlayer::ObjectsDrag(bool duringRun) {
  TMainForm& form = window_->form();
  TTModelSection2d& view = *form.TModelSection2d1;
  TMapSeries* bodies = form.ObjectsSeries;
  // Without a bodies series there is nothing to drag.
  if (bodies == nullptr) return std::nullopt;
  enum Kind { Draw, Reshape, Move, Value, Delete };
  static const char* const kinds[] = {"Draw a body", "Reshape", "Move", "Give the cursor value to", "Delete"};
  Kind kind = static_cast<Kind>(Pick(5));
  // A draw is forced when there are no bodies, and also one time in three, so new bodies keep
  // appearing.
  if (bodies->ShapeCount() == 0 || Pick(3) == 0) kind = Draw;
  const auto [ax, az] = PickCell();
  const auto [bx, bz] = PickCell();
  // The target is computed first, because CellCentre grabs the view and sets its axes before any
  // point is mapped to pixels.
  const QPoint to = CellCentre(bx, bz);  // grabs the view: its axes are set
  QPoint from = CellCentre(ax, az);
  int aimed = -1;
  if (kind != Draw) {
    aimed = Pick(bodies->ShapeCount());
    const std::vector<QPointF>& p = bodies->Shape(aimed).Points;
    // A body with at least three points is pressed halfway between its first and third points;
    // otherwise the press falls on the drawn cell.
    if (p.size() >= 3) from = QPoint(bodies->CalcXPos((p[0].x() + p[2].x()) / 2), bodies->CalcYPos((p[0].y() + p[2].y()) / 2));
  }
  // A new body and "Give the cursor value" both use the cursor value, so it is drawn before the
  // drag.
  if (kind == Draw || kind == Value) view.FCursorValue = std::round(Uniform(view.FScaleMin, view.FScaleMax) * 1000) / 1000;
  // Giving a value and deleting are clicks at the body's middle, not drags, so their press and
  // release are at the same point.
  const QPoint end = kind == Value || kind == Delete ? from : to;
  Note(QStringLiteral("%1%2 from %3,%4 to %5,%6%7")
           .arg(QLatin1String(kinds[kind]),
                kind == Draw ? QStringLiteral(" with value %1").arg(view.FCursorValue) : QStringLiteral(" body %1").arg(aimed))
           .arg(from.x()).arg(from.y()).arg(end.x()).arg(end.y())
           .arg(view.ChartRect().contains(from) ? QString() : QStringLiteral(" (off the picture)")));
  const int countBefore = bodies->ShapeCount();
  switch (kind) {
    case Draw:
    case Reshape: Drag(view, from, to, Qt::LeftButton); break;
    case Move: Drag(view, from, to, Qt::RightButton); break;
    case Value: Drag(view, from, from, Qt::LeftButton, Qt::ShiftModifier); break;
    case Delete: Drag(view, from, from, Qt::RightButton, Qt::ShiftModifier); break;
  }
  // During a run the bodies may still change, so nothing is checked.
  if (duringRun) return std::nullopt;
  Note(QStringLiteral("%1 bodies").arg(bodies->ShapeCount()));
  // What the press did is what the editor made of it (the press may have
  // met another body, or none); the body it left under edit is checked.
  const ObjectsEditor& editor = *form.ObjectsEditor1;
  const int current = editor.CurrentObject;
  // A deleted body, no current body, or fewer bodies than before leaves nothing to check.
  if (kind == Delete || current < 0 || current >= bodies->ShapeCount() || bodies->ShapeCount() < countBefore) {
    return std::nullopt;
  }
  const std::vector<QPointF>& p = bodies->Shape(current).Points;
  if (p.size() < 4) return std::nullopt;
  // A move keeps the whole body below the ground; a reshape its lower edge.
  const bool moved = kind == Move && bodies->ShapeCount() == countBefore;
  const double edge = moved ? std::min(p[0].y(), p[2].y()) : p[2].y();
  const double shift = editor.ObjectDepthShift(p[0].x(), p[2].x(), edge);
  // A shift within a relative tolerance of the edge's depth counts as none. At a depth of 100,
  // anything up to 1e-7 passes.
  if (shift <= 1e-9 * std::max(1.0, std::abs(edge))) return std::nullopt;
  return Fail("body-below-ground", QStringLiteral("body %1 (%2, %3)..(%4, %5) has its %6 edge %7 above the ground")
                                       .arg(current)
                                       .arg(p[0].x()).arg(p[0].y()).arg(p[2].x()).arg(p[2].y())
                                       .arg(moved ? QStringLiteral("upper") : QStringLiteral("lower"))
                                       .arg(shift));
}

// A mode button: in the "Objects" style the bodies of the mode now shown
// come in, and those shown before wait as the other mode's.
Check ActionPlayer::SwitchMode() {
  TMainForm& form = window_->form();
  Note(QStringLiteral("Mode switch"));
  // Bodies are compared as their points and values only, so two lists match when each body is the
  // same in the same order.
  const auto shapes = [](const std::vector<TMapShape>& list) {
    std::vector<std::pair<std::vector<QPointF>, double>> out;
    for (const TMapShape& shape : list) out.emplace_back(shape.Points, shape.Value);
    return out;
  };
  const auto shown = [&form, &shapes] {
    std::vector<TMapShape> list;
    if (form.ObjectsSeries != nullptr) {
      for (int i = 0; i < form.ObjectsSeries->ShapeCount(); ++i) list.push_back(form.ObjectsSeries->Shape(i));
    }
    return shapes(list);
  };
  const int mode = form.project.FieldMode;
  const auto shownBefore = shown();
  const auto otherBefore = shapes(form.OtherModeObjects);
  // The counts are noted only in the "Objects" style, and only when there are some bodies.
  if (ObjectsStyle() && !(shownBefore.empty() && otherBefore.empty())) {
    Note(QStringLiteral("%1 bodies shown, %2 in the other mode").arg(shownBefore.size()).arg(otherBefore.size()));
  }
  (mode == kMagneticMode ? form.SpeedButton7 : form.SpeedButton5)->trigger();
  window_->Settle();
  // Only a real switch in the "Objects" style must exchange the bodies.
  if (!ObjectsStyle() || form.project.FieldMode == mode) return std::nullopt;
  // After the switch, the shown bodies must be exactly those that waited, and the waiting ones
  // exactly those shown before.
  if (shown() == otherBefore && shapes(form.OtherModeObjects) == shownBefore) return std::nullopt;
  return Fail("bodies-follow-mode", QStringLiteral("%1 bodies shown and %2 waiting became %3 shown and %4 waiting, not exchanged")
                                        .arg(shownBefore.size())
                                        .arg(otherBefore.size())
                                        .arg(shown().size())
                                        .arg(form.OtherModeObjects.size()));
}

PlayResult ActionPlayer::Play() {
  PlayResult result;
  result.withExample = options_.withExample;
  // The files are written first, because the window starts on files_.front().
  WriteProjects();
  const QString settings = QDir(options_.folder).filePath(QStringLiteral("settings"));
  const QString first = files_.front();
  window_ = std::make_unique<SequenceWindow>(settings, QStringList{first});
  window_->StartUp();
  window_->Settle();
  // The start is checked like any other opening, and its scale recorded.
  ProjectOpened(false);
  RecordShownScale();
  result.actions << QStringLiteral("Start with %1 on the command line").arg(first);
  // The full list is built once. Each action's applies decides at each step whether it can be
  // drawn.
  std::vector<Action> actions = Actions();
  AddCommandActions(actions);
  AddObjectsActions(actions);
  for (int step = 0; step < options_.steps; ++step) {
    std::vector<const Action*> choices;
    int total = 0;
    // Only actions that apply now are drawn. Some always apply, such as "Open data", so the
    // choices are never empty.
    for (const Action& action : actions) {
      if (!action.applies()) continue;
      choices.push_back(&action);
      total += action.weight;
    }
    // A ticket below the total weight picks an action by running sums. For weights 6, 4 and 2 and
    // a ticket of 7, 7 is not below 6, so it drops to 1, which is below 4, and the second action
    // is chosen.
    int ticket = Pick(total);
    const Action* chosen = choices.front();
    for (const Action* action : choices) {
      if (ticket < action->weight) {
        chosen = action;
        break;
      }
      ticket -= action->weight;
    }
    // Per-step state is cleared before the action, so the flags and the questions seen belong to
    // this step alone.
    window_->ClearShown();
    window_->meshConstructorAnswers.clear();
    current_.clear();
    replaced_ = false;
    saved_ = false;
    newProfile_ = false;
    std::optional<Violation> violation = chosen->run();
    window_->Settle();
    if (current_.isEmpty()) current_ = QLatin1String(chosen->name);
    result.actions << current_;
    if (options_.onStep) options_.onStep(step, current_);
    // A window closed from inside a run is restarted empty, with fresh expectations and a saved
    // baseline.
    if (!window_->form().isVisible()) {
      // Closed from inside a run: the user starts the program again.
      window_.reset();
      window_ = std::make_unique<SequenceWindow>(settings, QStringList{});
      expected_ = ExpectedWindow{};
      TakeAsSaved(false);
      replaced_ = true;
    }
    // Any action that changed the project without saving it ends the just-saved state; looking
    // only, saving or replacing keep it.
    if (!replaced_ && !saved_ && !LooksOnly(chosen->name)) expected_.justSaved = false;
    // The checks run in order: the action's own result, then a fault of the opening, then the
    // whole profile after a new mesh or project, then the window check. Skipped rules are dropped
    // at each stage.
    if (!violation && openedFault_) violation = openedFault_;
    if (!violation && newProfile_) violation = CheckWholeProfile();
    openedFault_.reset();
    if (violation && IsSkipped(violation->invariant, options_.skipped)) violation.reset();
    if (!violation) violation = CheckWindow(*window_, expected_, options_.skipped);
    // The scale is recorded after the checks, so the next step starts with the values the window
    // shows now.
    RecordShownScale();
    // The first violation ends the play, with its step for the report.
    if (violation) {
      result.violation = violation;
      result.step = step;
      return result;
    }
  }
  return result;
}

}  // namespace halvex::test
