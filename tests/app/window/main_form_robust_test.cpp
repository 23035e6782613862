// The main window with damaged stores and files: it starts with a damaged
// initialisation file and settings store, and every file it cannot open or
// open whole is explained.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

#include "app/commands/command_groups.h"
#include "app/widgets/data_chart.h"
#include "chart/chart.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "chartext/axis_settings_text.h"
#include "chartext/ini_file.h"
#include "chartext/series_settings_text.h"
#include "engine/base/no_value.h"
#include "views/dialogs/mod_constr.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

class MainFormRobustTest : public ::testing::Test {
 protected:
  // Settings live in the temporary folder and file-type registration is off, so the test touches
  // no real user stores.
  TMainForm::Environment Environment() const {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    return environment;
  }
  // A window whose dialogs close at once and whose messages are recorded.
  std::unique_ptr<TMainForm> Window() {
    auto window = CreateMainForm(Environment());
    // Errors and messages are kept in two lists, so a test can tell a failure report from an
    // explanation.
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [this](const QString& text) { messages_ << text; };
    // Every modal dialog is rejected, every confirmation refused and every question answered No,
    // so nothing waits on a user.
    Answers(*window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window).confirmation = [](QWidget*, const QString&) { return false; };
    Answers(*window).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    return window;
  }
  QString Write(const char* name, const std::string& text) const {
    const QString path = QDir(dir_.path()).filePath(QString::fromLatin1(name));
    QFile file(path);
    // The text is written with its explicit length; the path is returned even when the open fails.
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }
  void Open(TMainForm& window, const QString& path) {
    Answers(window).dataFile = [path](QWidget*, const QString&) { return path; };
    window.SpeedButton2->trigger();
  }

  QTemporaryDir dir_;
  QStringList errors_;
  QStringList messages_;
};

// A series look whose first colour lies beyond 32 bits.
QString DamagedSeriesLook(const QString& look) {
  // Fields are split on '~' and only the first is replaced; a look without any '~' has its whole
  // text replaced.
  QStringList fields = look.split(u'~');
  fields[0] = QStringLiteral("2222222220");
  return fields.join(u'~');
}

TEST_F(MainFormRobustTest, DamagedStoredLooksAndSettingsLeaveTheirDefaultsAndTheWindowStarts) {
  QString goodObsLook;
  {
    const std::unique_ptr<TMainForm> first = Window();
    // The sound look is read from a first window, whose scope ends before any store is damaged.
    goodObsLook = SeriesSettingsText(*first->Chart1->ObsSeries());
  }
  const SettingsLocation stores = SettingsLocation::InFolder(dir_.path());
  IniFile looks(stores.looksFile);
  // The data chart's left axis gets a value beyond 32 bits, while the bottom axis gets a sound
  // text from a model chart, showing that a damaged key does not spoil its neighbour.
  looks.WriteString(QStringLiteral("grchart_axes"), QStringLiteral("left"), QStringLiteral("1~2222222220"));
  TChart model;
  model.BottomAxis().Title.Caption = QStringLiteral("Distance (m)");
  looks.WriteString(QStringLiteral("grchart_axes"), QStringLiteral("bottom"),
                    AxisSettingsText(model.BottomAxis()));
  // The section's top axis is damaged in the same way under its own group.
  looks.WriteString(QStringLiteral("modsect_axes"), QStringLiteral("top"), QStringLiteral("1~2222222220"));
  {
    // Both QSettings objects go out of scope at the end of this block, which writes their values
    // to disk before the window reads them.
    QSettings store(stores.mainFile, QSettings::IniFormat);
    // Index 0 is damaged and index 1 is sound, so only index 0 is expected to fall back to its
    // default.
    store.setValue(QStringLiteral("osersettings0"), DamagedSeriesLook(goodObsLook));
    store.setValue(QStringLiteral("osersettings1"), goodObsLook);
    store.setValue(QStringLiteral("modelsetting1"), QStringLiteral(" 1 2 2222222220"));
    // An unparsable minimum RMS, expected below to fall back to 0.1.
    store.setValue(QStringLiteral("minRMS"), QStringLiteral("not a number"));
    QSettings view(stores.viewFile, QSettings::IniFormat);
    view.setValue(QStringLiteral("params"), QStringLiteral("x 2222222220 ~"));
  }

  std::unique_ptr<TMainForm> window;
  // Any exception from reading the damaged stores fails the test here.
  ASSERT_NO_THROW(window = Window());
  const TChart& chart = *window->Chart1;
  // The damaged left axis must read back as its defaults.
  EXPECT_EQ(AxisSettingsText(chart.LeftAxis()), chart.LeftAxis().AxisDefaults);
  // The sound bottom axis keeps the caption it was stored with.
  EXPECT_EQ(chart.BottomAxis().Title.Caption, QStringLiteral("Distance (m)"));
  const TChartAxis& sectionTop = window->TModelSection2d1->TopAxis();
  EXPECT_EQ(AxisSettingsText(sectionTop), sectionTop.AxisDefaults);
  const Project& project = window->project;
  EXPECT_EQ(project.ObsLook[0], project.ObsDefaultLook[0]);
  // The sound look at index 1 is kept as stored.
  EXPECT_EQ(QString::fromStdString(project.ObsLook[1]), goodObsLook);
  EXPECT_EQ(project.SectionLook[1], project.SectionDefaultLook[1]);
  EXPECT_EQ(project.MinRMS, 0.1);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(MainFormRobustTest, AFileWithAValueBeyondItsRangeIsAnErrorInThatDataFile) {
  const std::unique_ptr<TMainForm> window = Window();
  // 1e20 in the configuration block is the value out of range; the magnetic block itself is well
  // formed.
  const QString path = Write("angle.igm", "start_d_mag\n0 1 -2\n10 2 -2\nend_d_mag\n"
                                          "start_config\n1e20 0 0 50000\nend_config\n");
  Open(*window, path);
  // Exactly one message, beginning with the error heading and the path in native separators.
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Error in data file...\n") +
                                      QDir::toNativeSeparators(path)))
      << messages_[0].toStdString();
  EXPECT_TRUE(errors_.isEmpty());
  // Magnetic data is not kept from a refused file.
  EXPECT_FALSE(window->project.HasMag);
}

