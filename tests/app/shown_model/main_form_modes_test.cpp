// What belongs to a field mode stays with it in the window: the bodies of
// the "Objects" style, the colour scale a save writes, the levels an export
// writes; sensor heights move the stations they placed; and the view's keys
// reach the view again after a menu.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/dialogs/observation_setup_form.h"
#include "app/files/project_file.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "chart/series/map_series.h"
#include "engine/text/number_text.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/objects_editor.h"
#include "views/model_section/model_section_2d.h"
#include "app/small_window_projects.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

class MainFormModesTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  QString WriteProject(const QString& name, const char* text) const {
    QFile file(Path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }

  std::unique_ptr<TMainForm> Open(const QString& file) {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = QStringList{file};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window).modal = [this](QDialog& dialog) {
      if (onDialog_) {
        onDialog_(dialog);
        return;
      }
      dialog.done(QDialog::Rejected);
    };
    window->Openinmodelingmode1->setChecked(modelingMode_);
    Answers(*window).confirmation = [](QWidget*, const QString&) { return true; };
    Answers(*window).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    Answers(*window).saveDataFile = [this](QWidget*, const QStringList&, int& index) {
      index = chosenIndex_;
      return chosenFile_;
    };
    window->Timer1Timer();
    return window;
  }

  // "Save data" as the entry Index of the dialog, to Name.
  void Save(TMainForm& window, int index, const QString& name) {
    chosenIndex_ = index;
    chosenFile_ = Path(name);
    window.SpeedButton3->trigger();
  }

  void ExpectNoErrors() const {
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  }

  QTemporaryDir dir_;
  QStringList errors_;
  QStringList messages_;
  std::function<void(QDialog&)> onDialog_;
  bool modelingMode_ = false;
  QString chosenFile_;
  int chosenIndex_ = 1;
};

// Stations between the nodes of a 2 x 2 mesh, where both fields are finite.
constexpr char kBetweenNodes[] =
    "start_d_mag\n50 10 0\n150 12 0\nend_d_mag\n"
    "start_d_grav\n30 0.1 0\n170 0.2 0\nend_d_grav\n"
    "start_config\n90 0 0 50000\nend_config\n"
    "mdl_descr\n0 100 200\n0 50 100\n"
    "-5 5 0 1\n1 2\n3 4\n0 0 0 0\n0 0 0 0\n"
    "-0.5 0.5 0 1\n0.1 0.2\n0.3 0.4\n0 0 0 0\n0 0 0 0\n"
    "0 0\n0 0\n";

int DrawBody(TMainForm& window, double left, double top, double right, double bottom, double value) {
  TMapSeries& objects = *window.ObjectsSeries;
  const int index = AddObject(objects, left, top, value, *window.TModelSection2d1);
  objects.Shape(index).Points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  return index;
}

std::vector<double> CalculatedOf(const tdata& data) {
  std::vector<double> values;
  for (const tstation& s : data) values.push_back(s.Calculated);
  return values;
}

// A body drawn in one mode is a susceptibility or a density: the other mode
// neither shows it nor computes with it, and each mode finds its own bodies
// again, in its own colours, after a switch back.
TEST_F(MainFormModesTest, ObjectsBelongToTheFieldModeTheyWereDrawnIn) {
  const auto window = Open(WriteProject(QStringLiteral("objects.igm"), kBetweenNodes));
  window->project.InversionStyle = TInversionStyle::Objects;
  window->SetSectionMouseHandlers();
  TMapSeries& objects = *window->ObjectsSeries;
  const TTModelSection2d& view = *window->TModelSection2d1;

  DrawBody(*window, 60, 10, 140, 40, 31.3);
  window->SpeedButton6->trigger();
  const std::vector<double> magnetic = CalculatedOf(window->project.MagData);
  ASSERT_GT(std::fabs(magnetic[0]), 1e-3);

  window->SpeedButton7->trigger();
  ASSERT_EQ(window->project.FieldMode, kGravityMode);
  EXPECT_EQ(objects.ShapeCount(), 0);
  for (double g : CalculatedOf(window->project.GravData)) EXPECT_EQ(g, 0.0);
  DrawBody(*window, 20, 5, 80, 25, 0.2);
  window->SpeedButton6->trigger();
  const std::vector<double> gravity = CalculatedOf(window->project.GravData);
  ASSERT_GT(std::fabs(gravity[0]), 1e-6);

  // "Calculated data" holds each mode's field of its own bodies.
  Save(*window, 2, QStringLiteral("calc"));
  Project written;
  ASSERT_TRUE(ReadProjectFile(written, Path(QStringLiteral("calc.igm"))));
  for (std::size_t i = 0; i < magnetic.size(); ++i) {
    EXPECT_NEAR(written.MagData[i].Observed, magnetic[i], 1e-12 * std::fabs(magnetic[i])) << i;
  }
  for (std::size_t i = 0; i < gravity.size(); ++i) {
    EXPECT_NEAR(written.GravData[i].Observed, gravity[i], 1e-12 * std::fabs(gravity[i])) << i;
  }

  window->SpeedButton5->trigger();
  ASSERT_EQ(objects.ShapeCount(), 1);
  EXPECT_EQ(objects.Shape(0).Value, 31.3);
  EXPECT_EQ(objects.Shape(0).Color, static_cast<TColor>(view.ValueToColor(31.3)));
  EXPECT_EQ(objects.Shape(0).Points[2], QPointF(140, 40));
  EXPECT_EQ(CalculatedOf(window->project.MagData), magnetic);
  window->SpeedButton7->trigger();
  ASSERT_EQ(objects.ShapeCount(), 1);
  EXPECT_EQ(objects.Shape(0).Value, 0.2);
  EXPECT_EQ(objects.Shape(0).Color, static_cast<TColor>(view.ValueToColor(0.2)));

  // Leaving the style drops the bodies of both modes.
  window->project.InversionStyle = TInversionStyle::Smoothness;
  window->SetSectionMouseHandlers();
  window->project.InversionStyle = TInversionStyle::Objects;
  window->SetSectionMouseHandlers();
  window->SpeedButton5->trigger();
  EXPECT_EQ(objects.ShapeCount(), 0);
  ExpectNoErrors();
}

