/*
 * Tests the main window made by CreateMainForm, each run against a fresh temporary folder that
 * holds the settings file, so no test reads or writes another test's store. Environment points the
 * window at that folder, Store opens the same INI file from outside, and Quiet or Window replace
 * the window's dialogs through Answers so nothing waits for a user. The tests cover defaults
 * written on close, stored values read at start, files named on the command line and opened from
 * Timer1Timer, the close question and its save path, commands pressed with no project open, status
 * bar widths, and errors thrown inside commands.
 */
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"

#include "app/commands/command_groups.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "app/widgets/data_chart.h"
#include "chartext/series_settings_text.h"
#include "engine/base/dyn_array.h"
#include "engine/base/errors.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

class MainFormTest : public ::testing::Test {
 protected:
  // Arguments default to empty, so the window starts with nothing to open; file-type registration
  // stays off here and only the registration test turns it on.
  TMainForm::Environment Environment(QStringList arguments = {}) const {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = std::move(arguments);
    environment.registerFileType = false;
    return environment;
  }
  // Opens the window's main settings file as INI, so a test can seed values before a window exists
  // or read back what a close wrote.
  QSettings Store() const {
    return QSettings(SettingsLocation::InFolder(dir_.path()).mainFile, QSettings::IniFormat);
  }
  // No dialog of Window waits for a user: the mesh constructor closes at
  // once, the configuration question is recorded and declined, and the
  // save dialog is cancelled.
  void Quiet(TMainForm& window) {
    // Errors are collected in errors_ rather than shown, so a test can later require that none
    // came up.
    Answers(window).errors = [this](const QString& text) { errors_ << text; };
    Answers(window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(window).confirmation = [this](QWidget*, const QString& text) {
      questions_ << text;
      return false;
    };
    Answers(window).saveDataFile = [](QWidget*, const QStringList&, int&) { return QString(); };
    // Opening another project offers the open one for saving; not saved.
    Answers(window).question = [](QWidget*, const QString&) { return QMessageBox::No; };
  }
  // A window whose close question is answered with Answer and counted.
  std::unique_ptr<TMainForm> Window(QMessageBox::StandardButton answer) {
    // Quiet must run before the question answer is set, because Quiet installs its own answer of
    // No and calling it afterwards would overwrite this one.
    auto window = CreateMainForm(Environment());
    Quiet(*window);
    Answers(*window).question = [this, answer](QWidget*, const QString& text) {
      questions_ << text;
      return answer;
    };
    return window;
  }

  // A new folder per test means each window starts as on a first run, with no settings file.
  QTemporaryDir dir_;
  QStringList questions_;
  QStringList errors_;
};

TEST_F(MainFormTest, FirstStartHasEveryDefaultAndTheCloseWritesEveryValue) {
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  const Project& s = window.project;
  EXPECT_EQ(s.MinRMS, 0.1);
  EXPECT_EQ(s.Ex[0], 0.1);
  EXPECT_EQ(s.IterNumb, 10);
  EXPECT_EQ(s.NormalField, 50000.0);
  EXPECT_EQ(s.Inclination, 90);
  EXPECT_TRUE(window.LastPath.isEmpty());
  // Each mode starts from the look of the freshly created curves and view.
  const QString sectionLook = QString::fromStdString(window.TModelSection2d1->SettingsToString());
  const QString obsLook = SeriesSettingsText(*window.Chart1->ObsSeries());
  const QString calcLook = SeriesSettingsText(*window.Chart1->CalcSeries());
  ASSERT_FALSE(sectionLook.isEmpty());
  // The two series looks must differ, or the table below could not tell the observed-curve keys
  // from the computed-curve keys.
  ASSERT_NE(obsLook, calcLook);
  // No computation has run, so the close asks nothing and goes straight to writing the settings.
  ASSERT_TRUE(window.close());

  struct Value {
    const char* name;
    QString text;
  };
  // Twenty-eight keys; the count check below also fails if the close writes any key not listed
  // here.
  const Value expected[] = {
      {"LastPath", QString()},       {"osersettings0", obsLook},   {"osersettings1", obsLook},
      {"tsersettings0", calcLook},   {"tsersettings1", calcLook}, {"modelsetting0", sectionLook},
      {"modelsetting1", sectionLook},  {"minRMS", "0.1"},            {"useRms", "1"},
      {"ex0", "0.1"},                {"ex1", "0.1"},               {"IterNumb", "10"},
      {"UseIterNumb", "1"},          {"minres", "-50"},            {"maxres", "50"},
      {"eminres", "-50"},            {"emaxres", "50"},            {"robustweights", "1"},
      {"DepthResolution", "0"},      {"DampingFac", "0.1"},        {"alfa", "0.1"},
      {"inversionstyle", "0"},       {"extedge", "0"},             {"FlatnessRatio", "1"},
      {"nfield", "50000"},           {"incl", "90"},               {"decl", "0"},
      {"azim", "0"},
  };
  const QSettings store = Store();
  EXPECT_EQ(store.allKeys().size(), static_cast<qsizetype>(std::size(expected)));
  for (const Value& v : expected) {
    const QString name = QString::fromLatin1(v.name);
    EXPECT_TRUE(store.contains(name)) << v.name;
    EXPECT_EQ(store.value(name).toString(), v.text) << v.name;
  }
}

TEST_F(MainFormTest, StartRegistersTheProjectFileTypeForTheUser) {
  // Both XDG variables are saved so they can be put back after the window has registered its
  // files.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
  const QDir data(QDir(dir_.path()).filePath(QStringLiteral("data")));
  // Pointing the user data folder into the temporary folder keeps the desktop entry, MIME package
  // and icon out of the real home.
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  // No installed entry: the folder of the system's entries is empty.
  qputenv("XDG_DATA_DIRS", QDir(dir_.path()).filePath(QStringLiteral("system")).toLocal8Bit());
  TMainForm::Environment environment = Environment();
  environment.registerFileType = true;
  // The path holds a space, which the Exec line of the desktop entry must quote.
  environment.programPath = QStringLiteral("/opt/Halvex 2d/halvex2d");
  { const std::unique_ptr<TMainForm> window = CreateMainForm(environment); }
  qputenv("XDG_DATA_HOME", saved);
  // An empty saved value is treated as unset, so a variable that was absent before is removed
  // again rather than left defined and empty.
  if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_DIRS", savedDirs);
  if (savedDirs.isEmpty()) qunsetenv("XDG_DATA_DIRS");

  QFile entry(data.filePath(QStringLiteral("applications/halvex2d.desktop")));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  // Per the desktop entry format, %f stands for one file handed to the program when a project is
  // opened from the desktop.
  EXPECT_TRUE(entry.readAll().contains("\nExec=\"/opt/Halvex 2d/halvex2d\" %f\n"));
  EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("mime/packages/halvex2d.xml"))));
  EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("icons/hicolor/128x128/apps/halvex2d.png"))));
}

