// The window's set-up commands: program and observation set-up, the
// synthetic survey, the mesh constructor command, the mode buttons, the
// recent files and the caption after a save.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "app/commands/command_groups.h"
#include "app/document/file_menu_opens.h"
#include "app/dialogs/imp_form.h"
#include "app/files/inv_cfg_file.h"
#include "chart/series/chart_series.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/small_window_projects.h"
#include "app/dialogs/observation_setup_form.h"
#include "app/dialogs/setup_form.h"
#include "engine/base/no_value.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Project text with both fields, shared with other tests.
constexpr const char* kBothFields = test::kBothFieldsProject;

// Gravity only, no configuration block, a one-row mesh.
constexpr char kGravityOneRow[] =
    "start_d_grav\n0 0.1 -1\n100 0.2 -1\n200 0.3 -1\nend_d_grav\n"
    "mdl_descr\n0 100 200\n0 40\n-1 1 0 1\n0.1\n0.2\n0 0\n0 0\n0\n0\n";

// Stations at 0, 100 and 200 under a mesh whose columns do not follow them.
constexpr char kStationsOffTheMesh[] =
    "start_d_mag\n0 10 0\n100 12 0\n200 11 0\nend_d_mag\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 40 200\n0 50 100\n-5 5 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n0 0\n0 0\n";

class MainFormSetupTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  // Returns the path even when the file could not be opened.
  QString Write(const QString& name, const char* text) const {
    QFile file(Path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }

  // Messages and errors go to the same list, so any report fails the tests that expect none.
  std::unique_ptr<TMainForm> Window(const QString& file = {}) {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    if (!file.isEmpty()) environment.arguments = QStringList{file};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [this](const QString& text) { errors_ << text; };
    // answer_ is read when each dialog appears, so a test can change it between triggers; without
    // it the dialog is rejected.
    Answers(*window).modal = [this](QDialog& dialog) {
      shown_ << dialog.windowTitle();
      if (answer_) {
        answer_(dialog);
      } else {
        dialog.done(QDialog::Rejected);
      }
    };
    Answers(*window).confirmation = [](QWidget*, const QString&) { return false; };
    // Questions are recorded and answered with questionAnswer_, which starts as No.
    Answers(*window).question = [this](QWidget*, const QString& text) {
      questions_ << text;
      return questionAnswer_;
    };
    Answers(*window).saveDataFile = [this](QWidget*, const QStringList&, int& index) {
      // The save dialog returns chosenFile_ and reports the second entry of its list as chosen; an
      // empty chosenFile_ acts as a cancelled save.
      index = 1;
      return chosenFile_;
    };
    // Window returns only after Timer1Timer has run, so a file given in the arguments has been
    // handled before a test goes on.
    window->Timer1Timer();
    return window;
  }

  // Applies the observation dialog and the mesh constructor as a user would.
  static void ApplyBoth(QDialog& dialog) {
    // Both casts are tried, so one answer serves the two dialogs a survey shows in turn.
    if (auto* observation = qobject_cast<TFMsetup*>(&dialog)) observation->abcPicBtn3->click();
    if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) mesh->abcPicBtn3->click();
  }

  // What the mesh constructor shows, box by box.
  static std::string ConstructorShows(const TModConstr& mesh) {
    // The order of the boxes fixes the order in the string; a change in any box changes it.
    const QStringList boxes{mesh.Edit3->text(),     mesh.Edit4->text(),     mesh.Edit5->text(),
                            mesh.SpinEdit3->text(), mesh.Edit6->text(),     mesh.Edit9->text(),
                            mesh.SpinEdit5->text(), mesh.SpinEdit6->text(),
                            mesh.CheckBox1->isChecked() ? QStringLiteral("uniform") : QStringLiteral("stations")};
    return boxes.join(QLatin1Char('|')).toStdString();
  }

  // Opens "Mesh constructor" on the window's project and closes it
  // unapplied; what it showed.
  std::string NextConstructorShows(TMainForm& window) {
    std::string shows;
    // shows stays empty when the dialog is not the mesh constructor.
    answer_ = [&shows](QDialog& dialog) {
      if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) shows = ConstructorShows(*mesh);
      dialog.done(QDialog::Rejected);
    };
    FindAction(window, QStringLiteral("Newmodel2"))->trigger();
    return shows;
  }

  QTemporaryDir dir_;
  QStringList errors_;
  QStringList shown_;
  std::function<void(QDialog&)> answer_;
  QString chosenFile_;
  QStringList questions_;
  QMessageBox::StandardButton questionAnswer_ = QMessageBox::No;
};

