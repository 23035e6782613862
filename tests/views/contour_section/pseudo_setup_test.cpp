// "Contour-section setup": filling from the view, Apply, Cancel, the level
// bounds and the user limits.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "engine/text/number_text.h"
#include "views/contour_section/pseudo_section_widget_fixtures.h"
#include "views/controls/color_pick_button.h"
#include "views/contour_section/pseudo_setup.h"

namespace halvex::test {
namespace {

// Fixture: a 700 x 300 view holding a 9-column, 6-row demo grid, and a setup form filled from it.
// The data range is read after InstallDemoGrid has computed the levels and before the form is
// loaded, so tests compare against the range the grid itself gives.
class ContourSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(700, 300);
    InstallDemoGrid(view, 9, 6);
    dataMin = view.FDataMin;
    dataMax = view.FDataMax;
    // LoadFromChart copies the view's state into the controls. Tests that change the view, or loop
    // over cases, call it again so the form starts from the view's current state.
    form.LoadFromChart(&view);
  }

  TPseudoSection2d view;
  TPseudosetupForm form;
  double dataMin = 0, dataMax = 0;
};

// These are the values a freshly installed demo grid shows: margins 25, 1, 70 and 20, 15 levels,
// and red, yellow, green and blue band colours. With limits unticked, the minimum field is
// disabled but still shows the data minimum in FloatToStrAuto's format.
TEST_F(ContourSetup, OpensFilledFromTheViewWithUnsetLimitsShowingTheDataRange) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Contour-section setup"));
  EXPECT_EQ(form.PSLeftval->value(), 25);
  EXPECT_EQ(form.PStopval->value(), 1);
  EXPECT_EQ(form.PSRightval->value(), 70);
  EXPECT_EQ(form.PSBottomval->value(), 20);
  EXPECT_EQ(form.PSLevNum->value(), 15);
  EXPECT_TRUE(form.PSLinesVisible->isChecked());
  EXPECT_EQ(form.PSMinContour->Color(), clRed);
  EXPECT_EQ(form.PScontour1_3->Color(), clYellow);
  EXPECT_EQ(form.PScontour2_3->Color(), clGreen);
  EXPECT_EQ(form.PSMaxContour->Color(), clBlue);
  EXPECT_EQ(form.PSMinIsoline->Color(), clBlue);
  EXPECT_EQ(form.PSMaxIsoline->Color(), clRed);
  EXPECT_FALSE(form.PSuseExternal->isChecked());
  EXPECT_FALSE(form.PSExtMin->isEnabled());
  EXPECT_EQ(form.PSExtMin->text().toStdString(), FloatToStrAuto(0, true, dataMin));

  // Enabling of both limit fields follows the check box.
  form.PSuseExternal->setChecked(true);
  EXPECT_TRUE(form.PSExtMin->isEnabled());
  EXPECT_TRUE(form.PSExtMax->isEnabled());
}

// Each pair is {typed, applied}: 50 becomes 30, 1 becomes 2, and 7 stays. Both the count and the
// length of the level array must follow what abcPicBtn3Click applies.
TEST_F(ContourSetup, LevelCountIsHeldBetweenTwoAndThirty) {
  const int typed[][2] = {{50, 30}, {1, 2}, {7, 7}};
  for (const auto& c : typed) {
    form.PSLevNum->setValue(c[0]);
    form.abcPicBtn3Click();
    EXPECT_EQ(view.FLevelCount, c[1]);
    EXPECT_EQ(view.FLevels.Length(), c[1]);
  }
  // The margin box has its own cap of 100, so the control clamps 500 itself.
  form.PSLeftval->setValue(500);
  EXPECT_EQ(form.PSLeftval->value(), 100);
}

// When the view already holds more than 30 levels, the form widens the level box to keep that
// count. Applying without a change keeps 50, and a lower value typed by the user is applied.
TEST_F(ContourSetup, AViewGivenMoreLevelsThanTheDialogOffersKeepsThemUntilTheUserLowersThem) {
  // The overlay of the other field mode is given 50 levels by its owner.
  view.FLevelCount = 50;
  form.LoadFromChart(&view);
  EXPECT_EQ(form.PSLevNum->value(), 50);
  form.abcPicBtn3Click();
  EXPECT_EQ(view.FLevelCount, 50);
  EXPECT_EQ(form.PSLevNum->value(), 50);
  form.PSLevNum->setValue(20);
  form.abcPicBtn3Click();
  EXPECT_EQ(view.FLevelCount, 20);

  // A view with the usual count is held at thirty again.
  form.LoadFromChart(&view);
  form.PSLevNum->setValue(50);
  EXPECT_EQ(form.PSLevNum->value(), 30);
}

