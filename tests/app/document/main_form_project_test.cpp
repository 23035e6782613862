// The main window with a project open: the model it installs, the field-mode
// switch, saving and reopening, the close and the looks kept between runs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/widgets/data_chart.h"
#include "app/project/default_mesh.h"
#include "app/dialogs/observation_setup_form.h"
#include "app/files/inv_cfg_file.h"
#include "app/runs/inversion_command.h"
#include "app/document/file_menu_opens.h"
#include "app/files/project_file.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/run_and_press.h"
#include "app/small_window_projects.h"
#include "chartext/axis_settings_text.h"
#include "chartext/ini_file.h"
#include "views/dialogs/cells_summarization_dialog.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Both fields, and a model of 2 x 2 cells: magnetic values 1 2 / 3 4 with
// the limit (-1, 9) on cell (0, 1), gravity values 0.1 0.2 / 0.3 0.4, and
// cell (0, 1) fixed.
constexpr char kModelProject[] =
    "start_d_mag\n0 10 0\n100 12 0 0.5\n200 11 0\nend_d_mag\n"
    "start_d_grav\n0 0.1 0\n200 0.2 0\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 -1 9\n0 0 0 0\n"
    "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
    "0 1\n0 0\n";

class MainFormProjectTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  QString WriteProject(const QString& name, const char* text) const {
    QFile file(Path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }

  // A window that opens Arguments as the command line does, with every
  // dialog answered by the test.
  std::unique_ptr<TMainForm> Open(const QString& file) {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = QStringList{file};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window).modal = [this](QDialog& dialog) {
      if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) meshDialogs_.push_back(mesh);
      if (auto* settings = qobject_cast<TFMsetup*>(&dialog); settings && applyObservationSettings_) {
        settings->abcPicBtn3Click();
        return;
      }
      dialog.done(QDialog::Rejected);
    };
    window->Openinmodelingmode1->setChecked(modelingMode_);
    Answers(*window).confirmation = [this](QWidget*, const QString& text) {
      confirmations_ << text;
      return true;
    };
    Answers(*window).question = [this](QWidget*, const QString& text) {
      questions_ << text;
      return answer_;
    };
    Answers(*window).saveDataFile = [this](QWidget*, const QStringList& filters, int& index) {
      offeredFilters_ = filters;
      offeredIndex_ = index;
      index = chosenIndex_;
      return chosenFile_;
    };
    window->Timer1Timer();
    return window;
  }

  QTemporaryDir dir_;
  QStringList errors_;
  QStringList messages_;
  QStringList confirmations_;
  QStringList questions_;
  std::vector<TModConstr*> meshDialogs_;
  QMessageBox::StandardButton answer_ = QMessageBox::No;
  QString chosenFile_;
  int chosenIndex_ = 1;
  QStringList offeredFilters_;
  int offeredIndex_ = 0;
  // "Open in modeling mode" checked, and "Observation settings" applied
  // as they are offered.
  bool modelingMode_ = false;
  bool applyObservationSettings_ = false;
};