TEST_F(MainFormRobustTest, WhatAFileLacksIsToldAfterItOpens) {
  const std::unique_ptr<TMainForm> window = Window();
  // The relief block has no closing marker; the file still opens, as CurrentFile shows, and the
  // one message names the block and stations below the ground.
  Open(*window, Write("cut relief.igm", "start_d_mag\n0 1 122\n10 2 121\nend_d_mag\n"
                                       "start_topo\n0 120\n10 119\n"));
  EXPECT_EQ(window->project.CurrentFile, QDir(dir_.path()).filePath(QStringLiteral("cut relief.igm")));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("relief block of cut relief.igm")));
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("below the ground")));
}

// One cause, one message: opening names the single position once, with
// whatever else the file lacked, and the forward run that follows the
// opening does not say it again; the button says it when pressed.
TEST_F(MainFormRobustTest, ASingleStationIsExplainedOnceAtOpeningAndAtTheForwardProblem) {
  const std::unique_ptr<TMainForm> window = Window();
  // A gravity file with one station.
  Open(*window, Write("one.igm", "start_d_grav\n5 1 -0.5 1\nend_d_grav\n"));
  ASSERT_EQ(messages_.size(), 1) << messages_.join(u'\n').toStdString();
  // The single position is named once, and the same message points to the mesh constructor.
  EXPECT_EQ(messages_[0].count(QStringLiteral("at least two station positions")), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("Mesh constructor"))) << messages_[0].toStdString();

  messages_.clear();
  // One station again, this time one the message must report below the ground.
  Open(*window, Write("one_station.igm", "start_d_grav\n5 1 0.5 1\nend_d_grav\n"));  // below the ground
  ASSERT_EQ(messages_.size(), 1) << messages_.join(u'\n').toStdString();
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("1 of the stations of one_station.igm lie below the ground.")));
  // Both lacks go in one message, and the single position is still named once.
  EXPECT_EQ(messages_[0].count(QStringLiteral("single station position")), 1);
  messages_.clear();
  // With the list cleared, pressing the forward button says it again.
  window->SpeedButton6->trigger();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("at least two station positions")));
  EXPECT_TRUE(errors_.isEmpty());
}