// Only some keys are seeded; Ex[0] keeps its default of 0.1 while Ex[1] takes the stored 0.7, so
// each key is read on its own.
TEST_F(MainFormTest, StoredValuesAreTakenAtStart) {
  {
    QSettings store = Store();
    store.setValue(QStringLiteral("minRMS"), 0.02);
    store.setValue(QStringLiteral("inversionstyle"), 4);
    store.setValue(QStringLiteral("ex1"), 0.7);
    store.setValue(QStringLiteral("LastPath"), QStringLiteral("/data/line 7.igm"));
  }
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  EXPECT_EQ(window.project.MinRMS, 0.02);
  // The stored number 4 must come back as the Focused inversion style.
  EXPECT_EQ(window.project.InversionStyle, TInversionStyle::Focused);
  EXPECT_EQ(window.project.Ex[0], 0.1);
  EXPECT_EQ(window.project.Ex[1], 0.7);
  EXPECT_EQ(window.LastPath, QStringLiteral("/data/line 7.igm"));
}

// A file named on the command line that lacks the project extension is passed over without a
// message.
TEST_F(MainFormTest, ArgumentWithAnotherExtensionOpensNothing) {
  QFile other(QDir(dir_.path()).filePath(QStringLiteral("line.dat")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("dist mag_nT\n0 1\n10 2\n");
  other.close();
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment({other.fileName()}));
  TMainForm& window = *madeWindow;
  QStringList errors;
  Answers(window).errors = [&](const QString& text) { errors << text; };
  // The argument arms Timer1; the test calls its handler directly instead of waiting for it to
  // fire.
  ASSERT_TRUE(window.Timer1->isActive());
  window.Timer1Timer();
  EXPECT_FALSE(window.Timer1->isActive());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvex2D"));
  EXPECT_TRUE(window.abcBiSplit1->isHidden());
  EXPECT_TRUE(errors.isEmpty());
}

// Stations at 0 and 10 (magnetic) and 0 and 5 (gravity).
constexpr char kBothFields[] =
    "start_d_mag\n0 10 0\n10 12 0\nend_d_mag\nstart_d_grav\n0 0.1 0\n5 0.2 0\nend_d_grav\n";

// Writes text to name inside dir and returns the full path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const char* text) {
  const QString path = QDir(dir.path()).filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
  return path;
}