TEST_F(MainFormProjectTest, ExampleOpensWithTheDefaultMeshUnderItsStations) {
  const QString demo = QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm");
  const auto window = Open(demo);
  const Project& project = window->project;
  const TTModelSection2d& view = *window->TModelSection2d1;

  EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvex2D - [") + demo + QLatin1Char(']'));
  EXPECT_FALSE(window->abcBiSplit1->isHidden());
  EXPECT_EQ(view.FProfileSeries->Count(),
            static_cast<int>(project.MagData.size() + project.GravData.size()));
  ASSERT_EQ(meshDialogs_.size(), 1u);
  const TModConstr& dialog = *meshDialogs_[0];
  EXPECT_EQ(dialog.FLayerCount, 16);
  EXPECT_EQ(dialog.FMaxLayers, 32);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(dialog.FStations.vector(), project.XPositions.vector());
  const MeshNodes mesh = BuildDefaultMesh(project.XPositions);
  EXPECT_EQ(view.FXNodes.vector(), mesh.XNodes.vector());
  EXPECT_EQ(view.FZNodes.vector(), mesh.ZNodes.vector());
  EXPECT_EQ(view.FLayers[0].Length(), mesh.XNodes.Length() - 1);
  EXPECT_TRUE(view.FHasOther);
  // The question names the file it would read.
  EXPECT_EQ(confirmations_, QStringList{QStringLiteral("Load project configuration\n") +
                                        QDir::toNativeSeparators(QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.cfg"))});
  EXPECT_EQ(view.Title.Text, QStringList{QStringLiteral("Susceptibility block-section")});
  EXPECT_TRUE(project.ProjectReady);  // the opening computed the forward problem
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormProjectTest, ModelBlockOfTheFileIsInstalledWithoutTheMeshConstructor) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  const TTModelSection2d& view = *window->TModelSection2d1;
  EXPECT_TRUE(meshDialogs_.empty());
  EXPECT_TRUE(confirmations_.isEmpty());  // no ".cfg" beside the file
  EXPECT_EQ(view.FXNodes.vector(), (std::vector<double>{0, 100, 200}));
  EXPECT_EQ(view.FLayers[0][1][0], 3.0);
  EXPECT_EQ(view.FLayers[0][0][1], 2.0);
  EXPECT_EQ(view.FLimits[0][1], (TComplexD{-1, 9}));
  EXPECT_NE(view.FFixed[0][1], 0);
  EXPECT_EQ(view.FFixed[1][1], 0);
  EXPECT_EQ(view.FOtherValues[1][1], 0.4);
  EXPECT_EQ(view.FScaleMin, -5.0);
  EXPECT_EQ(view.FScaleMax, 5.0);
  EXPECT_EQ(view.FProfileSeries->Count(), 5);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// What the user leaves in one field mode.
struct ModeEdits {
  double cell;
  TComplexD limit;
  double scaleMax;
  ModelSectionData::Color maxColor;
  TColor observedColor;
};

void Edit(TMainForm& window, const ModeEdits& edits) {
  TTModelSection2d& view = *window.TModelSection2d1;
  view.FLayers[0][1][1] = edits.cell;
  view.FLimits[1][1] = edits.limit;
  view.FScaleMax = edits.scaleMax;
  view.FMaxColor = edits.maxColor;
  window.Chart1->ObsSeries()->SeriesColor = edits.observedColor;
}

void ExpectShown(const TMainForm& window, const ModeEdits& edits, const char* mode) {
  const TTModelSection2d& view = *window.TModelSection2d1;
  EXPECT_EQ(view.FLayers[0][1][1], edits.cell) << mode;
  EXPECT_EQ(view.FLimits[1][1], edits.limit) << mode;
  EXPECT_EQ(view.FScaleMax, edits.scaleMax) << mode;
  EXPECT_EQ(view.FMaxColor, edits.maxColor) << mode;
  EXPECT_EQ(window.Chart1->ObsSeries()->SeriesColor, edits.observedColor) << mode;
}

TEST_F(MainFormProjectTest, ConfigurationBesideTheProjectSetsTheEnginesReferenceSwitch) {
  const QString file = WriteProject(QStringLiteral("ref.igm"), kModelProject);
  Project settings;
  settings.IterNumb = 7;
  ASSERT_TRUE(SaveInvCfgfile(settings, Path(QStringLiteral("ref.cfg")), InvCfgEngineValues{true, 0.0}).isEmpty());
  const auto window = Open(file);
  EXPECT_TRUE(confirmations_.contains(QStringLiteral("Load project configuration\n") + Path(QStringLiteral("ref.cfg"))));
  EXPECT_EQ(window->project.IterNumb, 7);
  EXPECT_TRUE(window->EngineConfig.UseReference);
  EXPECT_TRUE(window->ForwardEngine.UseReference);
}

TEST_F(MainFormProjectTest, ABrokenConfigurationBesideTheProjectIsReportedAndTheProjectOpens) {
  const QString file = WriteProject(QStringLiteral("bad.igm"), kModelProject);
  // The iteration limit lies beyond the integer range.
  WriteProject(QStringLiteral("bad.cfg"), "halvex2d1.01\r\n0.5\r\nfalse\r\n1e20\r\n");
  const auto window = Open(file);
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(window->project.MinRMS, 0.1);  // nothing of the broken file is taken
  EXPECT_EQ(window->project.IterNumb, 10);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvex2D - [") + file + QLatin1Char(']'));
  EXPECT_TRUE(window->abcBiSplit1->isVisibleTo(window.get()));
  EXPECT_TRUE(window->project.ProjectReady);  // the forward run followed
}

TEST_F(MainFormProjectTest, ModeSwitchRoundTripKeepsWhatEachModeWasLeftWith) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  ASSERT_TRUE(window->project.ProjectReady);
  const ModeEdits magnetic{7.0, {1, 8}, 20.0, 0x00AA00, clGreen};
  const ModeEdits gravity{0.9, {0.5, 1}, 2.0, 0x0000AA, clRed};

  Edit(*window, magnetic);
  ASSERT_EQ(window->project.GravData[0].Calculated, 0.0);
  window->SpeedButton7->trigger();
  EXPECT_EQ(window->project.FieldMode, kGravityMode);
  EXPECT_NE(window->project.GravData[0].Calculated, 0.0);  // computed for the new mode
  EXPECT_EQ(view.FLayers[0][0][1], 0.2);  // the file's gravity cells
  EXPECT_EQ(view.FScaleMax, 0.5);
  EXPECT_EQ(view.FColorBarCaption, "<font name=symbol>s<font name=arial size=-3>m");
  EXPECT_EQ(view.Title.Text, QStringList{QStringLiteral("Density block-section")});
  EXPECT_EQ(window->Chart1->Title.Text.join(QString()).trimmed(),
            QStringLiteral("Anomalous gravity field, mGal"));

  Edit(*window, gravity);
  window->SpeedButton7->trigger();  // the active mode's button does nothing
  ExpectShown(*window, gravity, "gravity, pressed again");
  window->SpeedButton5->trigger();
  ExpectShown(*window, magnetic, "magnetic");
  EXPECT_EQ(view.FColorBarCaption, "<font name=symbol>c<font name=arial size=-3>m");
  window->SpeedButton7->trigger();
  ExpectShown(*window, gravity, "gravity");
  EXPECT_EQ(window->project.ModeValues[kMagneticMode][1][1], magnetic.cell);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Undo of a mesh edit, or of a new mesh from the mesh constructor, brings
// back both field modes' models; the other mode shows them after a switch.
TEST_F(MainFormProjectTest, UndoOfAMeshChangeKeepsBothFieldModesModels) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  ASSERT_TRUE(view.FHasOther);
  const ararofdoubleM magnetic = view.FLayers[0];
  const ararofcomplexM magneticLimits = view.FLimits;
  const ararofdoubleM gravity = view.FOtherValues;
  const ararofcomplexM gravityLimits = view.FOtherLimits;

  view.FDepthMenu->actions().at(5)->trigger();  // "Thin mesh"
  ASSERT_EQ(view.FRowHigh, 3);
  // The platform's undo key (Ctrl+Z) is the tool bar's "UnDo" and no
  // other command.
  QList<QAction*> undoKeys;
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->shortcut() == QKeySequence(QKeySequence::Undo)) undoKeys << action;
  }
  ASSERT_EQ(undoKeys, QList<QAction*>{window->SpeedButton8});
  EXPECT_TRUE(window->SpeedButton8->toolTip().contains(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
  undoKeys.constFirst()->trigger();
  EXPECT_EQ(view.FRowHigh, 1);
  EXPECT_EQ(view.FOtherValues, gravity);
  EXPECT_EQ(view.FOtherLimits, gravityLimits);
  window->SpeedButton7->trigger();
  EXPECT_EQ(view.FLayers[0], gravity) << "the gravity model after the switch";
  EXPECT_EQ(view.FLimits, gravityLimits);

  Answers(*window).modal = [](QDialog& dialog) {
    auto& mesh = dynamic_cast<TModConstr&>(dialog);
    mesh.FXNodes = arofdoubleM{0, 50, 100, 150, 200};
    mesh.FZNodes = arofdoubleM{0, 30, 60, 100};
    mesh.FApplied = true;
  };
  window->Newmodel2Click();
  ASSERT_EQ(view.FColHigh, 3);
  window->SpeedButton8->trigger();
  EXPECT_EQ(view.FXNodes, (arofdoubleM{0, 100, 200}));
  EXPECT_EQ(view.FLayers[0], gravity);
  EXPECT_EQ(view.FOtherValues, magnetic);
  EXPECT_EQ(view.FOtherLimits, magneticLimits);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// A name typed with the extension of another entry is saved as that entry;
// the question before replacing names every file that would be replaced,
// and No writes nothing.
TEST_F(MainFormProjectTest, SaveDataFollowsTheTypedExtensionAndNamesEveryFileReplaced) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  chosenIndex_ = 1;
  chosenFile_ = Path(QStringLiteral("old"));
  window->SpeedButton3->trigger();
  ASSERT_TRUE(QFile::exists(Path(QStringLiteral("old.igm"))));
  ASSERT_TRUE(QFile::exists(Path(QStringLiteral("old.cfg"))));

  confirmations_.clear();
  chosenIndex_ = 7;  // "Section file" still chosen, old.igm typed
  chosenFile_ = Path(QStringLiteral("old.igm"));
  window->SpeedButton3->trigger();
  EXPECT_EQ(window->SaveFilterIndex, 1);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("old.sec"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("old.bmp"))));
  ASSERT_EQ(confirmations_.size(), 1);
  EXPECT_TRUE(confirmations_[0].contains(QStringLiteral("old.igm")));
  EXPECT_TRUE(confirmations_[0].contains(QStringLiteral("old.cfg")));

  // A section file over an existing picture: both names in the question.
  chosenIndex_ = 7;
  chosenFile_ = Path(QStringLiteral("sec"));
  window->SpeedButton3->trigger();
  ASSERT_TRUE(QFile::exists(Path(QStringLiteral("sec.bmp"))));
  confirmations_.clear();
  Answers(*window).confirmation = [this](QWidget*, const QString& text) {
    confirmations_ << text;
    return false;
  };
  QFile::remove(Path(QStringLiteral("sec.sec")));
  window->SpeedButton3->trigger();
  ASSERT_EQ(confirmations_.size(), 1);
  EXPECT_TRUE(confirmations_[0].contains(QStringLiteral("sec.bmp")));
  EXPECT_FALSE(confirmations_[0].contains(QStringLiteral("sec.sec")));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("sec.sec")))) << "No writes nothing";
  EXPECT_EQ(window->FilesSavedAs(Path(QStringLiteral("g.dat")), 6).size(), 2)
      << "grid and level file, no blanking without relief";
}