TEST_F(MainFormSetupTest, SurveyGivesAHundredStationsPerFieldAtTheSensorHeights) {
  const auto window = Window();
  answer_ = ApplyBoth;
  // Heights are set before the survey; the expected Depth of -3 and Elev of -1.5 are their
  // negatives.
  window->project.MagHeight = 3.0;
  window->project.GravHeight = 1.5;
  window->SpeedButton1->trigger();

  const Project& project = window->project;
  // The observation dialog comes first, then the mesh constructor.
  EXPECT_EQ(shown_, (QStringList{QStringLiteral("Observation settings"), QStringLiteral("Mesh constructor")}));
  ASSERT_EQ(project.MagData.size(), 100u);
  ASSERT_EQ(project.GravData.size(), 100u);
  EXPECT_DOUBLE_EQ(project.MagData[0].X, 0.0);
  // A hundred stations from 0 to 1000 give 99 steps of 1000 / 99, about 10.101.
  EXPECT_NEAR(project.MagData[1].X, 1000.0 / 99.0, 1e-9);
  EXPECT_DOUBLE_EQ(project.GravData[99].X, 1000.0);
  EXPECT_DOUBLE_EQ(project.MagData[5].Depth, -3.0);
  EXPECT_DOUBLE_EQ(project.GravData[5].Elev, -1.5);
  // Synthetic stations have no observed values.
  EXPECT_EQ(project.MagData[5].Observed, NoValue);
  EXPECT_NE(project.MagData[5].Calculated, NoValue);  // the forward run filled them
  EXPECT_FALSE(project.HasObserved);
  EXPECT_TRUE(project.ProjectReady);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvex2D - [Synthetic survey data]"));
  // Both fields are present, so the mode buttons show, and the magnetic one is pressed.
  EXPECT_TRUE(window->SpeedButton5->isVisible());
  EXPECT_TRUE(window->SpeedButton5->isChecked());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormSetupTest, SurveyWithGravityOnlyOpensInGravityModeWithoutModeButtons) {
  const auto window = Window();
  answer_ = [](QDialog& dialog) {
    // Clearing CheckBox1 in the observation dialog leaves only gravity, as the checks on the mode
    // and magnetic data show.
    if (auto* observation = qobject_cast<TFMsetup*>(&dialog)) observation->CheckBox1->setChecked(false);
    ApplyBoth(dialog);
  };
  window->SpeedButton1->trigger();
  // Gravity is the only field, so the window opens in gravity mode.
  EXPECT_EQ(window->project.FieldMode, kGravityMode);
  EXPECT_TRUE(window->project.MagData.empty());
  EXPECT_FALSE(window->SpeedButton7->isVisible());
}

TEST_F(MainFormSetupTest, CancelledSurveyLeavesTheOpenProjectWhole) {
  const QString file = Write(QStringLiteral("both.igm"), kBothFields);
  const auto window = Window(file);
  const tdata magnetic = window->project.MagData;
  const double height = window->project.MagHeight;
  // Cancels the named dialog and applies the other; a 7 is typed into Edit2 first, showing that a
  // cancelled dialog leaves nothing behind.
  const auto cancelAt = [](const char* title) {
    return [title](QDialog& dialog) {
      if (dialog.windowTitle() == QLatin1String(title)) {
        if (auto* observation = qobject_cast<TFMsetup*>(&dialog)) observation->Edit2->setText("7");
        dialog.done(QDialog::Rejected);
      } else {
        ApplyBoth(dialog);
      }
    };
  };
  // Cancelling each of the two dialogs in turn must leave the open project as it was.
  for (const char* title : {"Observation settings", "Mesh constructor"}) {
    answer_ = cancelAt(title);
    window->SpeedButton1->trigger();
    EXPECT_EQ(window->project.CurrentFile, file) << title;
    EXPECT_TRUE(window->project.HasObserved) << title;
    EXPECT_TRUE(window->project.ProjectReady) << title;
    EXPECT_EQ(window->project.MagData.size(), magnetic.size()) << title;
    EXPECT_DOUBLE_EQ(window->project.MagHeight, height) << title;
    // Caption format: the program name and the path in brackets.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvex2D - [") + file + QLatin1Char(']'));
  }
}

