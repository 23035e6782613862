// Fonts of the window's views enlarged through their set-up: the data chart
// stays aligned with the section below it.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

#include "app/widgets/data_chart.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/model_section/block_section_setup_dialog.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Maps column x of widget into window coordinates, so the right plot edges of two different
// widgets can be compared directly.
int WindowColumn(const QWidget& window, const QWidget& widget, int x) {
  return widget.mapTo(&window, QPoint(x, 0)).x();
}

TEST(MainFormFonts, LargeColorBarFontKeepsTheCurvesAboveTheCells) {
  QTemporaryDir dir;
  TMainForm::Environment environment;
  environment.settings = SettingsLocation::InFolder(dir.path());
  // The example project path is built at compile time from the HALVEX_EXAMPLES_DIR macro and a
  // string literal.
  environment.arguments = QStringList{QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm")};
  environment.registerFileType = false;
  const std::unique_ptr<TMainForm> madeWindow = CreateMainForm(environment);
  TMainForm& window = *madeWindow;
  QStringList errors;
  Answers(window).errors = [&](const QString& text) { errors << text; };
  // Any modal dialog the start opens is rejected at once, so the test never waits on a user.
  Answers(window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
  Answers(window).confirmation = [](QWidget*, const QString&) { return true; };
  // Timer1Timer is called directly rather than waiting for the timer to fire.
  window.Timer1Timer();
  window.resize(1300, 900);
  window.show();

  TTModelSection2d& section = *window.TModelSection2d1;
  const int margin = section.MarginRight;
  // "Setup" of the view menu, "Font" set to 24 points, "Apply".
  section.ModalRunner = [](QDialog& dialog) {
    auto& setup = static_cast<TSetupfrm&>(dialog);
    const auto editor = setup.FontEditor;
    // The font editor is replaced so no font dialog appears: it sets 24 points on the font it is
    // given and reports acceptance.
    setup.FontEditor = [](QWidget*, TChartFont& font) {
      font.SetSize(24);
      return true;
    };
    setup.Button1->click();
    setup.abcPicBtn3->click();
    // The original editor is put back after the clicks, so the dialog keeps no test hook once it
    // is applied.
    setup.FontEditor = editor;
  };
  // The third action of the view menu, index 2, is the one this test takes as Setup.
  section.ViewMenuClick(section.FViewMenu->actions().at(2));
  // The section must hold the new size before any layout is checked, otherwise the alignment
  // checks below would test nothing.
  ASSERT_EQ(section.FColorBarFont.Size(), 24);

  const QImage picture = window.grab().toImage();
  // The picture is saved only when HALVEX_RENDER_DIR is set, for looking at by eye; no assertion
  // uses it.
  if (const char* out = std::getenv("HALVEX_RENDER_DIR")) {
    picture.save(QString::fromLocal8Bit(out) + QStringLiteral("/window_color_bar_24pt.png"));
  }
  DataChart& chart = *window.Chart1;
  // The space right of the plot must now exceed the margin read before the change, leaving room
  // for the larger colour bar labels.
  EXPECT_GT(section.width() - 1 - section.ChartRect().right(), margin) << "room for the labels";
  // Both plots' right edges, mapped into window columns, must coincide so the data curves stay
  // above the section cells.
  EXPECT_EQ(WindowColumn(window, chart, chart.ChartRect().right()),
            WindowColumn(window, section, section.ChartRect().right()));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace halvex