// A mesh built for stations that share one position is computed: only the
// one-metre stand-in the opening drew under them is refused.
TEST_F(MainFormRobustTest, StationsAtOnePositionAreComputedOnAMeshBuiltForThem) {
  const std::unique_ptr<TMainForm> window = Window();
  // Two gravity stations at the same x, 1000.
  Open(*window, Write("one place.igm", "start_d_grav\n1000 1 -0.5 1\n1000 1.2 -0.5 1\nend_d_grav\n"));
  Answers(*window).modal = [](QDialog& dialog) {
    auto* mesh = qobject_cast<TModConstr*>(&dialog);
    if (mesh == nullptr) {
      dialog.done(QDialog::Rejected);
      return;
    }
    // Uniform mode with ends 0 and 2000 gives a mesh that spans the shared position.
    mesh->CheckBox1->setChecked(true);
    mesh->Edit6->setText(QStringLiteral("0"));
    mesh->Edit9->setText(QStringLiteral("2000"));
    mesh->abcPicBtn3->click();
  };
  // The action is found by object name; the hook above only acts on the mesh constructor.
  FindAction(*window, QStringLiteral("Newmodel2"))->trigger();
  const arofdoubleM& nodes = window->TModelSection2d1->FXNodes;
  ASSERT_GE(nodes.Length(), 2);
  EXPECT_EQ(nodes.front(), 0.0);
  EXPECT_EQ(nodes.back(), 2000.0);
  messages_.clear();
  // The forward run on that mesh reports nothing.
  window->SpeedButton6->trigger();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
  // Each station must have a computed value.
  for (const tstation& station : window->project.GravData) EXPECT_FALSE(IsNoValue(station.Calculated));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// Stations at one position, given a mesh around them by the mesh
// constructor as the project opens, are computed: the opening says
// nothing of a single position.
TEST_F(MainFormRobustTest, StationsAtOnePositionGivenAMeshAtOpeningAreNotCalledUncomputable) {
  const std::unique_ptr<TMainForm> window = Window();
  // The hook is set before the file opens, since the constructor appears during the opening here.
  Answers(*window).modal = [](QDialog& dialog) {
    auto* mesh = qobject_cast<TModConstr*>(&dialog);
    if (mesh == nullptr) {
      dialog.done(QDialog::Rejected);
      return;
    }
    mesh->CheckBox1->setChecked(true);
    mesh->Edit6->setText(QStringLiteral("0"));
    mesh->Edit9->setText(QStringLiteral("2000"));
    mesh->abcPicBtn3->click();
  };
  std::string rows = "start_d_grav\n";
  // Two hundred stations all at x 1000, with readings from 1 upwards in steps of 0.01.
  for (int i = 0; i < 200; ++i) rows += "1000 " + std::to_string(1 + i * 0.01) + " -0.5 1\n";
  Open(*window, Write("onex.igm", rows + "end_d_grav\n"));
  for (const QString& message : messages_) {
    EXPECT_FALSE(message.contains(QStringLiteral("single station position"))) << message.toStdString();
  }
  const arofdoubleM& nodes = window->TModelSection2d1->FXNodes;
  ASSERT_GE(nodes.Length(), 2);
  // The mesh's last node is the typed maximum.
  EXPECT_EQ(nodes.back(), 2000.0);
  for (const tstation& station : window->project.GravData) EXPECT_FALSE(IsNoValue(station.Calculated));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// Stations that share one position still have a field wherever the file
// brings a mesh and a model: opening computes it and the button computes it
// again, with no word about a single position.
TEST_F(MainFormRobustTest, StationsAtOnePositionAreComputedWhenTheFileHasAModel) {
  const std::unique_ptr<TMainForm> window = Window();
  // The mdl_descr block gives the file its own mesh and model.
  Open(*window, Write("one place.igm", "start_d_grav\n5 1 -0.5 1\n5 1.2 -0.5 1\nend_d_grav\n"
                                       "mdl_descr\n0 10\n0 5\n-3 4\n0.5\n0 0\n"));
  ASSERT_TRUE(window->project.FileHasModel);
  for (const QString& message : messages_) {
    EXPECT_FALSE(message.contains(QStringLiteral("single station position"))) << message.toStdString();
  }
  // Computed values are reset to NoValue, so the checks below see what the button's run gives, not
  // what the opening left.
  for (tstation& station : window->project.GravData) station.Calculated = NoValue;
  messages_.clear();
  window->SpeedButton6->trigger();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
  ASSERT_EQ(window->project.GravData.Length(), 2);
  for (const tstation& station : window->project.GravData) {
    EXPECT_TRUE(std::isfinite(station.Calculated) && !IsNoValue(station.Calculated));
    // The calculated value must be a real number and above zero.
    EXPECT_GT(station.Calculated, 0.0);  // the cell's density is positive, below the stations
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

}  // namespace
}  // namespace halvex