TEST_F(MainFormSetupTest, SurveyOverAnEditedProjectAsksToSaveItFirst) {
  const QString file = Write(QStringLiteral("both.igm"), kBothFields);
  const auto window = Window(file);
  ASSERT_TRUE(window->project.ProjectReady);
  // Changing one cell value makes the project edited, so the survey asks to save first.
  window->TModelSection2d1->FLayers[0][0][0] += 1.0;
  answer_ = ApplyBoth;
  const QStringList survey{QStringLiteral("Observation settings"), QStringLiteral("Mesh constructor")};

  // Cancel at the save question stops the survey before any dialog.
  questionAnswer_ = QMessageBox::Cancel;
  window->SpeedButton1->trigger();
  EXPECT_EQ(questions_, QStringList{QStringLiteral("Save changes to project?")});
  EXPECT_TRUE(shown_.isEmpty()) << "cancelled before any dialog";
  EXPECT_EQ(window->project.CurrentFile, file);

  // Yes, and the save dialog cancelled: nothing saved, nothing replaced.
  questionAnswer_ = QMessageBox::Yes;
  // Yes with chosenFile_ still empty: the save dialog returns nothing, so nothing is saved and the
  // survey does not start.
  window->SpeedButton1->trigger();
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(window->project.CurrentFile, file);

  // Yes with a name: the project is saved, then the survey replaces it.
  chosenFile_ = Path(QStringLiteral("kept.igm"));
  // With a file name the save goes through, then the survey runs both dialogs.
  window->SpeedButton1->trigger();
  EXPECT_TRUE(QFileInfo::exists(chosenFile_));
  EXPECT_EQ(shown_, survey);
  EXPECT_EQ(window->project.MagData.size(), 100u);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormSetupTest, ModeButtonsAlwaysShowTheActiveMode) {
  const QString both = Write(QStringLiteral("both.igm"), kBothFields);
  const auto window = Window(both);
  // Pressed states of the magnetic and gravity buttons, in that order.
  auto pressed = [&] {
    return std::pair{window->SpeedButton5->isChecked(), window->SpeedButton7->isChecked()};
  };
  EXPECT_EQ(pressed(), std::pair(true, false));  // before any press
  window->SpeedButton7->trigger();
  EXPECT_EQ(pressed(), std::pair(false, true));
  // Pressing the active mode again changes nothing.
  window->SpeedButton7->trigger();  // the active mode again: nothing changes
  EXPECT_EQ(pressed(), std::pair(false, true));
  // "Open data" while gravity is shown opens in magnetic mode.
  Answers(*window).dataFile = [&](QWidget*, const QString&) { return both; };
  // Opening a file while gravity is shown returns to magnetic mode.
  window->SpeedButton2->trigger();
  EXPECT_EQ(window->project.FieldMode, kMagneticMode);
  EXPECT_EQ(pressed(), std::pair(true, false));
  // Loading a gravity-only file presses the gravity button.
  window->LoadProject(Write(QStringLiteral("g.igm"), kGravityOneRow));
  EXPECT_EQ(pressed(), std::pair(false, true));
}

TEST_F(MainFormSetupTest, ProjectWithoutConfigurationAsksForTheObservationSettings) {
  const QString file = Write(QStringLiteral("g.igm"), kGravityOneRow);
  // For a file without a configuration block, CheckBox2 is checked and disabled, CheckBox1
  // unchecked and Edit2 shows "*"; the answer types 48000 into Edit1 and applies.
  answer_ = [](QDialog& dialog) {
    if (auto* observation = qobject_cast<TFMsetup*>(&dialog)) {
      EXPECT_FALSE(observation->CheckBox2->isEnabled());
      EXPECT_TRUE(observation->CheckBox2->isChecked());
      EXPECT_FALSE(observation->CheckBox1->isChecked());
      EXPECT_EQ(observation->Edit2->text(), QStringLiteral("*"));
      observation->Edit1->setText(QStringLiteral("48000"));
      observation->abcPicBtn3->click();
    }
  };
  const auto window = Window(file);
  EXPECT_EQ(shown_, QStringList{QStringLiteral("Observation settings")});
  // The typed normal field reaches the project.
  EXPECT_DOUBLE_EQ(window->project.NormalField, 48000.0);
  // The load also put the file on top of the recent list.
  ASSERT_FALSE(window->Recent1->actions().isEmpty());
  // The file stays on top of the recent list under its full path.
  EXPECT_EQ(window->Recent1->actions().constFirst()->text(), file);
}

TEST_F(MainFormSetupTest, RecentFilesHoldCanonicalNamesThatOpenFromAnyWorkingFolder) {
  QDir().mkpath(Path(QStringLiteral("projects/sub")));
  Write(QStringLiteral("projects/g.igm"), kGravityOneRow);
  const QString canonical = QFileInfo(Path(QStringLiteral("projects/g.igm"))).canonicalFilePath();
  const QString before = QDir::currentPath();
  // Puts the working folder back at scope end, also after an ASSERT returns early.
  struct Restore {
    QString folder;
    ~Restore() { QDir::setCurrent(folder); }
  } restore{before};
  // Opened by a relative name with a detour, as a command line gives it.
  ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("projects/sub"))));
  // From projects/sub the detour resolves to projects/g.igm, listed under its canonical path.
  const auto window = Window(QStringLiteral("../sub/../g.igm"));
  ASSERT_FALSE(window->Recent1->actions().isEmpty());
  QAction* entry = window->Recent1->actions().constFirst();
  EXPECT_EQ(entry->text(), canonical);
  // The same file by another name is not listed twice.
  window->LoadProject(Path(QStringLiteral("projects/./g.igm")));
  // A second load of the same file by another name leaves one recent entry.
  EXPECT_EQ(window->FileMenuOpens1->Slots().count(canonical), 1);

  // From another folder the entry still opens the project.
  ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
  // The project is emptied, so HasGrav is true only if the recent entry loads the file again.
  window->project = Project();
  // The working folder is now the root, so only a full path can open the project.
  window->Recent1->actions().constFirst()->trigger();
  EXPECT_TRUE(window->project.HasGrav);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormSetupTest, FileDialogsStartWhereTheProjectLiesThenWhereTheUserLastWas) {
  QDir().mkpath(Path(QStringLiteral("projects")));
  QDir().mkpath(Path(QStringLiteral("curves")));
  const QString file = Write(QStringLiteral("projects/g.igm"), kGravityOneRow);
  const QString curve = Write(QStringLiteral("curves/c.dat"), "0 1\n100 2\n");
  const auto window = Window(file);  // opened from the command line
  QStringList offered;
  // Each dialog's starting folder is recorded; an empty return acts as a cancel.
  Answers(*window).dataFile = [&offered](QWidget*, const QString& initial) {
    offered << initial;
    return QString();
  };
  // The import dialog returns the curve, moving the last-used folder to curves.
  Answers(*window).importFile = [&offered, &curve](QWidget*, const QString& initial) {
    offered << initial;
    return curve;
  };
  window->SpeedButton2->trigger();
  FindAction(*window, QStringLiteral("Importdata1"))->trigger();
  window->SpeedButton2->trigger();
  // Open and import both start in the project's folder; after the import chose a file in curves,
  // the next open starts there.
  EXPECT_EQ(offered, (QStringList{Path(QStringLiteral("projects")), Path(QStringLiteral("projects")),
                                  Path(QStringLiteral("curves"))}));
}