TEST_F(MainFormProjectTest, ModeButtonsWaitForAComputedProject) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  window->project.ProjectReady = false;
  window->SpeedButton7->trigger();
  EXPECT_EQ(window->project.FieldMode, kMagneticMode);
}

TEST_F(MainFormProjectTest, SavedProjectReopensWithTheSameObservationsAndModel) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  window->TModelSection2d1->FLayers[0][1][1] = 42.0;
  window->TModelSection2d1->FFixed[1][0] = 1;
  chosenFile_ = Path(QStringLiteral("saved"));
  window->SpeedButton3->trigger();
  EXPECT_EQ(offeredFilters_.size(), 7);
  EXPECT_TRUE(offeredFilters_[0].startsWith(QStringLiteral("Project file [*.igm]")));

  const auto reopened = Open(Path(QStringLiteral("saved.igm")));
  EXPECT_EQ(confirmations_, QStringList{QStringLiteral("Load project configuration\n") + Path(QStringLiteral("saved.cfg"))});
  for (int mode : {kMagneticMode, kGravityMode}) {
    const tdata& before = window->project.ModeData(mode);
    const tdata& after = reopened->project.ModeData(mode);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].X, before[i].X);
      EXPECT_EQ(after[i].Observed, before[i].Observed);
      EXPECT_EQ(after[i].Elev, before[i].Elev);
      EXPECT_EQ(after[i].Weight, before[i].Weight);
    }
  }
  const TTModelSection2d& saved = *window->TModelSection2d1;
  const TTModelSection2d& view = *reopened->TModelSection2d1;
  EXPECT_TRUE(meshDialogs_.empty());
  EXPECT_EQ(view.FXNodes.vector(), saved.FXNodes.vector());
  EXPECT_EQ(view.FZNodes.vector(), saved.FZNodes.vector());
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(view.FLayers[0][c][r], saved.FLayers[0][c][r]);
      EXPECT_EQ(view.FOtherValues[c][r], saved.FOtherValues[c][r]);
      EXPECT_EQ(view.FLimits[c][r], saved.FLimits[c][r]);
      EXPECT_EQ(view.FFixed[c][r], saved.FFixed[c][r]);
    }
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Right after opening only the active mode has been computed; "Calculated
// data" and "Model with calculated" still hold both modes' fields, each as
// the window shows it once that mode is active, never zeros not computed.
TEST_F(MainFormProjectTest, CalculatedDataHoldsTheFieldsOfBothModes) {
  // The model of kModelProject, the stations between its nodes, where
  // both fields are finite.
  const char* const between =
      "start_d_mag\n50 10 0\n150 12 0\nend_d_mag\n"
      "start_d_grav\n30 0.1 0\n170 0.2 0\nend_d_grav\n"
      "start_config\n90 0 0 50000\nend_config\n"
      "mdl_descr\n0 100 200\n0 50 100\n"
      "-5 5 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n"
      "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
      "0 0\n0 0\n";
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), between));
  ASSERT_EQ(window->project.FieldMode, kMagneticMode);
  for (int entry : {2, 3}) {
    chosenIndex_ = entry;
    chosenFile_ = Path(QStringLiteral("calc%1").arg(entry));
    window->SpeedButton3->trigger();
  }
  const tdata magnetic = window->project.MagData;
  window->SpeedButton7->trigger();
  ASSERT_EQ(window->project.FieldMode, kGravityMode);
  const tdata gravity = window->project.GravData;

  for (int entry : {2, 3}) {
    Project read;
    ASSERT_TRUE(ReadProjectFile(read, Path(QStringLiteral("calc%1.igm").arg(entry))));
    for (const auto& [written, shown] : {std::pair{&read.MagData, &magnetic}, std::pair{&read.GravData, &gravity}}) {
      ASSERT_EQ(written->size(), shown->size());
      for (std::size_t i = 0; i < shown->size(); ++i) {
        const double calculated = (*shown)[i].Calculated;
        EXPECT_NE(calculated, 0.0);
        EXPECT_NEAR((*written)[i].Observed, calculated, 1e-13 * std::fabs(calculated)) << entry << " " << i;
      }
    }
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormProjectTest, CloseQuestionSavesAProjectFileAndKeepsTheChosenEntry) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  chosenIndex_ = 3;
  chosenFile_ = Path(QStringLiteral("with model"));
  window->SpeedButton3->trigger();
  EXPECT_EQ(window->SaveFilterIndex, 3);

  // An edited project: a save that fails is shown and keeps the window open.
  window->TModelSection2d1->FLayers[0][0][0] = 5.0;
  window->show();
  answer_ = QMessageBox::Yes;
  chosenIndex_ = 1;
  chosenFile_ = Path(QStringLiteral("missing folder/project"));
  EXPECT_FALSE(window->close());
  EXPECT_EQ(offeredIndex_, 1);  // the question saves a whole project
  EXPECT_EQ(messages_.size(), 1);
  EXPECT_EQ(window->SaveFilterIndex, 3);

  chosenFile_ = Path(QStringLiteral("closing"));
  EXPECT_TRUE(window->close());
  EXPECT_EQ(questions_, QStringList(2, QStringLiteral("Save changes to project?")));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("closing.igm"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("with model.igm"))));
}

