// Replacing the open project by every road the window offers (Open data,
// Ctrl+O, a recent file, the command line, "Create survey", "User model"):
// each asks about unsaved work the same way, leaves nothing of the old
// project behind, and runs the same steps after loading.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/commands/carotage_command.h"
#include "app/commands/command_groups.h"
#include "app/dialogs/observation_setup_form.h"
#include "app/overlays/carotage_logs.h"
#include "app/start/main_form_factory.h"
#include "app/document/file_menu_opens.h"
#include "app/window/main_form.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Magnetic stations over a relief whose highest point is 160 m, a 2 x 2
// model of non-zero cells and the colour scale -1..1.
constexpr char kReliefProject[] =
    "start_d_mag\n25 10 162\n75 12 161\n125 11 158\n175 9 157\nend_d_mag\n"
    "start_topo\n0 160\n200 155\nend_topo\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-1 1 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n"
    "0 0\n0 0\n";
// Another profile, without relief or model: the mesh is built for it.
constexpr char kPlainProject[] =
    "start_d_mag\n0 1 -2\n100 3 -2\n200 2 -2\n300 2 -2\nend_d_mag\n"
    "start_config\n90 0 0 50000\nend_config\n";
// One borehole log in the middle of the relief project's profile.
constexpr char kLogList[] = "log.txt\nBH\n100 5 0 0 1 255 0\n";
constexpr char kLog[] = "0 1\n20 2\n40 3\n";

class ProjectReplacementTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  QString Write(const QString& name, const char* text) const {
    QFile file(Path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }

  // A window started with File on its command line (none: empty), every
  // dialog answered by the test: the observation settings and the mesh
  // constructor are applied as offered.
  std::unique_ptr<TMainForm> Start(const QString& file, bool realTopo = false) {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    if (!file.isEmpty()) environment.arguments = QStringList{file};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window).modal = [](QDialog& dialog) {
      if (auto* settings = qobject_cast<TFMsetup*>(&dialog)) {
        settings->abcPicBtn3Click();
      } else if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) {
        mesh->abcPicBtn3->click();
      } else {
        dialog.done(QDialog::Rejected);
      }
    };
    Answers(*window).confirmation = [](QWidget*, const QString&) { return true; };
    Answers(*window).question = [this](QWidget*, const QString& text) {
      questions_ << text;
      return answer_;
    };
    Answers(*window).saveDataFile = [this](QWidget*, const QStringList&, int& index) {
      index = saveIndex_;
      return saveAs_;
    };
    window->Realtopocoordinates1->setChecked(realTopo);
    window->Timer1Timer();
    return window;
  }

  static QAction* RecentEntry(TMainForm& window, const QString& file) {
    for (QAction* action : window.Recent1->actions()) {
      if (action->text() == CanonicalFileName(file)) return action;
    }
    return nullptr;
  }

  // The roads that put another project in place of the open one.
  struct Road {
    const char* name;
    std::function<void(TMainForm&, const QString& file)> take;
    bool survey = false;
  };
  static std::vector<Road> Roads() {
    auto openData = [](TMainForm& w, const QString& file) {
      Answers(w).dataFile = [file](QWidget*, const QString&) { return file; };
      w.SpeedButton2->trigger();
    };
    auto ctrlO = [](TMainForm& w, const QString& file) {
      Answers(w).dataFile = [file](QWidget*, const QString&) { return file; };
      w.Openfile1->trigger();
    };
    auto recent = [](TMainForm& w, const QString& file) {
      QAction* entry = RecentEntry(w, file);
      ASSERT_NE(entry, nullptr) << file.toStdString();
      entry->trigger();
    };
    auto createSurvey = [](TMainForm& w, const QString&) { FindAction(w, QStringLiteral("Userdata1"))->trigger(); };
    auto userModel = [](TMainForm& w, const QString&) { w.SpeedButton1->trigger(); };
    return {{"Open data", openData},
            {"Ctrl+O", ctrlO},
            {"Recent", recent},
            {"Create survey", createSurvey, true},
            {"User model", userModel, true}};
  }

  static bool AnyFixed(const TTModelSection2d& view) {
    for (const auto& column : view.FFixed) {
      for (const auto fixed : column) {
        if (fixed) return true;
      }
    }
    return false;
  }

  static bool AnyCalculated(const Project& project) {
    for (const tstation& s : project.ModeData(project.FieldMode)) {
      if (s.Calculated != 0.0) return true;
    }
    return false;
  }

  QTemporaryDir dir_;
  QStringList errors_;
  QStringList messages_;
  QStringList questions_;
  QMessageBox::StandardButton answer_ = QMessageBox::No;
  QString saveAs_;
  int saveIndex_ = 1;
};

