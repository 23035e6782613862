// On a narrow window the status bar's read-outs give up their empty room
// before a text is shortened: the position keeps its cell numbers while
// the value beside it is short.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/example_window.h"
#include "app/window/cut_texts.h"
#include "app/widgets/status_panel.h"
#include "app/window/main_form.h"
#include "app/window_answers.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// Item: at 600 and 640 pixels the position read "X:778.6 Z:195.2 ce…",
// its cell numbers lost, while the value panel beside it stood mostly
// empty. With a run's final text kept, too long for the bar to hold every
// text whole, the read-outs keep no empty room beside a shortened one.
TEST(StatusReadoutWidth, ThePositionKeepsItsCellNumbersOnANarrowWindow) {
  QTemporaryDir dir;
  const std::unique_ptr<TMainForm> window = test::CreateExampleWindow(dir.path());
  QStringList errors;
  Answers(*window).errors = [&errors](const QString& text) { errors << text; };
  Answers(*window).messages = [](const QString&) {};
  Answers(*window).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
  Answers(*window).confirmation = [](QWidget*, const QString&) { return true; };
  window->Timer1Timer();
  window->show();
  auto* position = window->findChild<StatusPanel*>(QStringLiteral("StatusPanel1"));
  auto* value = window->findChild<StatusPanel*>(QStringLiteral("StatusPanel3"));
  ASSERT_NE(position, nullptr);
  ASSERT_NE(value, nullptr);
  const auto whole = [](StatusPanel& panel) {
    return test::TextsDrawnBy(panel).join(QLatin1Char('|')) == panel.text();
  };
  TTModelSection2d& view = *window->TModelSection2d1;
  for (const bool runText : {false, true}) {
    for (const int width : {600, 640}) {
      const std::string at = std::to_string(width) + (runText ? " px, a run's text kept" : " px");
      window->resize(width, 700);
      QApplication::processEvents();
      ASSERT_EQ(window->width(), width);
      // The pointer over a cell near the profile's end: a long position.
      view.grab();
      const QPoint pointer = view.ChartRect().bottomRight() - QPoint(3, 3);
      QMouseEvent move(QEvent::MouseMove, QPointF(pointer), view.mapToGlobal(QPointF(pointer)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&view, &move);
      ASSERT_TRUE(window->StatusText(1).contains(QLatin1String(" cellZ:"))) << at;
      if (runText) {
        window->ShowInversionStatus(QStringLiteral("Done... Iter 12 RMS 3.86E-06"));
        window->ShowInversionStatus(QString());
      } else {
        EXPECT_TRUE(whole(*position)) << at << ": " << test::TextsDrawnBy(*position).join('|').toStdString();
      }
      for (StatusPanel* readout : {position, value}) {
        StatusPanel* other = readout == position ? value : position;
        if (whole(*readout)) continue;
        EXPECT_LE(other->width(), other->Needs().text) << at << ": room kept beside a shortened text";
      }
      EXPECT_TRUE(whole(*value)) << at;
      EXPECT_TRUE(test::CutTextsOf(*window).empty()) << at << test::Describe(test::CutTextsOf(*window)).toStdString();
    }
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace halvex
