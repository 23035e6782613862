// The section's menus in the main window: its set-up dialog and input
// boxes go through the window's seams.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/model_section/block_section_setup_dialog.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

TEST(SectionMenuCommands, DialogsAndBoxesOfTheSectionUseTheWindowsSeams) {
  QTemporaryDir dir;
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(dir.path());
  environment.registerFileType = false;
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(environment);
  TMainForm& window = *madeWindow;
  TTModelSection2d& section = *window.TModelSection2d1;
  // The section gets three horizontal and three vertical nodes and an empty complex array.
  section.InitModel(arofdoubleM{0, 100, 200}, arofdoubleM{0, 50, 100}, 1.0, arofcomplexM{});

  QStringList shown;
  // Each dialog's title is recorded. A setup dialog must be bound to this section, and every
  // dialog is rejected so nothing changes.
  Answers(window).modal = [&](QDialog& dialog) {
    shown << dialog.windowTitle();
    if (auto* setup = qobject_cast<TSetupfrm*>(&dialog)) {
      EXPECT_EQ(setup->Section(), &section);
    }
    dialog.done(QDialog::Rejected);
  };
  // Every input box is answered with "-7" and accepted.
  Answers(window).input = [](QWidget*, const QString&, const QString&, QString& value) {
    value = QStringLiteral("-7");
    return true;
  };

  // FHitArea decides which double-click menu is built. Under Other, the third action opens the
  // block-section setup dialog.
  section.FHitArea = HitArea::Other;
  section.DoubleClickMenu()->actions().at(2)->trigger();
  EXPECT_EQ(shown, QStringList{QStringLiteral("Block-section setup")});

  // Under ColorBar, the first action asks for a value through the input seam and stores it as
  // FScaleMin.
  section.FHitArea = HitArea::ColorBar;
  section.DoubleClickMenu()->actions().at(0)->trigger();
  EXPECT_DOUBLE_EQ(section.FScaleMin, -7.0);
}

}  // namespace
}  // namespace halvex