// The scale lines of a saved project hold each mode's scale as the user
// left it: the active mode's as shown, the other as it was when left.
TEST_F(MainFormModesTest, SavedScaleLinesAreTheScalesShownInEachMode) {
  const auto window = Open(WriteProject(QStringLiteral("scale.igm"), test::kBothFieldsProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  view.FScaleMin = -2.78;
  view.FScaleMax = 9.77;
  Save(*window, 1, QStringLiteral("magnetic"));
  window->SpeedButton7->trigger();
  view.FScaleMin = -0.125;
  view.FScaleMax = 0.375;
  view.FHalfSpaceValue = 0.25;
  Save(*window, 1, QStringLiteral("both"));

  const struct Case {
    const char* file;
    std::array<double, 3> magnetic;
    std::array<double, 3> gravity;
  } cases[] = {{"magnetic.igm", {-2.78, 9.77, 0}, {-0.5, 0.5, 0}},
               {"both.igm", {-2.78, 9.77, 0}, {-0.125, 0.375, 0.25}}};
  for (const Case& c : cases) {
    Project read;
    ASSERT_TRUE(ReadProjectFile(read, Path(QString::fromLatin1(c.file))));
    for (int mode : {kMagneticMode, kGravityMode}) {
      const auto& expected = mode == kMagneticMode ? c.magnetic : c.gravity;
      const arofdoubleM& scale = read.ModeScale[static_cast<std::size_t>(mode)];
      ASSERT_EQ(scale.size(), 4u);
      for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(scale[k], expected[k]) << c.file << " mode " << mode << " " << k;
      EXPECT_EQ(scale[3], 1.0);
    }
  }
  const auto reopened = Open(Path(QStringLiteral("both.igm")));
  EXPECT_EQ(reopened->TModelSection2d1->FScaleMin, -2.78);
  EXPECT_EQ(reopened->TModelSection2d1->FScaleMax, 9.77);
  ExpectNoErrors();
}

// A sensor height is offered where it placed the stations, and moves them:
// a project opened for modelling whose stations stand on one level at the
// height; never where a file gives each station its own height.
TEST_F(MainFormModesTest, SensorHeightsMoveTheStationsTheyPlacedAndAreOfferedNowhereElse) {
  const struct Case {
    const char* name;
    const char* text;
    bool modelling;
    bool offered;
  } cases[] = {
      {"one level, modelling",
       "start_d_mag\n50 0 -2\n150 0 -2\nend_d_mag\nstart_config\n90 0 0 50000\nend_config\n", true, true},
      {"own heights, modelling",
       "start_d_mag\n50 0 -2\n150 0 -7\nend_d_mag\nstart_config\n90 0 0 50000\nend_config\n", true, false},
      {"one level, observed",
       "start_d_mag\n50 10 -2\n150 12 -2\nend_d_mag\nstart_config\n90 0 0 50000\nend_config\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modelingMode_ = c.modelling;
    onDialog_ = nullptr;
    const auto window = Open(WriteProject(QStringLiteral("heights.igm"), c.text));
    TTModelSection2d& view = *window->TModelSection2d1;
    view.FLayers[0][view.FLayers[0].Length() / 2][0] = 20.0;
    window->SpeedButton6->trigger();
    const tdata before = window->project.MagData;
    const double heightBefore = window->project.MagHeight;

    bool offered = false;
    onDialog_ = [&offered](QDialog& dialog) {
      auto* settings = qobject_cast<TFMsetup*>(&dialog);
      if (settings == nullptr) return dialog.done(QDialog::Rejected);
      offered = settings->Edit2->isEnabled();
      settings->Edit2->setText(QStringLiteral("100"));
      settings->abcPicBtn3Click();
    };
    window->Observationsetup1Click();
    window->SpeedButton6->trigger();
    EXPECT_EQ(offered, c.offered);
    const tdata& after = window->project.MagData;
    ASSERT_EQ(after.size(), before.size());
    if (c.offered) {
      EXPECT_EQ(window->project.MagHeight, 100.0);
      for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Depth, -100.0);
        EXPECT_EQ(after[i].Elev, -100.0);
        EXPECT_LT(std::fabs(after[i].Calculated), 0.5 * std::fabs(before[i].Calculated));
      }
      const TChartSeries& stations = *view.FProfileSeries;
      ASSERT_EQ(stations.Count(), static_cast<int>(after.size()));
      for (int i = 0; i < stations.Count(); ++i) EXPECT_EQ(stations.YValue(i), -100.0);
    } else {
      EXPECT_EQ(window->project.MagHeight, heightBefore);
      for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Depth, before[i].Depth);
        EXPECT_EQ(after[i].Elev, before[i].Elev);
        EXPECT_EQ(after[i].Calculated, before[i].Calculated);
      }
    }
    ExpectNoErrors();
  }
}