TEST_F(MainFormProjectTest, CloseStoresTheViewSettingsAndLooksThatTheNextStartLoads) {
  auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  view.FMaxColor = 0x123456;
  view.BottomAxis().Title.Caption = QStringLiteral("Distance, m");
  window->Chart1->LeftAxis().Title.Caption = QStringLiteral("Anomaly");
  const std::string line = view.SettingsToString();
  window->show();
  ASSERT_TRUE(window->close());

  const SettingsLocation stores = SettingsLocation::InFolder(dir_.path());
  EXPECT_EQ(QSettings(stores.viewFile, QSettings::IniFormat).value(QStringLiteral("params")),
            QString::fromStdString(line));
  EXPECT_EQ(QSettings(stores.mainFile, QSettings::IniFormat).value(QStringLiteral("modelsetting0")),
            QString::fromStdString(line));
  const IniFile looks(stores.looksFile);
  EXPECT_TRUE(looks.KeyExists(QStringLiteral("modsect_axes"), QStringLiteral("bottom")));
  EXPECT_TRUE(looks.KeyExists(QStringLiteral("grchart_axes"), QStringLiteral("left")));

  window.reset();
  const auto next = Open(QString());
  EXPECT_EQ(next->TModelSection2d1->FMaxColor, 0x123456u);
  EXPECT_EQ(next->TModelSection2d1->BottomAxis().Title.Caption, QStringLiteral("Distance, m"));
  EXPECT_EQ(next->Chart1->LeftAxis().Title.Caption, QStringLiteral("Anomaly"));
}