// One limit case: whether the box is ticked, the texts typed as minimum and maximum, and whether
// the view should end with 2..8.
struct LimitCase {
  const char* name;
  bool ticked;
  const char* minText;
  const char* maxText;
  bool userRange;  // true: 2..8 expected, false: the data range
};

// Limits are accepted with blanks around them or a comma as decimal point. They are refused when a
// field is not a number or the minimum exceeds the maximum, and then the view falls back to the
// data range.
TEST_F(ContourSetup, UserLimitsApplyWhenTickedAndValidElseTheDataRangeIsShown) {
  const LimitCase cases[] = {
      {"ticked 2..8", true, "2", "8", true},
      {"comma as decimal point", true, "2,0", "8", true},
      {"blanks around the numbers, as a paste brings them", true, " 2", "8 ", true},
      {"not ticked", false, "2", "8", false},
      {"letters as maximum", true, "2", "abc", false},
      {"minimum above maximum", true, "8", "2", false},
  };
  for (const LimitCase& c : cases) {
    form.LoadFromChart(&view);
    form.PSuseExternal->setChecked(c.ticked);
    form.PSExtMin->setText(QString::fromLatin1(c.minText));
    form.PSExtMax->setText(QString::fromLatin1(c.maxText));
    form.abcPicBtn3Click();
    const double lo = c.userRange ? 2.0 : dataMin;
    const double hi = c.userRange ? 8.0 : dataMax;
    EXPECT_DOUBLE_EQ(view.FRangeMin, lo) << c.name;
    EXPECT_DOUBLE_EQ(view.FRangeMax, hi) << c.name;
    // The first and last levels must lie inside whichever range was applied.
    EXPECT_GE(view.FLevels[0], lo) << c.name;
    EXPECT_LE(view.FLevels[view.FLevels.Length() - 1], hi) << c.name;
    // After Apply the fields show the range in force, so refused text is replaced by the data
    // bounds.
    EXPECT_EQ(form.PSExtMin->text().toStdString(), FloatToStrAuto(0, true, lo)) << c.name;
    EXPECT_EQ(form.PSExtMax->text().toStdString(), FloatToStrAuto(0, true, hi)) << c.name;
  }
}

// Apply, then Cancel: Cancel closes the form as Rejected without undoing what Apply already wrote
// to the view.
TEST_F(ContourSetup, ApplyWritesMarginsColoursAndIsolinesAndCancelKeepsThem) {
  form.PSLeftval->setValue(40);
  form.PSBottomval->setValue(30);
  form.PSLinesVisible->setChecked(false);
  form.PSMinContour->SetColor(clWhite);
  form.PScontour2_3->SetColor(clAqua);
  form.PSMaxIsoline->SetColor(clBlack);
  form.abcPicBtn3Click();
  form.abcPicBtn4Click();
  EXPECT_EQ(view.MarginLeft, 40);
  EXPECT_EQ(view.MarginBottom, 30);
  EXPECT_FALSE(view.FShowIsolines);
  EXPECT_EQ(view.FMidColors[1], clAqua);
  // Band 0 taking the new minimum colour shows that Apply recomputed the levels and band colours,
  // not only the stored picks.
  EXPECT_EQ(view.FBandColors[0], clWhite) << "levels and colours recomputed";
  EXPECT_EQ(view.FMaxIsolineColor, clBlack);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

// FontEditor is swapped for a stub that sets size 11 and reports acceptance, so no real dialog
// opens.
TEST_F(ContourSetup, FontButtonEditsTheColourBarLabelFont) {
  form.FontEditor = [](QWidget*, TChartFont& font) {
    font.SetSize(11);
    return true;
  };
  form.Button1Click();
  EXPECT_EQ(view.FLabelFont.Size(), 11);
}

// FModalRunner records which dialog would have been run modally. Opening Setup twice must show the
// same shared form both times, bound to this view and filled with its 9 levels. If
// HALVEX_CONTOUR_SETUP_PNG names a path, a picture of the form is saved there.
TEST_F(ContourSetup, SetupEntryOpensTheOneSharedDialogFilledFromTheView) {
  view.FLevelCount = 9;
  QDialog* shown = nullptr;
  view.FModalRunner = [&](QDialog& dialog) { shown = &dialog; };
  view.PopupItemClick(TPseudoSection2d::kSetup);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown, &SharedPseudoSetupForm());
  EXPECT_EQ(SharedPseudoSetupForm().Chart(), &view);
  EXPECT_EQ(SharedPseudoSetupForm().PSLevNum->value(), 9);
  view.PopupItemClick(TPseudoSection2d::kSetup);
  EXPECT_EQ(shown, &SharedPseudoSetupForm());
  if (const QByteArray path = qgetenv("HALVEX_CONTOUR_SETUP_PNG"); !path.isEmpty()) {
    SharedPseudoSetupForm().grab().save(QString::fromLocal8Bit(path));
  }
}

}  // namespace
}  // namespace halvex::test
