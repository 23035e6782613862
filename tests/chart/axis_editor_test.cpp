/*
 * Tests the axis editor dialog on a chart whose left axis is logarithmic over data from -50 to
 * 500, with DecShift 1. The fixture builds that chart and counts the axis's change notices. It can
 * also give the MinDec field keyboard focus, which the editor needs before it takes typed text.
 * The tests cover the LinLog group and how its controls rewrite DecShift, MinDec and the LinLog
 * constant. They also cover limits shown and entered with a display offset, the refusal of limits
 * that are not numbers, and hiding the format page.
 */
#include "chart/editors/axis_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "sample_charts.h"

#include <QTabWidget>

namespace halvex {
namespace {

// A chart with a logarithmic left axis over -50..500 and its editor.
struct AxisEditor : ::testing::Test {
  AxisEditor() {
    chart.resize(500, 300);
    auto* line = chart.Add<TLineSeries>();
    line->AddXY(0, -50);
    line->AddXY(1, 500);
    axis().SetLogarithmic(true);
    axis().DecShift = 1;
    // DecShift 1 gives the constant 100/9, which a later test starts from.
    axis().RecalcLinLog();
    // Set last, so the setup's own changes are not counted.
    axis().OnAxisChange = [this](TChartAxis*) { ++changes; };
  }
  TChartAxis& axis() { return chart.LeftAxis(); }
  void Focus(TFormTeeAxis& editor) {
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.Edit3->setFocus();
    QApplication::processEvents();
  }
  TChart chart;
  int changes = 0;
};

TEST_F(AxisEditor, FillsTheLinLogGroupFromTheAxis) {
  axis().MinDec = 0.5;
  TFormTeeAxis editor(axis());
  EXPECT_EQ(editor.GroupBox1->title(), QStringLiteral("LinLog options"));
  EXPECT_EQ(editor.SpinEdit1->value(), 1);
  EXPECT_EQ(editor.Edit3->text(), QStringLiteral("0.5"));
  EXPECT_FALSE(editor.CheckBox1->isChecked());
  // The MinDec field stays disabled until CheckBox1 enables MinDec.
  EXPECT_FALSE(editor.Edit3->isEnabled());
  EXPECT_TRUE(editor.SpinEdit1->isEnabled());
  EXPECT_TRUE(editor.GroupBox1->isEnabled());
  editor.Logarithmic->setChecked(false);  // ticking off also disables the group
  EXPECT_FALSE(editor.GroupBox1->isEnabled());
  EXPECT_FALSE(axis().Logarithmic);
}

TEST_F(AxisEditor, MinDecAndDecShiftRecalculateTheConstant) {
  TFormTeeAxis editor(axis());
  EXPECT_NEAR(axis().LinLogConstant, 100.0 / 9, 1e-12);
  editor.SpinEdit1->setValue(3);
  EXPECT_EQ(axis().DecShift, 3);
  // Two more decades of shift divide the constant by 100, so 100/9 becomes 1/9.
  EXPECT_NEAR(axis().LinLogConstant, 1.0 / 9, 1e-12);
  editor.CheckBox1->setChecked(true);
  EXPECT_TRUE(axis().MinDecEnabled);
  EXPECT_TRUE(editor.Edit3->isEnabled());
  EXPECT_FALSE(editor.SpinEdit1->isEnabled());
  EXPECT_NEAR(axis().LinLogConstant, 0.01 / 9, 1e-15);  // MinDec 0.01
  // One notice comes from the spin box and one from the check box.
  EXPECT_EQ(changes, 2);
}

TEST_F(AxisEditor, Edit3TakesOnlyValuesInsideTheLimitsWhileFocused) {
  TFormTeeAxis editor(axis());
  editor.CheckBox1->setChecked(true);
  editor.Edit3->setText(QStringLiteral("3"));  // no focus: ignored
  EXPECT_EQ(axis().MinDec, 0.01);
  Focus(editor);
  if (!editor.Edit3->hasFocus()) GTEST_SKIP() << "no input focus on this platform";
  struct Case {
    const char* text;
    double minDec;
  } const cases[] = {{"20", 20}, {"0", 20}, {"500", 20}, {"-3", 20}, {"abc", 20}, {"7,5", 7.5}};
  for (const Case& k : cases) {
    editor.Edit3->setText(QString::fromUtf8(k.text));
    EXPECT_EQ(axis().MinDec, k.minDec) << k.text;
  }
  EXPECT_NEAR(axis().LinLogConstant, 10.0 / 9, 1e-12);  // 7.5 rounds to the decade 10
}

TEST_F(AxisEditor, RoundedLimitsWidenTheRange) {
  TFormTeeAxis editor(axis());
  editor.CheckBox2->setChecked(true);
  EXPECT_TRUE(axis().RoundedLimits);
  // Rounding widens -50..500 to the decades -100 and 1000.
  EXPECT_EQ(axis().IMinimum, -100);
  EXPECT_EQ(axis().IMaximum, 1000);
}

TEST_F(AxisEditor, LimitsAreShownAndEnteredWithTheDisplayOffset) {
  axis().SetLogarithmic(false);
  axis().DisplayOffset = 1000;
  TFormTeeAxis editor(axis());
  // The offset of 1000 is added for display, so -50 shows as 950 and 500 as 1500.
  EXPECT_EQ(editor.MinimumText(), QStringLiteral("950"));
  EXPECT_EQ(editor.MaximumText(), QStringLiteral("1500"));
  EXPECT_TRUE(editor.ChangeMaximum(QStringLiteral("1200")));
  // The typed 1200 less the offset is stored as 200, and the maximum stops being automatic.
  EXPECT_EQ(axis().Maximum, 200);
  EXPECT_FALSE(axis().AutomaticMaximum);
  EXPECT_FALSE(editor.ChangeMinimum(QStringLiteral("x")));
  EXPECT_EQ(axis().Minimum, -50);
}

// A limit typed in its dialog: blanks around a number do not count; text
// that is no number is refused in words and the limit stays.
TEST_F(AxisEditor, ALimitThatIsNoNumberIsRefusedInWords) {
  axis().SetLogarithmic(false);
  TFormTeeAxis editor(axis());
  QStringList said;
  editor.ReportRefusal = [&said](const QString& text) { said << text; };
  // The trailing blank is ignored, and there is no offset here, so 1200 is stored as typed.
  editor.EnterLimit(false, QStringLiteral("1200 "));
  EXPECT_EQ(axis().Maximum, 1200);
  EXPECT_TRUE(said.isEmpty());
  const double minimum = axis().Minimum;
  for (const char* typed : {"12a", "", "1,2,3"}) {
    said.clear();
    editor.EnterLimit(true, QString::fromLatin1(typed));
    EXPECT_EQ(axis().Minimum, minimum) << typed;
    ASSERT_EQ(said.size(), 1) << typed;
    // The refusal quotes the text as typed and the minimum as the editor shows it.
    EXPECT_EQ(said.front(), QStringLiteral("\"%1\" is not a number: the minimum stays %2.")
                                .arg(QString::fromLatin1(typed), editor.MinimumText()))
        << typed;
  }
}

TEST_F(AxisEditor, FormatPageCanBeHidden) {
  TFormTeeAxis editor(axis());
  EXPECT_TRUE(editor.FormatPageVisible());
  editor.SetFormatPageVisible(false);
  EXPECT_FALSE(editor.FormatPageVisible());
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST_F(AxisEditor, LooksLikeAnEditor) {
  TFormTeeAxis editor(axis());
  editor.resize(400, 420);
  testing::KeepPicture(editor.grab().toImage(), QStringLiteral("axis_editor"));
  EXPECT_EQ(editor.Pages()->tabText(0), QStringLiteral("Scale"));
}

}  // namespace
}  // namespace halvex