TEST_F(MainFormProjectTest, BottomAxisLookIsSharedInBothDirections) {
  const auto window = Open(QString());
  TTModelSection2d& view = *window->TModelSection2d1;
  TChart& chart = *window->Chart1;
  chart.BottomAxis().Grid.Visible = true;
  chart.BottomAxis().LabelsFont.SetSize(13);
  window->setbotaxis(&chart);
  EXPECT_TRUE(view.BottomAxis().Grid.Visible);
  EXPECT_EQ(view.BottomAxis().LabelsFont.Size(), 13);

  view.BottomAxis().TickLength = 9;
  view.BottomAxis().LabelsSize = 1;
  const int chartLabelsRoom = chart.BottomAxis().LabelsSize;
  window->setbotaxis(&view);
  EXPECT_EQ(chart.BottomAxis().TickLength, 9);
  // The room each plot keeps for the labels under it stays its own, as
  // its margins do; the rest of the look is the same.
  EXPECT_EQ(chart.BottomAxis().LabelsSize, chartLabelsRoom);
  chart.BottomAxis().LabelsSize = 1;
  EXPECT_EQ(AxisSettingsText(chart.BottomAxis()), AxisSettingsText(view.BottomAxis()));
}

TEST_F(MainFormProjectTest, KeysOfTheWindowAndStatusTextsOfTheViewMeetInTheWindow) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  window->show();
  view.FCursorIX = 1;
  view.FCursorIZ = 1;
  QKeyEvent fix(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
  QApplication::sendEvent(window.get(), &fix);
  EXPECT_NE(view.FFixed[1][1], 0);

  view.FStatusPos = "X:150 Z:75";
  view.FStatusValue = "Value:4";
  view.FStatusTool = "Editing";
  view.FOnStatusChange();
  EXPECT_EQ(window->StatusText(1), QStringLiteral("X:150 Z:75"));
  EXPECT_EQ(window->StatusText(3), QStringLiteral("Value:4"));
  EXPECT_EQ(window->StatusText(5), QStringLiteral("Editing"));

  // The set-up of the view moves the chart's plot with it, so the curves
  // stay above the cells.
  view.MarginLeft = 61;
  view.FOnSetupApplied();
  window->Chart1->resize(view.width(), window->Chart1->height());
  window->Chart1->LayoutNow();
  view.LayoutNow();
  EXPECT_EQ(window->Chart1->ChartRect().left(), view.ChartRect().left());
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST_F(MainFormProjectTest, StatusPanelsShowTheirLongestTextsWhole) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  // Wide enough for the longest texts side by side: a narrower window
  // squeezes the read-outs first.
  window->resize(2000, 700);
  window->show();
  const auto fits = [&](int panel) {
    const auto* label = window->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel));
    if (label == nullptr) return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
  };
  const QString texts[][2] = {
      {QStringLiteral("X:-123456.7 Z:-12345.6 cellX:5000 cellZ:100"),
       QStringLiteral("Value:-0.00123, selected, fixed (Min:-0.00123, Max:0.00123)")},
      // Longer than anything the panels were sized for: they widen.
      {QStringLiteral("X:-12345678.9 Z:-1234567.8 cellX:12345 cellZ:12345"),
       QStringLiteral("Value:-12345.6789, selected, fixed (Min:-12345.6789, Max:12345.6789)")}};
  for (const auto& pair : texts) {
    window->SetStatusText(1, pair[0]);
    window->SetStatusText(3, pair[1]);
    EXPECT_TRUE(fits(1)) << pair[0].toStdString();
    EXPECT_TRUE(fits(3)) << pair[1].toStdString();
  }
  // The model view's own texts, as the pointer makes them.
  TTModelSection2d& view = *window->TModelSection2d1;
  view.FPointerX = -1234.5;
  view.FPointerZ = 987.6;
  view.FCursorIX = 1;
  view.FCursorIZ = 1;
  view.BuildStatusText();
  view.FOnStatusChange();
  EXPECT_TRUE(window->StatusText(1).endsWith(QStringLiteral("cellZ:2")));
  EXPECT_TRUE(fits(1));
  EXPECT_TRUE(fits(3));
  // The run texts at the window's own width, and one longer than any run
  // writes: the run panel widens with them too.
  for (const QString& run : {QStringLiteral("Smoothing factor optimize Iter 6 RMS 0.35"),
                             QStringLiteral("Smoothing factor optimize Iter 1234 RMS 123456789.12")}) {
    window->SetStatusText(TMainForm::kStatusPanelCount - 1, run);
    EXPECT_TRUE(fits(TMainForm::kStatusPanelCount - 1)) << run.toStdString();
  }
}