// A project opened by any road is computed at once, can be saved by the
// tool bar and Ctrl+S, and an edit of it is never dropped without the
// question, whichever command would drop it.
TEST_F(ProjectReplacementTest, EveryRoadRunsTheStepsAfterLoading) {
  const QString model = Write(QStringLiteral("model.igm"), kReliefProject);
  const QString plain = Write(QStringLiteral("plain.igm"), kPlainProject);
  Start(model);  // listed among the recent files
  auto commandLine = [](TMainForm&, const QString&) {};
  std::vector<Road> roads = Roads();
  roads.push_back({"command line", commandLine});
  for (const Road& road : roads) {
    const bool started = std::string(road.name) == "command line";
    const auto window = Start(started ? model : plain);
    road.take(*window, model);
    const std::string what = road.name;
    EXPECT_TRUE(window->project.ProjectReady) << what;
    if (!road.survey) {
      EXPECT_EQ(window->project.CurrentFile, model) << what;
      EXPECT_TRUE(AnyCalculated(window->project)) << what << ": the calculated curve is flat";
    }
    for (QAction* save : {window->SpeedButton3, FindAction(*window, QStringLiteral("Savefile1"))}) {
      saveAs_ = Path(QStringLiteral("saved %1").arg(save->objectName()));
      save->trigger();
      EXPECT_TRUE(QFile::exists(saveAs_ + QStringLiteral(".igm"))) << what << ": " << save->text().toStdString();
    }

    // Cells painted: Open data and the close both ask first.
    window->TModelSection2d1->FLayers[0][0][0] = 0.25;
    questions_.clear();
    answer_ = QMessageBox::Cancel;
    Roads()[0].take(*window, plain);
    window->show();
    EXPECT_FALSE(window->close()) << what;
    EXPECT_EQ(questions_, QStringList(2, QStringLiteral("Save changes to project?"))) << what;
    EXPECT_EQ(window->TModelSection2d1->FLayers[0][0][0], 0.25) << what;
    answer_ = QMessageBox::No;
    EXPECT_TRUE(window->close()) << what;
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Nothing of the project replaced stays: its borehole logs, its colour
// scale, its real-topo offset, its fixed cells, limits and selections.
TEST_F(ProjectReplacementTest, NothingOfTheReplacedProjectStays) {
  const QString relief = Write(QStringLiteral("relief.igm"), kReliefProject);
  const QString plain = Write(QStringLiteral("plain.igm"), kPlainProject);
  Write(QStringLiteral("log.txt"), kLog);
  const QString logs = Write(QStringLiteral("logs.crt"), kLogList);
  Start(plain);  // listed among the recent files
  for (const Road& road : Roads()) {
    const std::string what = road.name;
    const auto window = Start(relief, true);
    TTModelSection2d& view = *window->TModelSection2d1;
    ASSERT_EQ(view.LeftAxis().DisplayOffset, -160.0) << what;
    ASSERT_EQ(view.FScaleMin, -1.0) << what;
    ASSERT_TRUE(LoadAndDrawCarotage(*window, logs)) << what;
    view.FFixed[1][1] = true;
    view.FLimits[0][1] = TComplexD{-1.0, 9.0};
    view.FSelected[0][0] = 1;
    view.SetHalfSpaceValue(7.5);

    road.take(*window, plain);
    // A model built for the new project (a survey's, or the mesh of a
    // file without one) holds its half-space value, not the old one's.
    EXPECT_EQ(view.FHalfSpaceValue, 0.0) << what;
    for (const auto& column : view.FLayers[0]) {
      for (const double value : column) EXPECT_EQ(value, 0.0) << what;
    }
    EXPECT_TRUE(window->project.ProjectReady) << what;
    EXPECT_TRUE(CarotageOf(*window).Carotage.empty()) << what;
    EXPECT_EQ(view.FScaleMin, -100.0) << what;
    EXPECT_EQ(view.FScaleMax, 100.0) << what;
    for (TChart* shown : {static_cast<TChart*>(&view), static_cast<TChart*>(window->PseudoSection2d1)}) {
      EXPECT_EQ(shown->LeftAxis().DisplayOffset, 0.0) << what;
    }
    EXPECT_FALSE(AnyFixed(view)) << what;
    for (const auto& column : view.FLimits) {
      for (const TComplexD& limit : column) EXPECT_TRUE(limit.re == 0.0 && limit.im == 0.0) << what;
    }
    for (const auto& column : view.FSelected) {
      for (const auto selected : column) EXPECT_EQ(selected, 0) << what;
    }

    // Without relief the item changes nothing, ticked or not; the grid
    // export writes the ground at 0.
    window->Realtopocoordinates1->trigger();
    window->Realtopocoordinates1->trigger();
    EXPECT_EQ(view.LeftAxis().DisplayOffset, 0.0) << what;
    saveIndex_ = 6;
    saveAs_ = Path(QStringLiteral("grid"));
    window->SpeedButton3->trigger();
    QFile grid(Path(QStringLiteral("grid.dat")));
    ASSERT_TRUE(grid.open(QIODevice::ReadOnly)) << what;
    grid.readLine();
    const QStringList first = QString::fromLatin1(grid.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_GE(first.size(), 2) << what;
    EXPECT_EQ(first[1].toDouble(), 0.0) << what;
    saveIndex_ = 1;
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// A cell fixed in a project is not fixed when the project is opened anew.
TEST_F(ProjectReplacementTest, FixedCellsGoWithTheirProject) {
  const QString plain = Write(QStringLiteral("plain.igm"), kPlainProject);
  const QString other = Write(QStringLiteral("other.igm"), kReliefProject);
  for (const QString& next : {plain, other}) {
    const auto window = Start(plain);
    window->TModelSection2d1->FFixed[0][0] = true;
    answer_ = QMessageBox::No;
    Roads()[0].take(*window, next);
    EXPECT_EQ(window->project.CurrentFile, next);
    EXPECT_FALSE(AnyFixed(*window->TModelSection2d1)) << next.toStdString();
  }
}

// A new mesh shows in the contour view at once, also after an inversion
// drew its model there.
TEST_F(ProjectReplacementTest, MeshConstructorRedrawsTheContourView) {
  const auto window = Start(Write(QStringLiteral("relief.igm"), kReliefProject));
  window->Contoursection1Click();
  window->project.IterNumb = 2;
  window->project.UseRMS = false;
  window->abcToolbarButton1->trigger();
  FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
  const TPseudoSection2d& contour = *window->PseudoSection2d1;
  ASSERT_EQ(contour.FGridValues.Length(), window->TModelSection2d1->FXNodes.Length());
  for (const auto& column : contour.FGridValues) {
    for (const double value : column) EXPECT_EQ(value, 0.0);
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Only a save of the project itself counts as saving it: the question is
// not asked again after one, and a picture, a grid or calculated data
// saved in its place keep the project unsaved and the window open.
TEST_F(ProjectReplacementTest, OnlyASavedProjectIsUnmodified) {
  const QString plain = Write(QStringLiteral("plain.igm"), kPlainProject);
  const auto window = Start(Write(QStringLiteral("relief.igm"), kReliefProject));
  window->show();
  window->TModelSection2d1->FLayers[0][1][1] = 7.0;
  saveAs_ = Path(QStringLiteral("saved"));
  window->SpeedButton3->trigger();
  questions_.clear();
  Roads()[0].take(*window, plain);
  EXPECT_TRUE(questions_.isEmpty());
  EXPECT_EQ(window->project.CurrentFile, plain);

  struct Case {
    int index;
    bool saves;
  };
  for (const Case c : {Case{4, false}, Case{7, false}, Case{2, false}, Case{3, false}, Case{1, true}}) {
    window->TModelSection2d1->FLayers[0][0][0] = 3.0 + c.index;
    questions_.clear();
    answer_ = QMessageBox::Yes;
    saveIndex_ = c.index;
    saveAs_ = Path(QStringLiteral("answer %1").arg(c.index));
    EXPECT_EQ(window->close(), c.saves) << c.index;
    EXPECT_EQ(questions_.size(), 1) << c.index;
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Looking at an opened project (the other mode, another view, a forward
// run) changes nothing a save would keep: leaving asks nothing.
TEST_F(ProjectReplacementTest, LookingAtTheProjectIsNoChangeToSave) {
  // Both fields without a model: the opening builds the mesh and each
  // mode starts from its default colour scale.
  const auto window = Start(Write(QStringLiteral("both.igm"),
                                  "start_d_mag\n25 10 -2\n75 12 -2\n125 11 -2\n175 9 -2\nend_d_mag\n"
                                  "start_d_grav\n25 0.1 -0.5\n75 0.2 -0.5\n175 0.1 -0.5\nend_d_grav\n"
                                  "start_config\n90 0 0 50000\nend_config\n"));
  window->show();
  ASSERT_TRUE(window->project.HasMag && window->project.HasGrav);
  window->SpeedButton7->trigger();
  window->findChild<QAction*>(QStringLiteral("Contoursection1"))->trigger();
  window->SpeedButton6->trigger();
  window->SpeedButton5->trigger();
  window->findChild<QAction*>(QStringLiteral("Block1"))->trigger();
  questions_.clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(questions_.isEmpty()) << questions_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace halvex
