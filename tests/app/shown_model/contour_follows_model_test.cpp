// The contour section draws the model after every edit made while it is
// shown: the window's own edit commands (Model and Import/Export menus,
// UnDo), and edits of the block section that waited for an inversion to
// end while the user switched to the contour section meanwhile. The
// "Display both" overlay follows the other mode's cells likewise.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/dialogs/load_log_dialog.h"
#include "app/project/node_grid.h"
#include "app/runs/inversion_command.h"
#include "app/run_and_press.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/small_window_projects.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/dialogs/cells_summarization_dialog.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// The contour view's mesh and node grid against the model view's mesh and
// Cells; empty when they agree.
std::string Disagreement(const TPseudoSection2d& contour, const TTModelSection2d& model,
                         const ararofdoubleM& cells) {
  if (contour.FXNodes.vector() != model.FXNodes.vector() || contour.FZNodes.vector() != model.FZNodes.vector()) {
    return "mesh of " + std::to_string(contour.FXNodes.size()) + " x " + std::to_string(contour.FZNodes.size()) +
           " nodes, the model's " + std::to_string(model.FXNodes.size()) + " x " +
           std::to_string(model.FZNodes.size());
  }
  const ararofdoubleM grid = ModelNodeGrid(cells);
  if (contour.FGridValues.Length() != grid.Length()) return "grid of another width";
  for (int c = 0; c < grid.Length(); ++c) {
    for (int r = 0; r < grid[c].Length(); ++r) {
      // The contour view nudges node values off its levels by a hair.
      if (r >= contour.FGridValues[c].Length() ||
          std::abs(contour.FGridValues[c][r] - grid[c][r]) > 1e-6 * std::max(1.0, std::abs(grid[c][r]))) {
        return "node (" + std::to_string(c) + ", " + std::to_string(r) + ") differs from the model's";
      }
    }
  }
  return {};
}

class ContourFollowsModelTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const char* text) const {
    QFile file(QDir(dir_.path()).filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return file.fileName();
  }

  // The run project computed, with the contour section and "Display both"
  // on. The dialogs do what Dialog says (the summarization smooths, the
  // log dialog loads the log over the whole profile as new data).
  std::unique_ptr<TMainForm> Open() {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.arguments = QStringList{Write(QStringLiteral("run.igm"), test::kRunProject)};
    environment.registerFileType = false;
    auto window = CreateMainForm(environment);
    Answers(*window).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window).messages = [](const QString&) {};
    Answers(*window).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    Answers(*window).modal = [](QDialog& dialog) {
      if (auto* summarization = qobject_cast<Tredeskrform*>(&dialog)) summarization->SpeedButton1->click();
      if (auto* log = qobject_cast<LoadLogDialog*>(&dialog)) {
        log->ShowMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
        log->AutoLimits->setChecked(true);
        log->PercentEdit->setText(QStringLiteral("10"));
        log->StartEdit->setText(QStringLiteral("-50"));
        log->EndEdit->setText(QStringLiteral("150"));
        log->NewDataBox->setChecked(true);
        log->OkButton->click();
        return;
      }
      dialog.done(QDialog::Rejected);
    };
    const QString selection = Write(QStringLiteral("selection.txt"), "9 8\r\n7 6\r\n");
    const QString log = Write(QStringLiteral("log.txt"), "25 -3 0 50\r\n75 -4 50 100\r\n");
    Answers(*window).openFiles = [selection, log](QWidget*, const QString& caption, const QStringList&, bool) {
      return QStringList{caption == QLatin1String("Load selection") ? selection : log};
    };
    window->resize(900, 700);
    window->show();
    window->Timer1Timer();
    window->Displayboth1->trigger();
    Item(*window, "Contoursection1")->trigger();
    return window;
  }

  static QAction* Item(TMainForm& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }

  // A run without the misfit stop; Press is called once from its message
  // pump after its first iteration.
  static void RunAndPress(TMainForm& window, const std::function<void()>& press) {
    ASSERT_TRUE(test::RunAndPress(window, press));
  }

  static void ExpectContourShowsModel(TMainForm& window, const char* what) {
    ASSERT_EQ(window.project.SectionView, 1) << what;
    const TTModelSection2d& model = *window.TModelSection2d1;
    EXPECT_EQ(Disagreement(*window.PseudoSection2d1, model, model.FLayers[0]), "") << what << ": contour view";
    ASSERT_NE(window.BothImage, nullptr) << what;
    EXPECT_EQ(Disagreement(*window.PseudoSection2dn1, model, model.FOtherValues), "") << what << ": overlay";
  }

  QTemporaryDir dir_;
  QStringList errors_;
};

struct Edit {
  const char* what;
  std::function<void(TMainForm&)> press;
};

TEST_F(ContourFollowsModelTest, TheWindowsEditCommandsRedrawTheContourViewTheyWereChosenIn) {
  const Edit edits[] = {
      {"Cells summarization", [](TMainForm& w) { Item(w, "Cellssummarization1")->trigger(); }},
      {"Load selection", [](TMainForm& w) { Item(w, "Loadselection1")->trigger(); }},
      {"Load 1d log", [](TMainForm& w) { Item(w, "Load1dlog1")->trigger(); }},
  };
  for (const Edit& edit : edits) {
    const auto window = Open();
    const ararofdoubleM before = window->TModelSection2d1->FLayers[0];
    edit.press(*window);
    EXPECT_NE(window->TModelSection2d1->FLayers[0], before) << edit.what << ": the edit changed nothing";
    ExpectContourShowsModel(*window, edit.what);
    EXPECT_TRUE(errors_.isEmpty()) << edit.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

// The block section's menus are out of reach while the contour section is
// shown; an edit chosen there during a run waits for the run's end, and
// the user may switch to the contour section before it ends.
TEST_F(ContourFollowsModelTest, EditsThatWaitedForARunShowInTheContourViewShownAtItsEnd) {
  auto inBlockView = [](std::function<void(TTModelSection2d&)> edit) {
    return [edit](TMainForm& w) {
      edit(*w.TModelSection2d1);
      Item(w, "Contoursection1")->trigger();
    };
  };
  auto inContourView = [](const char* command) {
    return [command](TMainForm& w) {
      Item(w, "Contoursection1")->trigger();
      Item(w, command)->trigger();
    };
  };
  const Edit edits[] = {
      {"Thin rows", inBlockView([](TTModelSection2d& v) { v.FDepthMenu->actions().at(5)->trigger(); })},
      {"Thin columns", inBlockView([](TTModelSection2d& v) { v.FDistanceMenu->actions().at(3)->trigger(); })},
      {"Clear model", inBlockView([](TTModelSection2d& v) { v.FModelMenu->actions().at(7)->trigger(); })},
      {"Thin rows, then UnDo in the contour view",
       [inBlockView](TMainForm& w) {
         inBlockView([](TTModelSection2d& v) { v.FDepthMenu->actions().at(5)->trigger(); })(w);
         w.SpeedButton8->trigger();
       }},
      {"Cells summarization in the contour view", inContourView("Cellssummarization1")},
      {"Load selection in the contour view", inContourView("Loadselection1")},
  };
  for (const Edit& edit : edits) {
    const auto window = Open();
    Item(*window, "Block1")->trigger();
    RunAndPress(*window, [&] { edit.press(*window); });
    EXPECT_EQ(window->CommandsAfterInversion(), 0u) << edit.what;
    ExpectContourShowsModel(*window, edit.what);
    EXPECT_TRUE(errors_.isEmpty()) << edit.what << ": " << errors_.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
}  // namespace halvex