TEST_F(MainFormProjectTest, CellsSummarizationWritesItsPreviewAsOneUndoStep) {
  const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  const ararofdoubleM before = view.FLayers[0];
  int openings = 0;
  Answers(*window).modal = [&](QDialog& dialog) {
    auto* summarization = qobject_cast<Tredeskrform*>(&dialog);
    ASSERT_NE(summarization, nullptr);
    ++openings;
    summarization->SpeedButton1->click();
    dialog.done(QDialog::Accepted);
  };
  QAction* command = window->findChild<QAction*>(QStringLiteral("Cellssummarization1"));
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  EXPECT_EQ(openings, 1);
  EXPECT_NE(view.FLayers[0], before);  // one smoothing pass averages 1 2 / 3 4
  view.Undo(view.FUndo);
  EXPECT_EQ(view.FLayers[0], before);

  window->project.ProjectReady = false;  // nothing computed yet: nothing opens
  command->trigger();
  EXPECT_EQ(openings, 1);
}

// A change of the mesh or of the field mode gives the old kernel back at
// once (it may take gigabytes until the next run would replace it), but
// never under a run that reads it.
TEST_F(MainFormProjectTest, AMeshChangeOrAModeSwitchGivesTheOldKernelBack) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> change;
  };
  const Case cases[] = {
      {"mesh tool", [](TMainForm& window) { window.TModelSection2d1->OnChangingGrid(); }},
      // The switch itself: the mode buttons then run the forward problem,
      // which builds the new mode's kernel.
      {"field-mode switch",
       [](TMainForm& window) { window.SwitchFieldMode(window.project.FieldMode == kGravityMode ? kMagneticMode : kGravityMode); }},
  };
  for (const Case& c : cases) {
    const auto window = Open(WriteProject(QStringLiteral("model.igm"), kModelProject));
    ASSERT_TRUE(window->project.ProjectReady) << c.what;
    ASSERT_TRUE(window->project.HasMag && window->project.HasGrav) << c.what;
    ASSERT_FALSE(window->ForwardEngine.Kernel.empty()) << c.what;
    window->ForwardEngine.InversionRunning = true;
    c.change(*window);
    EXPECT_FALSE(window->ForwardEngine.Kernel.empty()) << c.what << ": released under a run";
    window->ForwardEngine.InversionRunning = false;
    window->project.GeometryChanged = false;
    c.change(*window);
    EXPECT_TRUE(window->ForwardEngine.Kernel.empty()) << c.what;
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Magnetic stations only, without a configuration block or a model.
constexpr char kMagneticOnlyProject[] = "start_d_mag\n0 10 0\n100 12 0\n200 11 0\nend_d_mag\n";
using test::kOtherProject;
using test::kRunProject;

// A field without stations cannot be switched on by "Observation settings":
// its mode would index empty records and the saved file would read back
// with its model lines taken for fixed cells.
TEST_F(MainFormProjectTest, ObservationSettingsOfAProjectOpenedForModellingAddNoField) {
  modelingMode_ = true;
  applyObservationSettings_ = true;
  const auto window = Open(WriteProject(QStringLiteral("mag.igm"), kMagneticOnlyProject));
  const Project& project = window->project;
  EXPECT_TRUE(project.HasMag);
  EXPECT_FALSE(project.HasGrav);
  EXPECT_FALSE(window->FMsetup->CheckBox2->isEnabled());
  EXPECT_FALSE(window->SpeedButton7->isVisible());
  window->SpeedButton7->trigger();
  EXPECT_EQ(project.FieldMode, kMagneticMode);

  TTModelSection2d& view = *window->TModelSection2d1;
  view.FLayers[0][0][0] = 7.0;
  chosenFile_ = Path(QStringLiteral("saved"));
  window->SpeedButton3->trigger();
  QFile saved(Path(QStringLiteral("saved.igm")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_FALSE(saved.readAll().contains("grav"));

  modelingMode_ = false;
  applyObservationSettings_ = false;
  messages_.clear();
  const auto reopened = Open(saved.fileName());
  const TTModelSection2d& back = *reopened->TModelSection2d1;
  EXPECT_FALSE(reopened->project.HasGrav);
  EXPECT_EQ(back.FLayers[0].Length(), view.FLayers[0].Length());
  EXPECT_EQ(back.FLayers[0][0][0], 7.0);
  for (const auto& column : back.FFixed) {
    for (const auto fixed : column) EXPECT_EQ(fixed, 0);
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

QAction* RecentEntry(TMainForm& window, const QString& file) {
  for (QAction* action : window.Recent1->actions()) {
    if (action->text() == CanonicalFileName(file)) return action;
  }
  return nullptr;
}

// Every command that puts another project in place of the open one offers
// it for saving first, as the close does.
TEST_F(MainFormProjectTest, ReplacingTheProjectOffersItForSavingFirst) {
  const QString model = WriteProject(QStringLiteral("model.igm"), kModelProject);
  const QString other = WriteProject(QStringLiteral("other.igm"), kOtherProject);
  Open(other);  // listed among the recent files
  struct Way {
    const char* what;
    std::function<void(TMainForm&)> replace;
  };
  const Way ways[] = {
      {"Open data",
       [&](TMainForm& window) {
         Answers(window).dataFile = [&](QWidget*, const QString&) { return other; };
         window.SpeedButton2->trigger();
       }},
      {"Recent",
       [&](TMainForm& window) {
         QAction* entry = RecentEntry(window, other);
         ASSERT_NE(entry, nullptr);
         entry->trigger();
       }},
  };
  const struct {
    QMessageBox::StandardButton answer;
    const char* saveAs;  // the name given to the save dialog
    bool opens;
  } answers[] = {
      {QMessageBox::Cancel, "", false},
      {QMessageBox::No, "", true},
      {QMessageBox::Yes, "kept", true},
      {QMessageBox::Yes, "missing folder/kept", false},  // a failed save keeps the work
  };
  for (const Way& way : ways) {
    for (const auto& a : answers) {
      const QString what = QStringLiteral("%1, answer %2, save as '%3'").arg(QLatin1String(way.what)).arg(a.answer).arg(QLatin1String(a.saveAs));
      const auto window = Open(model);
      window->TModelSection2d1->FLayers[0][1][1] = 42.0;
      questions_.clear();
      answer_ = a.answer;
      chosenIndex_ = 1;
      chosenFile_ = Path(QLatin1String(a.saveAs));
      way.replace(*window);
      EXPECT_EQ(questions_, QStringList{QStringLiteral("Save changes to project?")}) << what.toStdString();
      EXPECT_EQ(window->project.CurrentFile == other, a.opens) << what.toStdString();
      if (!a.opens) {
        EXPECT_EQ(window->TModelSection2d1->FLayers[0][1][1], 42.0) << what.toStdString();
      }
      const QString kept = Path(QStringLiteral("kept.igm"));
      EXPECT_EQ(QFile::exists(kept), a.answer == QMessageBox::Yes && a.opens) << what.toStdString();
      QFile::remove(kept);
    }
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// The last "Done..." text of a run stays on panel 5, whole, in either mode,
// while the pointer moves; an edit of the model takes it away.
// A file without a model gets the mesh the constructor offers for it,
// whatever project was open before: a constructor closed without Apply
// keeps the nodes of its last use, which are not this project's.
TEST_F(MainFormProjectTest, AFileWithoutAModelGetsItsOwnDefaultMeshAfterAnotherProject) {
  const QString plain = WriteProject(QStringLiteral("plain.igm"), kOtherProject);
  const auto window = Open(plain);
  const arofdoubleM xNodes = window->TModelSection2d1->FXNodes;
  const arofdoubleM zNodes = window->TModelSection2d1->FZNodes;
  window->LoadProject(WriteProject(QStringLiteral("model.igm"), kModelProject));
  ASSERT_NE(window->TModelSection2d1->FZNodes, zNodes);
  // As an Apply on this project's mesh leaves the constructor.
  window->Newmodel2Click();
  ASSERT_NE(window->ModConstrForm, nullptr);
  window->ModConstrForm->FXNodes = window->TModelSection2d1->FXNodes;
  window->ModConstrForm->FZNodes = window->TModelSection2d1->FZNodes;
  window->LoadProject(plain);
  EXPECT_EQ(window->TModelSection2d1->FXNodes, xNodes);
  EXPECT_EQ(window->TModelSection2d1->FZNodes, zNodes);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// Stopped at once, a run has no misfit to show: it says it was stopped.
TEST_F(MainFormProjectTest, ARunStoppedBeforeItsFirstIterationSaysSo) {
  const auto window = Open(WriteProject(QStringLiteral("run.igm"), kRunProject));
  bool pressed = false;
  QTimer during;
  during.setInterval(0);
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (pressed || !window->Inversion->InversionRunning()) return;
    pressed = true;
    window->abcToolbarButton1->trigger();
  });
  during.start();
  window->abcToolbarButton1->trigger();
  during.stop();
  ASSERT_TRUE(pressed);
  EXPECT_EQ(window->ForwardEngine.Iteration, 0);
  EXPECT_EQ(window->StatusText(5), QStringLiteral("Stopped before the first iteration ended"));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainFormProjectTest, RunResultStaysOnTheStatusBarUntilAnEdit) {
  const QString prefix = QStringLiteral("Done... Iter 2 RMS ");
  for (int mode : {kMagneticMode, kGravityMode}) {
    const auto window = Open(WriteProject(QStringLiteral("run.igm"), kRunProject));
    if (mode == kGravityMode) window->SpeedButton7->trigger();
    ASSERT_EQ(window->project.FieldMode, mode);
    window->project.IterNumb = 2;
    window->project.UseRMS = false;
    window->abcToolbarButton1->trigger();
    const QString result = window->StatusText(5);
    EXPECT_TRUE(result.startsWith(prefix)) << mode << ": '" << result.toStdString() << "'";
    EXPECT_LE(result.size() - prefix.size(), 8) << result.toStdString();

    TTModelSection2d& view = *window->TModelSection2d1;
    view.FStatusTool = "Editing";
    view.FOnStatusChange();
    EXPECT_EQ(window->StatusText(5), result);
    view.OnAfterChangingParameter();
    EXPECT_EQ(window->StatusText(5), QStringLiteral("Editing"));
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
}

// A command that would take the project or the active mode's data from
// under a running inversion stops the run and is carried out after its
// end: the run never writes into the other mode's model or another
// project, and the save question is not asked while the run goes on.
TEST_F(MainFormProjectTest, CommandsDuringARunWaitForItsEnd) {
  const QString other = WriteProject(QStringLiteral("other.igm"), kOtherProject);
  int choosings = 0;
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> press;
    std::function<void(TMainForm&)> check;
  };
  const Case cases[] = {
      {"Gravity mode", [](TMainForm& window) { window.SpeedButton7->trigger(); },
       [](TMainForm& window) {
         EXPECT_EQ(window.project.FieldMode, kGravityMode);
         const ararofdoubleM& density = window.TModelSection2d1->FLayers[0];
         EXPECT_EQ(density[0].vector(), (std::vector<double>{0.1, 0.2}));
         EXPECT_EQ(density[1].vector(), (std::vector<double>{0.3, 0.4}));
       }},
      {"Open data",
       [&](TMainForm& window) {
         Answers(window).dataFile = [&](QWidget*, const QString&) { return other; };
         window.SpeedButton2->trigger();
       },
       [&](TMainForm& window) { EXPECT_EQ(window.project.CurrentFile, other); }},
      // Pressed again while the run winds down: one file dialog after it.
      {"Open data twice",
       [&](TMainForm& window) {
         Answers(window).dataFile = [&](QWidget*, const QString&) {
           ++choosings;
           return other;
         };
         window.SpeedButton2->trigger();
         window.SpeedButton2->trigger();
       },
       [&](TMainForm& window) {
         EXPECT_EQ(window.project.CurrentFile, other);
         EXPECT_EQ(choosings, 1);
       }},
  };
  for (const Case& c : cases) {
    const auto window = Open(WriteProject(QStringLiteral("run.igm"), kRunProject));
    bool askedDuringRun = false;
    Answers(*window).question = [&](QWidget*, const QString&) {
      askedDuringRun = askedDuringRun || window->Inversion->InversionRunning();
      return QMessageBox::No;
    };
    ASSERT_TRUE(test::RunAndPress(*window, [&] { c.press(*window); })) << c.what;
    EXPECT_LT(window->ForwardEngine.Iteration, 30) << c.what << ": the run was not stopped";
    c.check(*window);
    EXPECT_FALSE(askedDuringRun) << c.what;
    EXPECT_TRUE(errors_.isEmpty()) << c.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
}  // namespace halvex