std::vector<double> LevelsOfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<double> levels;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    levels.push_back(std::stod(line.split(' ').first().toStdString()));
  }
  return levels;
}

// The level file beside a grid holds the levels of the mode it is written
// from, also after the contour view last computed them in the other mode.
TEST_F(MainFormModesTest, GridLevelsAreThoseOfTheModeTheGridIsWrittenFrom) {
  const auto window = Open(WriteProject(QStringLiteral("levels.igm"), test::kBothFieldsProject));
  window->Contoursection1Click();
  window->Block1Click();
  const struct Case {
    int mode;
    double least;
    double largest;
  } cases[] = {{kGravityMode, -0.5, 0.5}, {kMagneticMode, -5.0, 5.0}};
  for (const Case& c : cases) {
    (c.mode == kGravityMode ? window->SpeedButton7 : window->SpeedButton5)->trigger();
    ASSERT_EQ(window->project.FieldMode, c.mode);
    const QString name = QStringLiteral("grid%1").arg(c.mode);
    Save(*window, 6, name + QStringLiteral(".dat"));
    const std::vector<double> levels = LevelsOfFile(Path(name + QStringLiteral("lin.lvl")));
    ASSERT_FALSE(levels.empty()) << c.mode;
    for (double level : levels) {
      EXPECT_GE(level, c.least) << c.mode;
      EXPECT_LE(level, c.largest) << c.mode;
    }
    EXPECT_GT(levels.back() - levels.front(), 0.5 * (c.largest - c.least)) << c.mode;
  }
  ExpectNoErrors();
}

// After a menu of the menu bar closes with Escape (once or twice), F over a
// cell fixes the cell instead of opening the "File" menu.
TEST_F(MainFormModesTest, ViewKeysReachTheViewAfterAMenuClosed) {
  const auto window = Open(WriteProject(QStringLiteral("keys.igm"), test::kBothFieldsProject));
  TTModelSection2d& view = *window->TModelSection2d1;
  window->show();
  window->activateWindow();
  QApplication::processEvents();
  QMenuBar* bar = window->menuBar();

  const auto press = [](QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
  };
  // Where the keyboard goes now.
  const auto focused = [&window]() -> QWidget* {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : window.get();
  };
  const struct Case {
    Qt::Key menu;
    int escapes;
  } cases[] = {{Qt::Key_F, 1}, {Qt::Key_O, 2}, {Qt::Key_H, 1}};
  int cell = 0;
  for (const Case& c : cases) {
    press(bar, c.menu, Qt::AltModifier, QString());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << c.menu;
    for (int i = 0; i < c.escapes; ++i) press(focused(), Qt::Key_Escape, Qt::NoModifier, QString());
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);

    view.FCursorIX = cell % 2;
    view.FCursorIZ = cell / 2;
    const bool wasFixed = view.FFixed[cell % 2][cell / 2] != 0;
    press(focused(), Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.menu;
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_NE(view.FFixed[cell % 2][cell / 2] != 0, wasFixed) << c.menu;
    ++cell;
  }
  // Alt with a letter still opens its menu.
  press(focused(), Qt::Key_F, Qt::AltModifier, QString());
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  ExpectNoErrors();
}

}  // namespace
}  // namespace halvex
