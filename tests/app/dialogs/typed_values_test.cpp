// What the user types into a spin box or an editable drop-down is what the
// dialog takes: a number beyond a spin box's range is held at the nearest
// limit, and a number that begins like an item of a drop-down is not
// completed to that item.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

#include <functional>
#include <memory>

#include "app/dialogs/observation_setup_form.h"
#include "app/dialogs/picture_settings.h"
#include "app/dialogs/setup_form.h"
#include "chart/editors/axis_editor.h"
#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chart/editors/legend_editor.h"
#include "chart/editors/series_editor.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/block_section_setup_dialog.h"
#include "views/dialogs/cells_summarization_dialog.h"
#include "views/dialogs/mod_constr.h"
#include "views/contour_section/pseudo_setup.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// Key presses as the keyboard sends them, one character at a time.
void Type(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

template <typename Box>
void TypeOver(Box* box, const QString& text) {
  box->selectAll();
  Type(box, text);
}

// The desktop completes only in the box that has the keyboard focus.
void Focus(QWidget* box) {
  // The page of the box comes to the front first.
  for (QWidget* w = box; w->parentWidget() != nullptr; w = w->parentWidget()) {
    if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
  }
  box->window()->show();
  box->window()->activateWindow();
  box->setFocus();
  QApplication::processEvents();
}

// Boxes that wait for a check box or an inversion method are enabled, as
// the user would, so that they take keys.
void Enable(QWidget* box) {
  for (QWidget* w = box; w != nullptr; w = w->parentWidget()) w->setEnabled(true);
}

TEST(TypedSpinValues, AreHeldAtTheNearestLimitNeverTurnedIntoAnotherNumber) {
  Project project;
  TFMsetup observation(project);
  observation.LoadFromMain();
  TypeOver(observation.SpinEdit1, QStringLiteral("500"));
  observation.ApplyToMain();
  EXPECT_EQ(project.Inclination, 360) << "Inclination, deg";

  TPseudosetupForm contour;
  TPseudoSection2d view;
  contour.LoadFromChart(&view);
  TypeOver(contour.PSLevNum, QStringLiteral("50"));
  contour.ApplyToChart();
  EXPECT_EQ(view.FLevelCount, 30) << "Num levels 50";
  TypeOver(contour.PSLevNum, QStringLiteral("1"));
  contour.ApplyToChart();
  EXPECT_EQ(view.FLevelCount, 2) << "Num levels 1";
  contour.PSLevNum->interpretText();
  EXPECT_EQ(contour.PSLevNum->text(), QStringLiteral("2")) << "the box shows the value held";

  TypeOver(contour.PSLevNum, QStringLiteral("abc"));
  EXPECT_EQ(contour.PSLevNum->value(), 2) << "letters are no number and are refused";
}

// Every spin box of every dialog: one past each limit is held at the limit.
TEST(TypedSpinValues, EverySpinBoxOfEveryDialogHoldsTheLimit) {
  Project project;
  TTModelSection2d section;
  section.InitModel(arofdoubleM{0, 10, 20}, arofdoubleM{0, 5, 10}, 0.0, {});
  TChart chart;
  TPointSeries* series = chart.Add<TPointSeries>();
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.push_back(std::make_unique<TFMsetup>(project));
  dialogs.push_back(std::make_unique<Tprntset>());
  dialogs.push_back(std::make_unique<TSetupForm>(project, section, SetupFormHost{}));
  dialogs.push_back(std::make_unique<TPseudosetupForm>());
  dialogs.push_back(std::make_unique<TSetupfrm>());
  dialogs.push_back(std::make_unique<TModConstr>());
  dialogs.push_back(std::make_unique<Tredeskrform>());
  dialogs.push_back(std::make_unique<TFormSeriesEditor>(*series));
  dialogs.push_back(std::make_unique<TFormLegendEditor>(chart));
  dialogs.push_back(std::make_unique<TFormTeeAxis>(chart.LeftAxis()));
  int checked = 0;
  for (const auto& dialog : dialogs) {
    const std::string name = dialog->metaObject()->className();
    for (QSpinBox* box : dialog->findChildren<QSpinBox*>()) {
      Enable(box);
      const std::string where = name + " " + box->objectName().toStdString() + " " +
                                std::to_string(box->minimum()) + ".." + std::to_string(box->maximum());
      if (box->maximum() < 1000000) {
        TypeOver(box, QString::number(box->maximum() + 1));
        EXPECT_EQ(box->value(), box->maximum()) << where;
      }
      if (box->minimum() > -1000000) {
        TypeOver(box, QString::number(box->minimum() - 1));
        box->interpretText();
        EXPECT_EQ(box->value(), box->minimum()) << where;
      }
      ++checked;
    }
    for (QDoubleSpinBox* box : dialog->findChildren<QDoubleSpinBox*>()) {
      Enable(box);
      box->setRange(-50.0, 50.0);
      TypeOver(box, QStringLiteral("51"));
      EXPECT_EQ(box->value(), 50.0) << name;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

class TypedDropDownValues : public ::testing::Test {
 protected:
  TypedDropDownValues() {
    view_.InitModel(arofdoubleM{0, 10, 20}, arofdoubleM{0, 5, 10}, 0.0, {});
    project_.HasObserved = true;
    form_ = std::make_unique<TSetupForm>(project_, view_, SetupFormHost{});
    form_->LoadFromMain();
  }
  Project project_;
  TTModelSection2d view_;
  std::unique_ptr<TSetupForm> form_;
};

TEST_F(TypedDropDownValues, DensityLimitsTakeWhatWasTypedThroughApplyAndReopening) {
  Focus(form_->ComboBox7->lineEdit());
  TypeOver(form_->ComboBox7->lineEdit(), QStringLiteral("-10"));
  Focus(form_->ComboBox8->lineEdit());
  TypeOver(form_->ComboBox8->lineEdit(), QStringLiteral("10"));
  form_->abcPicBtn1Click();
  EXPECT_EQ(project_.EMinRes, -10.0);
  EXPECT_EQ(project_.EMaxRes, 10.0);
  form_->LoadFromMain();
  EXPECT_EQ(form_->ComboBox7->currentText().toDouble(), -10.0);
  EXPECT_EQ(form_->ComboBox8->currentText().toDouble(), 10.0);
}

// Each editable drop-down: every proper beginning of every item stays as
// typed.
TEST_F(TypedDropDownValues, EveryEditableDropDownKeepsAPrefixOfAnItem) {
  int checked = 0;
  for (QComboBox* box : form_->findChildren<QComboBox*>()) {
    if (!box->isEditable()) continue;
    Enable(box);
    Focus(box->lineEdit());
    ASSERT_TRUE(box->lineEdit()->hasFocus());
    for (int i = 0; i < box->count(); ++i) {
      const QString item = box->itemText(i);
      for (qsizetype n = 1; n < item.size(); ++n) {
        const QString typed = item.left(n);
        TypeOver(box->lineEdit(), typed);
        EXPECT_EQ(box->currentText(), typed) << "item " << item.toStdString();
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, 7);
}

}  // namespace
}  // namespace halvex