TEST_F(MainFormTest, ProjectNamedOnTheCommandLineIsOpenedOnce) {
  const QString path = WriteFile(dir_, QStringLiteral("Line 4.IGM"), kBothFields);
  // Splitting on the space hands the path over as two arguments, so the window must join them back
  // into one file name; the upper-case extension must be accepted as well.
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment(path.split(QLatin1Char(' '))));
  TMainForm& window = *madeWindow;
  Quiet(window);
  window.Timer1Timer();
  EXPECT_FALSE(window.Timer1->isActive());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvex2D - [") + path + QLatin1Char(']'));
  EXPECT_FALSE(window.abcBiSplit1->isHidden());
  // Three positions, matching the distinct distances 0, 5 and 10 across both fields of
  // kBothFields.
  EXPECT_EQ(window.project.XPositions.size(), 3u);
  EXPECT_EQ(window.project.FieldMode, kMagneticMode);
  // The opening computes the forward problem, which takes the new geometry.
  EXPECT_TRUE(window.project.ProjectReady);
  EXPECT_FALSE(window.project.GeometryChanged);
  EXPECT_TRUE(window.SpeedButton5->isVisible() && window.SpeedButton7->isVisible());
}

// The dialog answers good, then bad, then nothing; a file with only topography must leave the good
// project open.
TEST_F(MainFormTest, OpenDataWithoutObservationsKeepsTheOpenProject) {
  const QString good = WriteFile(dir_, QStringLiteral("good.igm"), kBothFields);
  const QString bad = WriteFile(dir_, QStringLiteral("bad.igm"), "start_topo\n0 1\nend_topo\n");
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  Quiet(window);
  QStringList messages;
  Answers(window).messages = [&](const QString& text) { messages << text; };
  QString chosen = good;
  QStringList offered;
  Answers(window).dataFile = [&](QWidget*, const QString& initial) {
    offered << initial;
    return chosen;
  };
  window.SpeedButton2->trigger();
  chosen = bad;
  window.SpeedButton2->trigger();
  chosen.clear();
  window.SpeedButton2->trigger();

  // LastPath follows each choice even when the file fails to load, so the third dialog starts at
  // the bad file.
  EXPECT_EQ(offered, (QStringList{QString(), good, bad}));  // the dialog starts at the last choice
  // The message names the file and what is wrong with it on a second line.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error in data file...\n") +
                                     QDir::toNativeSeparators(bad) + QStringLiteral(": ")))
      << messages[0].toStdString();
  EXPECT_EQ(window.project.CurrentFile, good);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvex2D - [") + good + QLatin1Char(']'));
  EXPECT_EQ(window.LastPath, bad);
}

TEST_F(MainFormTest, YesSavesBeforeClosingAndNeverClosesWithoutASave) {
  // The window is shown so that isVisible can tell whether a refused close really kept it open.
  const auto window = Window(QMessageBox::Yes);
  window->project.ProjectReady = true;
  window->show();
  int saves = 0;
  bool saved = false;
  window->SaveData = [&] {
    ++saves;
    return saved;
  };
  // SaveData returns false here, so the Yes answer leads to a failed save and the close is
  // refused.
  EXPECT_FALSE(window->close());  // the save was cancelled: the work is kept
  // A save that fails with an error keeps the work as well.
  QStringList errors;
  Answers(*window).errors = [&](const QString& text) { errors << text; };
  window->SaveData = [&]() -> bool {
    ++saves;
    // A thrown error must reach the errors answer once and refuse the close instead of escaping
    // the close handler.
    throw IndexError(3, 2);
  };
  window->SaveFilterIndex = 3;
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(window->SaveFilterIndex, 3);  // the user's entry for other saves comes back
  window->SaveData = [&] {
    ++saves;
    return saved;
  };
  saved = true;
  EXPECT_TRUE(window->close());
  // One save per close attempt: the cancelled one, the throwing one and the successful one.
  EXPECT_EQ(saves, 3);
}

TEST_F(MainFormTest, CloseAsksOnlyAfterAComputationAndCancelKeepsTheWindow) {
  // With no computation done the close asks no question, even though the prepared answer would be
  // Cancel.
  const auto plain = Window(QMessageBox::Cancel);
  plain->show();
  EXPECT_TRUE(plain->close());
  EXPECT_TRUE(questions_.isEmpty());

  // The first window's close wrote the settings file; removing it lets the check below see only
  // what the second window writes.
  QFile::remove(SettingsLocation::InFolder(dir_.path()).mainFile);
  const auto computed = Window(QMessageBox::Cancel);
  computed->project.ProjectReady = true;
  computed->show();
  EXPECT_FALSE(computed->close());
  EXPECT_TRUE(computed->isVisible());
  EXPECT_EQ(questions_, QStringList{QStringLiteral("Save changes to project?")});
  // Cancel refuses the close before any settings are written.
  EXPECT_FALSE(Store().contains(QStringLiteral("minRMS")));  // nothing stored yet

  Answers(*computed).question = [](QWidget*, const QString&) { return QMessageBox::No; };
  // No closes without saving the project but still writes the settings.
  EXPECT_TRUE(computed->close());
  EXPECT_TRUE(Store().contains(QStringLiteral("minRMS")));
}