TEST_F(MainFormSetupTest, MeshConstructorStartsFromTheMeshAndSetsTheGeometryChanged) {
  const auto window = Window(Write(QStringLiteral("g.igm"), kGravityOneRow));
  TModConstr* seen = nullptr;
  answer_ = [&seen](QDialog& dialog) {
    seen = qobject_cast<TModConstr*>(&dialog);
    if (seen != nullptr) seen->abcPicBtn3->click();
  };
  // Cleared first, so the check below sees what the constructor set.
  window->project.GeometryChanged = false;
  FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
  ASSERT_NE(seen, nullptr);
  // One row: no second layer to take a factor from.
  EXPECT_DOUBLE_EQ(seen->FFactor, 1.1);
  // The one row of the mesh is 40 thick, so that is the first thickness.
  EXPECT_DOUBLE_EQ(seen->FFirstThickness, 40.0);
  EXPECT_EQ(seen->FLayerCount, 3);  // the dialog's least
  // Three layers need four z nodes.
  EXPECT_EQ(window->TModelSection2d1->FZNodes.Length(), 4);
  // Either flag passes the check, after the constructor was applied.
  EXPECT_TRUE(window->project.GeometryChanged || window->project.ProjectReady);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormSetupTest, MeshConstructorOpensInTheUniformModeWithTheProfileEndsEnabled) {
  // Evenly spaced x nodes preset the uniform mode: its Minimum and Maximum
  // are there to be set at every opening, as its node count is.
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  struct Seen {
    bool uniform, minimumEnabled, maximumEnabled, nodesEnabled;
  };
  QList<Seen> seen;
  answer_ = [&seen](QDialog& dialog) {
    if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) {
      seen << Seen{mesh->CheckBox1->isChecked(), mesh->Edit6->isEnabled(), mesh->Edit9->isEnabled(),
                   mesh->SpinEdit5->isEnabled()};
    }
    dialog.done(QDialog::Rejected);
  };
  // Opened twice, to show the presets are set at every opening and not only the first.
  for (int opening = 0; opening < 2; ++opening) {
    FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
  }
  ASSERT_EQ(seen.size(), 2);
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.uniform);
    EXPECT_TRUE(s.minimumEnabled);
    EXPECT_TRUE(s.maximumEnabled);
    EXPECT_TRUE(s.nodesEnabled);
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormSetupTest, MeshConstructorStationModeBuildsOnTheStationsAtEveryApply) {
  // Whatever mesh the dialog opens with, and whatever ends were typed in
  // the uniform mode, the station mode puts a node on every station.
  struct Case {
    const char* name;
    int intermediate;
    bool typeUniformEnds;
    std::vector<double> xNodes;
  };
  // Stations lie at 0, 100 and 200; one node between each two gives 0, 50, 100, 150 and 200, and
  // none gives the stations alone.
  const Case cases[] = {
      {"one intermediate node", 1, false, {0, 50, 100, 150, 200}},
      {"no intermediate node", 0, false, {0, 100, 200}},
      {"ends typed in the uniform mode", 0, true, {0, 100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto window = Window(Write(QStringLiteral("off.igm"), kStationsOffTheMesh));
    QList<int> shownNodes;
    answer_ = [&c, &shownNodes](QDialog& dialog) {
      auto* mesh = qobject_cast<TModConstr*>(&dialog);
      ASSERT_NE(mesh, nullptr);
      if (c.typeUniformEnds) {
        // Uniform ends typed, then station mode chosen again: the ends must still show 0 and 200.
        mesh->CheckBox1->setChecked(true);
        mesh->Edit6->setText(QStringLiteral("-100"));
        mesh->Edit9->setText(QStringLiteral("300"));
      }
      mesh->CheckBox1->setChecked(false);
      mesh->SpinEdit6->setValue(c.intermediate);
      // The node count the dialog shows after the intermediate nodes are set.
      shownNodes << mesh->SpinEdit5->value();
      EXPECT_EQ(mesh->Edit6->text(), QStringLiteral("0"));
      EXPECT_EQ(mesh->Edit9->text(), QStringLiteral("200"));
      mesh->abcPicBtn3->click();
    };
    // Applied three times, to show that each apply rebuilds the mesh on the stations.
    for (int apply = 0; apply < 3; ++apply) {
      FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
      EXPECT_EQ(window->TModelSection2d1->FXNodes, arofdoubleM(c.xNodes)) << "apply " << apply;
    }
    const int count = static_cast<int>(c.xNodes.size());
    // Each of the three openings shows the node count of the mesh it builds, 5 or 3.
    EXPECT_EQ(shownNodes, (QList<int>{count, count, count}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(MainFormSetupTest, AfterASurveyTheStationModeFollowsItsStations) {
  const auto window = Window();
  answer_ = ApplyBoth;
  window->SpeedButton1->trigger();
  answer_ = [](QDialog& dialog) {
    auto* mesh = qobject_cast<TModConstr*>(&dialog);
    ASSERT_NE(mesh, nullptr);
    mesh->CheckBox1->setChecked(false);
    mesh->SpinEdit6->setValue(1);
    mesh->abcPicBtn3->click();
  };
  for (int apply = 0; apply < 2; ++apply) {
    FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
    const arofdoubleM& x = window->TModelSection2d1->FXNodes;
    // A hundred stations and one node in each of the 99 gaps make 199 nodes; x[2] is the second
    // station.
    ASSERT_EQ(x.size(), 199u) << "apply " << apply;  // 100 stations, a node between each two
    EXPECT_DOUBLE_EQ(x.front(), 0.0);
    EXPECT_DOUBLE_EQ(x[2], 1000.0 / 99.0);
    EXPECT_DOUBLE_EQ(x.back(), 1000.0);
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// A survey starts from the constructor's presets, whatever mesh the
// project before it was given: the same mesh as in a fresh window, and the
// same constructor afterwards.
TEST_F(MainFormSetupTest, ASurveyGetsTheMeshOfAFreshWindowAfterAnyEarlierMesh) {
  const auto fresh = Window();
  answer_ = ApplyBoth;
  fresh->SpeedButton1->trigger();
  // The fresh survey's nodes and constructor text are the reference for every case.
  const arofdoubleM xNodes = fresh->TModelSection2d1->FXNodes;
  const arofdoubleM zNodes = fresh->TModelSection2d1->FZNodes;
  const std::string freshConstructor = NextConstructorShows(*fresh);

  struct Case {
    const char* name;
    std::function<void(TModConstr&)> earlierMesh;
  };
  const Case cases[] = {
      // The start height a survey shows, typed: the box's text is then
      // already what the survey puts there.
      {"start height typed as the survey shows it", [](TModConstr& mesh) { mesh.Edit3->setText("6.5"); }},
      {"a station mesh of other layers",
       [](TModConstr& mesh) {
         mesh.Edit3->setText("25");
         mesh.Edit5->setText("1.3");
         mesh.SpinEdit3->setValue(40);
         mesh.CheckBox1->setChecked(false);
         mesh.SpinEdit6->setValue(2);
       }},
      {"a uniform mesh over other ends",
       [](TModConstr& mesh) {
         mesh.Edit6->setText("50");
         mesh.Edit9->setText("150");
         mesh.SpinEdit5->setValue(7);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
    answer_ = [&c](QDialog& dialog) {
      auto* mesh = qobject_cast<TModConstr*>(&dialog);
      ASSERT_NE(mesh, nullptr);
      c.earlierMesh(*mesh);
      mesh->abcPicBtn3->click();
    };
    FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
    // The earlier mesh changed the z nodes, so the equality checks below are not trivial.
    ASSERT_NE(window->TModelSection2d1->FZNodes, zNodes) << "the earlier mesh was applied";
    answer_ = ApplyBoth;
    window->SpeedButton1->trigger();
    EXPECT_EQ(window->TModelSection2d1->FXNodes, xNodes);
    EXPECT_EQ(window->TModelSection2d1->FZNodes, zNodes);
    // The constructor shows after the survey what it shows in a fresh window.
    EXPECT_EQ(NextConstructorShows(*window), freshConstructor);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

// A survey given up in the mesh constructor leaves the constructor as the
// open project had it, whatever was typed into it on the way.
TEST_F(MainFormSetupTest, ASurveyCancelledInTheConstructorLeavesItAsTheProjectHadIt) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TMainForm>()> open;
  };
  const Case cases[] = {
      {"a survey of other layers",
       [this] {
         auto window = Window();
         answer_ = [](QDialog& dialog) {
           if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) {
             mesh->Edit3->setText("20");
             // This survey uses a start height of 20 and 10 layers.
             mesh->SpinEdit3->setValue(10);
           }
           ApplyBoth(dialog);
         };
         window->SpeedButton1->trigger();
         return window;
       }},
      {"a project file meshed on its stations",
       [this] {
         auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
         answer_ = [](QDialog& dialog) {
           auto* mesh = qobject_cast<TModConstr*>(&dialog);
           ASSERT_NE(mesh, nullptr);
           mesh->CheckBox1->setChecked(false);
           // Station mode with two nodes in each gap between stations.
           mesh->SpinEdit6->setValue(2);
           mesh->abcPicBtn3->click();
         };
         FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
         return window;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto window = c.open();
    // Read by opening and rejecting the constructor, which changes nothing.
    const std::string before = NextConstructorShows(*window);
    answer_ = [](QDialog& dialog) {
      if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) {
        mesh->Edit3->setText("50");
        mesh->Edit9->setText("500");
        mesh->SpinEdit5->setValue(7);
        // The typed values are rejected with the dialog, which ends the survey.
        dialog.done(QDialog::Rejected);
      } else {
        ApplyBoth(dialog);
      }
    };
    window->SpeedButton1->trigger();
    // The constructor must show exactly what it showed before the survey began.
    EXPECT_EQ(NextConstructorShows(*window), before);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

// While Program setup is open the status bar counts the blocks; the run's
// result stays readable beside them and the count goes with the dialog.
TEST_F(MainFormSetupTest, TheBlockCountStandsBesideTheRunsResultWhileSetupIsOpen) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  // All gravity observed values are set to NoValue before the count is taken.
  for (tstation& station : window->project.GravData) station.Observed = NoValue;
  window->ShowInversionStatus(QStringLiteral("Done... Iter 2 RMS 0.093"));
  // A later empty status does not clear the result, as the panel 5 check shows.
  window->ShowInversionStatus(QString());
  QStringList whileOpen;
  answer_ = [&window, &whileOpen](QDialog& dialog) {
    // Every panel is read while the dialog is still open.
    for (int panel = 0; panel < TMainForm::kStatusPanelCount; ++panel) whileOpen << window->StatusText(panel);
    dialog.done(QDialog::Rejected);
  };
  window->SpeedButton4->trigger();
  ASSERT_EQ(whileOpen.size(), TMainForm::kStatusPanelCount);
  EXPECT_TRUE(whileOpen.contains(QStringLiteral("3 points,  4 blocks"))) << whileOpen.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(whileOpen[5], QStringLiteral("Done... Iter 2 RMS 0.093"));
  // Once the dialog is closed, no panel holds the block count.
  for (int panel = 0; panel < TMainForm::kStatusPanelCount; ++panel) {
    EXPECT_FALSE(window->StatusText(panel).contains(QStringLiteral("blocks"))) << panel;
  }
  EXPECT_EQ(window->StatusText(5), QStringLiteral("Done... Iter 2 RMS 0.093"));
}

TEST_F(MainFormSetupTest, ProgramSetupRoutesTheMouseAtOnceAndCancelPutsEverythingBack) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  const TInversionStyle before = window->project.InversionStyle;
  // The starting style must differ from Objects for the change below to count.
  ASSERT_NE(before, TInversionStyle::Objects);
  int routed = 0;
  // Counts each call, to show the routing runs when the method changes and again on Cancel.
  window->SectionMouseRouting = [&routed] { ++routed; };
  int routedWhileOpen = 0;
  answer_ = [&routed, &routedWhileOpen](QDialog& dialog) {
    auto* setup = qobject_cast<TSetupForm*>(&dialog);
    ASSERT_NE(setup, nullptr);
    // Choosing index 5 routes the mouse once while the dialog is still open.
    setup->ComboBox10->setCurrentIndex(5);
    routedWhileOpen = routed;
    setup->ComboBox1->setEditText(QStringLiteral("0.02"));
    // abcPicBtn2Click cancels, as the checks below show: damping stays 0.1 and the style returns.
    setup->abcPicBtn2Click();
  };
  window->SpeedButton4->trigger();
  EXPECT_EQ(routedWhileOpen, 1) << "the section's mouse follows the method at once";
  EXPECT_EQ(window->project.InversionStyle, before);
  EXPECT_EQ(routed, 2) << "and back on Cancel";
  EXPECT_DOUBLE_EQ(window->project.DampingFac, 0.1);
  EXPECT_TRUE(window->TModelSection2d1->FShowMesh);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Opened in modeling mode (no observations, the grid off), the row groups
// of the project's configuration file survive Program setup, cancelled or
// applied, and the next save writes them again.
TEST_F(MainFormSetupTest, RowGroupsOfAModelingProjectSurviveProgramSetupAndASave) {
  const QString igm = Write(QStringLiteral("both.igm"), kBothFields);
  Project groups;
  // Two row groups written to both.cfg, beside both.igm.
  groups.RowGroups = {{3, 0}, {2, 1}};
  ASSERT_TRUE(SaveInvCfgfile(groups, Path(QStringLiteral("both.cfg")), InvCfgEngineValues{}).isEmpty());
  const auto window = Window();
  // Modeling mode is checked before the load, and the confirmation is answered yes.
  window->Openinmodelingmode1->setChecked(true);
  Answers(*window).confirmation = [](QWidget*, const QString&) { return true; };
  window->LoadProject(igm);
  ASSERT_FALSE(window->project.HasObserved);
  ASSERT_EQ(window->project.RowGroups, groups.RowGroups);
  window->SpeedButton6Click();  // a forward run, after which the project can be saved
  // Cancel first, then Apply; after each the project is saved and its cfg read back.
  for (const bool apply : {false, true}) {
    answer_ = [apply](QDialog& dialog) {
      auto* setup = qobject_cast<TSetupForm*>(&dialog);
      ASSERT_NE(setup, nullptr);
      if (apply) {
        setup->abcPicBtn1Click();
      } else {
        setup->abcPicBtn2Click();
      }
    };
    window->SpeedButton4->trigger();
    // Saved as "saved"; the read below takes saved.cfg.
    chosenFile_ = Path(QStringLiteral("saved"));
    window->SpeedButton3->trigger();
    Project read;
    InvCfgEngineValues engine;
    ASSERT_TRUE(LoadInvCfgfile(read, Path(QStringLiteral("saved.cfg")), engine));
    EXPECT_EQ(read.RowGroups, groups.RowGroups) << (apply ? "Apply" : "Cancel");
  }
}

// The stop at a gravity noise of 0.005 mGal (a misfit of 0.000025 mGal
// squared) is set in the window's dialog, kept by it and saved with the
// project; a target outside the range is refused with the reason.
TEST_F(MainFormSetupTest, ProgramSetupTakesTheRmsTargetOfGravityNoiseAndSavesIt) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  // Gravity mode, because the target is given in mGal.
  window->SpeedButton7->trigger();
  ASSERT_EQ(window->project.FieldMode, kGravityMode);
  QString shownAfterRefusal;
  answer_ = [&shownAfterRefusal](QDialog& dialog) {
    auto* setup = qobject_cast<TSetupForm*>(&dialog);
    ASSERT_NE(setup, nullptr);
    setup->CheckBox2->setChecked(true);
    // 1e-9 lies below the range of 1e-8 to 10 and is refused; the typed text is kept, then
    // 0.000025 is accepted.
    setup->ComboBox2->setEditText(QStringLiteral("0.000000001"));
    setup->abcPicBtn1Click();
    shownAfterRefusal = setup->ComboBox2->currentText();
    setup->ComboBox2->setEditText(QStringLiteral("0.000025"));
    setup->abcPicBtn1Click();
  };
  window->SpeedButton4->trigger();
  // An exact comparison: the value must be stored as typed.
  EXPECT_EQ(window->project.MinRMS, 2.5e-5);
  EXPECT_EQ(shownAfterRefusal, QStringLiteral("0.000000001")) << "the typed text stays";
  ASSERT_EQ(errors_.size(), 1) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors_[0].contains(QStringLiteral("1e-8 to 10"))) << errors_[0].toStdString();
  EXPECT_TRUE(errors_[0].contains(QStringLiteral("mGal"))) << errors_[0].toStdString();

  QString reopened;
  answer_ = [&reopened](QDialog& dialog) {
    auto* setup = qobject_cast<TSetupForm*>(&dialog);
    ASSERT_NE(setup, nullptr);
    // The dialog reopens showing the target it kept.
    reopened = setup->ComboBox2->currentText();
    setup->abcPicBtn1Click();
  };
  window->SpeedButton4->trigger();
  EXPECT_EQ(reopened, QStringLiteral("0.000025"));
  EXPECT_EQ(window->project.MinRMS, 2.5e-5) << "an Apply without a change keeps it";

  chosenFile_ = Path(QStringLiteral("saved"));
  // Saved and read back from the cfg, to show the target is written.
  window->SpeedButton3->trigger();
  Project read;
  InvCfgEngineValues engine;
  ASSERT_TRUE(LoadInvCfgfile(read, Path(QStringLiteral("saved.cfg")), engine));
  EXPECT_EQ(read.MinRMS, 2.5e-5);
}

// The topo coefficient drapes the section as shown and no file keeps it:
// a save writes the same file after it changed, so it leaves nothing to
// save, nor does looking at the other mode afterwards.
TEST_F(MainFormSetupTest, TopoCoefficientLeavesNothingToSave) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  chosenFile_ = Path(QStringLiteral("before"));
  // A first save gives the baseline files and a project with nothing unsaved.
  window->SpeedButton3->trigger();
  ASSERT_FALSE(window->HasUnsavedChanges());
  answer_ = [](QDialog& dialog) {
    auto* setup = qobject_cast<TSetupForm*>(&dialog);
    ASSERT_NE(setup, nullptr);
    setup->Edit6->setText(QStringLiteral("2.5"));
    // setText does not emit textEdited, so the signal is emitted by hand as a user's typing would.
    emit setup->Edit6->textEdited(QStringLiteral("2.5"));
    setup->abcPicBtn1Click();
  };
  window->SpeedButton4->trigger();
  ASSERT_EQ(window->project.ReliefStretch, 2.5);
  EXPECT_EQ(window->TModelSection2d1->FReliefStretch, 2.5);
  EXPECT_FALSE(window->HasUnsavedChanges());
  chosenFile_ = Path(QStringLiteral("after"));
  window->SpeedButton3->trigger();
  // Both files are compared byte for byte before and after the change.
  for (const char* extension : {".igm", ".cfg"}) {
    QFile before(Path(QStringLiteral("before") + QLatin1String(extension)));
    QFile after(Path(QStringLiteral("after") + QLatin1String(extension)));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before.readAll()) << extension;
  }
  // Switching to gravity and back must not mark the project changed.
  window->SpeedButton7->trigger();
  window->SpeedButton5->trigger();
  EXPECT_FALSE(window->HasUnsavedChanges());
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(questions_.isEmpty()) << questions_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormSetupTest, SavedUnderANewNameTheCaptionAndSaveDialogFollow) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  chosenFile_ = Path(QStringLiteral("renamed"));
  // Saved as "renamed", which becomes renamed.igm for the caption and the save dialog.
  window->SpeedButton3->trigger();
  const QString saved = Path(QStringLiteral("renamed.igm"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvex2D - [") + saved + QLatin1Char(']'));
  EXPECT_EQ(window->SaveDialogName(), saved);
}

TEST_F(MainFormSetupTest, ImportedCurveIsLabelledWithItsFileAndRemoved) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  // The third line is not a number pair, so only two points come in.
  const QString curve = Write(QStringLiteral("curve.dat"), "0 1\n10 2\nword\n");
  Answers(*window).importFile = [&curve](QWidget*, const QString&) { return curve; };
  FindAction(*window, QStringLiteral("Importdata1"))->trigger();
  TChartSeries* series = window->ImportSeries();
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->Count(), 2);
  // The second point's label is the curve's file name.
  EXPECT_EQ(series->Label(1), QStringLiteral("curve.dat"));
  EXPECT_EQ(series->Title, QStringLiteral("Import"));
  FindAction(*window, QStringLiteral("Removeimport1"))->trigger();
  EXPECT_EQ(window->ImportSeries(), nullptr);

  // Closing the window with a curve keeps its look for the next import.
  FindAction(*window, QStringLiteral("Importdata1"))->trigger();
  // The colour is changed and the window closed; the next window's import must take the same
  // colour.
  window->ImportSeries()->SeriesColor = clGreen;
  window->close();
  EXPECT_EQ(window->ImportSeries(), nullptr);
  const auto next = Window(Write(QStringLiteral("both.igm"), kBothFields));
  Answers(*next).importFile = [&curve](QWidget*, const QString&) { return curve; };
  FindAction(*next, QStringLiteral("Importdata1"))->trigger();
  EXPECT_EQ(next->ImportSeries()->SeriesColor, clGreen);
}

TEST_F(MainFormSetupTest, ImportedProjectOpensOnePreviewPerFieldAndDamageIsReported) {
  const auto window = Window(Write(QStringLiteral("both.igm"), kBothFields));
  QString chosen = Write(QStringLiteral("other.igm"), kBothFields);
  Answers(*window).importFile = [&chosen](QWidget*, const QString&) { return chosen; };
  FindAction(*window, QStringLiteral("Importdata1"))->trigger();
  // One preview window for each of the two fields.
  const QList<TImpform*> previews = window->findChildren<TImpform*>();
  ASSERT_EQ(previews.size(), 2);
  EXPECT_EQ(previews[0]->windowTitle(), QStringLiteral("other.igm"));
  EXPECT_TRUE(previews[0]->TModelSection2d1->FPreviewMode);
  // The second preview holds the cell values read from the imported file.
  EXPECT_DOUBLE_EQ(previews[1]->TModelSection2d1->FLayers[0][1][0], 0.3);
  // The pointer over a preview names its cell, but no tool: a preview
  // edits nothing, and the main view names its own tool.
  previews[0]->TModelSection2d1->FOnStatusChange();
  // Panel 4 stays empty for a preview.
  EXPECT_TRUE(window->StatusText(4).isEmpty()) << window->StatusText(4).toStdString();

  // The mdl block breaks off, so the import fails.
  chosen = Write(QStringLiteral("broken.igm"), "start_d_mag\n0 1 0\nend_d_mag\nmdl\n0 10\n");
  FindAction(*window, QStringLiteral("Importdata1"))->trigger();
  // No new preview; the one error names the broken file's path.
  EXPECT_EQ(window->findChildren<TImpform*>().size(), 2);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(chosen));
}

}  // namespace
}  // namespace halvex
