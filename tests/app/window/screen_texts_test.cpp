// What a person reads in the window is whole: no label, title, legend
// entry or status text is cut by its widget's edge or by another part,
// whatever the field mode, the view, the value range or the window width;
// and the status bar's read-out names only what lies under the pointer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/example_window.h"
#include "app/window/cut_texts.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "chartext/chart_menus.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

using Range = std::pair<double, double>;

class ScreenTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = test::CreateExampleWindow(dir_.path());
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window_).messages = [](const QString&) {};
    Answers(*window_).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return true; };
    Answers(*window_).question = [](QWidget*, const QString&) { return QMessageBox::No; };
    window_->Timer1Timer();
    window_->resize(1000, 800);
    window_->show();
    QApplication::processEvents();
  }

  void TearDown() override { EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString(); }

  void Choose(const char* name) {
    QAction* action = window_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    QApplication::processEvents();
  }

  // An axis menu entry, its editor answered by Answer.
  static void AxisMenu(TChart& chart, TChartAxis& axis, int entry,
                       std::function<void(QDialog&)> answer = [](QDialog& editor) { editor.done(QDialog::Accepted); }) {
    TChartMenus* menus = TChartMenus::Of(chart);
    ASSERT_NE(menus, nullptr);
    menus->RunModal = std::move(answer);
    chart.ClickedAxis = &axis;
    menus->AxisMenuAction(entry);
    QApplication::processEvents();
  }

  static void AxisOptions(TChart& chart, TChartAxis& axis, const Range& range) {
    AxisMenu(chart, axis, 0, [&axis, range](QDialog& editor) {
      axis.SetMinMax(range.first, range.second);
      editor.done(QDialog::Accepted);
    });
  }

  void ExpectWhole(const std::string& where) {
    const std::vector<test::CutText> cut = test::CutTextsOf(*window_);
    EXPECT_TRUE(cut.empty()) << where << "\n" << test::Describe(cut).toStdString();
  }

  void MovePointerOver(TChart& chart, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), chart.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
  }

  DataChart& Chart() const { return *window_->Chart1; }
  TTModelSection2d& Model() const { return *window_->TModelSection2d1; }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
};

// Items: value labels lost their minus sign (cut at the window's left edge
// with the plot pinned over the section's); "Cell parameters" was cut to
// "C" at 600 and 640 pixels.
TEST_F(ScreenTextsTest, EveryTextIsWholeInEveryModeViewValueRangeAndWidth) {
  const int widths[] = {600, 640, 900, 1400};
  const char* views[] = {"Block1", "Smoothsection1", "Contoursection1"};
  const Range ranges[] = {{-0.001, 0.001}, {0.0, 0.001},   {-0.001, 0.0},     {-2500, 2500},
                          {-120000, 110000}, {-1e6, 1e6},  {0.0, 1e6},        {-1e6, -999000}};
  auto* cellPanel = window_->findChild<QWidget*>(QStringLiteral("StatusPanel2"));
  ASSERT_NE(cellPanel, nullptr);
  for (const int width : widths) {
    window_->resize(width, 700);
    QApplication::processEvents();
    ASSERT_EQ(window_->width(), width);
    EXPECT_EQ(test::TextsDrawnBy(*cellPanel), QStringList{QStringLiteral("Cell parameters")});
    for (const char* view : views) {
      Choose(view);
      for (QAction* mode : {window_->SpeedButton5, window_->SpeedButton7}) {
        mode->trigger();
        QApplication::processEvents();
        const std::string at = std::to_string(width) + " px, " + view + ", " + mode->text().toStdString();
        ExpectWhole(at + ", automatic range");
        for (const Range& range : ranges) {
          AxisOptions(Chart(), Chart().LeftAxis(), range);
          const std::string values = at + ", values " + std::to_string(range.first) + ".." + std::to_string(range.second);
          ExpectWhole(values);
          // The check saw the value labels, minus signs and all.
          ASSERT_EQ(Chart().LeftAxis().Minimum, range.first) << values;
          const QStringList drawn = test::TextsDrawnBy(Chart());
          EXPECT_EQ(range.first < 0, std::any_of(drawn.begin(), drawn.end(), [](const QString& text) {
                      return text.startsWith(QLatin1Char('-'));
                    })) << values << ": " << drawn.join(QLatin1Char(' ')).toStdString();
        }
        AxisMenu(Chart(), Chart().LeftAxis(), 1);
      }
    }
  }
}

// Item: the data chart's bottom-axis "Default" made the section 11 pixels
// shorter, with an empty band under its labels until the program closed.
TEST_F(ScreenTextsTest, TheBottomAxisDefaultKeepsTheSectionsHeight) {
  Model().grab();
  const QRect before = Model().ChartRect();
  for (TChart* chart : {static_cast<TChart*>(&Chart()), static_cast<TChart*>(&Model())}) {
    AxisMenu(*chart, chart->BottomAxis(), 1);
    Model().grab();
    EXPECT_EQ(Model().ChartRect(), before) << chart->objectName().toStdString();
  }
  ExpectWhole("after Default");
}

// Item: after an axis dialog the chart was not told that the pointer left
// it, and its read-out stayed in the status bar, also under the print
// preview.
TEST_F(ScreenTextsTest, TheReadOutGoesWhenThePointerLeavesAfterAnAxisDialog) {
  Chart().LayoutNow();
  const QPoint inside = Chart().ChartRect().center();
  MovePointerOver(Chart(), inside);
  ASSERT_FALSE(window_->StatusText(1).isEmpty());
  // A real modal editor, closed by Escape as soon as it shows.
  AxisMenu(Chart(), Chart().LeftAxis(), 0, [](QDialog& editor) {
    QTimer::singleShot(0, &editor, [&editor] { editor.reject(); });
    editor.exec();
  });
  EXPECT_TRUE(window_->StatusText(1).isEmpty()) << "under the dialog: " << window_->StatusText(1).toStdString();
  // Back over the chart, then out by the tool bar with no leave event for
  // the chart, as after a dialog.
  MovePointerOver(Chart(), inside);
  ASSERT_FALSE(window_->StatusText(1).isEmpty());
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(window_->dfsToolBar1, &enter);
  EXPECT_TRUE(window_->StatusText(1).isEmpty()) << window_->StatusText(1).toStdString();
}

}  // namespace
}  // namespace halvex