// A new user presses the tool bar before opening anything: each command
// that needs a project says so, naming itself, and nothing changes.
TEST_F(MainFormTest, CommandsThatNeedAProjectSaySoBeforeOneIsOpen) {
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  Quiet(window);
  QStringList messages;
  Answers(window).messages = [&messages](const QString& text) { messages << text; };
  // Toolbar and menu commands are mixed; the two save entries share one caption, so each must name
  // the command it belongs to.
  const std::pair<QAction*, const char*> commands[] = {
      {window.SpeedButton6, "Forward problem"},     {window.abcToolbarButton1, "Start inversion"},
      {window.SpeedButton8, "UnDo"},                {window.SpeedButton3, "Save data"},
      {FindAction(window, QStringLiteral("Savefile1")), "Save data"},
      {FindAction(window, QStringLiteral("Editfile1")), "Edit file"}};
  for (const auto& [action, caption] : commands) {
    SCOPED_TRACE(caption);
    messages.clear();
    action->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QLatin1String(caption) + QStringLiteral(" needs a project, and none is open.")))
        << messages[0].toStdString();
  }
  // No command may go through the error path while it only reports the missing project.
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(window.abcBiSplit1->isHidden());
}

// On a narrow window the read-outs give way and the run's result stays
// whole; on a wide one every panel has its own width.
TEST_F(MainFormTest, TheRunsResultStaysWholeOnANarrowWindow) {
  // Position, value and run texts go to panels 1, 3 and 5, then the window is resized from wide to
  // narrow.
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  Quiet(window);
  const QString result = QStringLiteral("Done... Iter 30 RMS 2.46E-29");
  window.SetStatusText(1, QStringLiteral("X:1234.5 Z:-150.2 cellX:45 cellZ:12"));
  window.SetStatusText(3, QStringLiteral("Value: 0.0123 [-0.5 .. 0.5]"));
  window.SetStatusText(5, result);
  window.show();
  const auto* run = window.findChild<QLabel*>(QStringLiteral("StatusPanel5"));
  const auto* position = window.findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  ASSERT_NE(run, nullptr);
  ASSERT_NE(position, nullptr);
  for (const int width : {1600, 640, 480}) {
    SCOPED_TRACE(width);
    window.resize(width, 500);
    // Posted layout requests are flushed so the labels have their new sizes before they are
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The run label must have room for its whole text and end inside the status bar at every
    // width.
    EXPECT_GE(run->contentsRect().width(), run->fontMetrics().horizontalAdvance(result));
    EXPECT_LE(run->geometry().right(), window.statusBar()->width());
    if (width == 1600) {
      // At 1600 pixels the position panel has grown to its maximum width.
      EXPECT_EQ(position->width(), position->maximumWidth());
    }
  }
}

// ConnectCommand wraps each command so an exception is turned into an error message and later
// commands still run.
TEST_F(MainFormTest, AFailingCommandIsReportedAndTheWindowGoesOn) {
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  QStringList errors;
  Answers(window).errors = [&](const QString& text) { errors << text; };
  QAction failing;
  QAction working;
  int worked = 0;
  window.ConnectCommand(&failing, DuringRun::GoesOn, [] {
    DynArray<double> values(4);
    // Index -1 on a four-element DynArray throws, and its text is passed on as the message.
    values[-1] = 0.0;
  });
  window.ConnectCommand(&working, DuringRun::GoesOn, [&] { ++worked; });
  failing.trigger();
  working.trigger();
  EXPECT_EQ(errors, QStringList{QStringLiteral("Index -1 is outside an array of length 4")});
  EXPECT_EQ(worked, 1);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The section's InputBox is answered by the window's input answer, so one replacement covers both;
// the prompt is passed through and the answer's value comes back.
TEST_F(MainFormTest, InputBoxesOfWindowAndSectionGoThroughOneSeam) {
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(Environment());
  TMainForm& window = *madeWindow;
  QStringList prompts;
  Answers(window).input = [&](QWidget*, const QString&, const QString& prompt, QString& value) {
    prompts << prompt;
    value = QStringLiteral("42");
    return true;
  };
  QString answer;
  EXPECT_TRUE(window.TModelSection2d1->InputBox(nullptr, QStringLiteral("c"), QStringLiteral("p"), answer));
  EXPECT_EQ(answer, QStringLiteral("42"));
  EXPECT_EQ(prompts, QStringList{QStringLiteral("p")});
  // FindAction throws std::logic_error for a name no action carries, rather than returning null.
  EXPECT_THROW(FindAction(window, QStringLiteral("NoSuchCommand1")), std::logic_error);
  EXPECT_NE(FindAction(window, QStringLiteral("Programsetup1")), nullptr);
}

}  // namespace
}  // namespace halvex
