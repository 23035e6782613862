// "Cell setup" and "Block-section setup" driven offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"
#include "views/model_section/block_section_setup_dialog.h"
#include "views/model_section/cell_setup_dialog.h"
#include "views/controls/color_button.h"

namespace halvex::test {
namespace {

// Three columns and two rows, half-space value 1; cell (1, 0) holds 2.5,
// cells (0, 1) and (2, 1) are selected and cell (2, 1) holds 4.
class CellSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.InitModel(Nodes({0, 10, 20, 30}), Nodes({0, 10, 20}), 1.0, arofcomplexM{});
    data.FLayers[0][1][0] = 2.5;
    data.FLayers[0][2][1] = 4.0;
    data.FSelected[0][1] = data.FSelected[2][1] = 1;
    // The dialog reads and writes the cells through this pointer, so every change to data shows in
    // the next LoadCell.
    dialog.Section = &data;
  }

  // LoadCell reads the cell at IX, IZ, so both must be set before it runs.
  void Open(int IX, int IZ) {
    dialog.IX = IX;
    dialog.IZ = IZ;
    dialog.LoadCell();
  }

  ModelSectionData data;
  TCellSetup dialog;
};

TEST_F(CellSetupTest, LoadsTheCellAndApplyingUntouchedChangesNothing) {
  // Limits of {0, 0} show as "*" in both limit boxes.
  data.FLimits[1][0] = TComplexD{0.0, 0.0};
  Open(1, 0);
  EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("2.50"));
  EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("*"));
  EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("*"));
  EXPECT_FALSE(dialog.Edit2->isEnabled()) << "limits only for fixed cells";
  EXPECT_FALSE(dialog.CheckBox1->isEnabled()) << "row boxes only on selected cells";
  // Clicking Apply with untouched fields must leave the value, the limits and the fixed flag
  // exactly as they were loaded.
  dialog.abcPicBtn1->click();
  EXPECT_DOUBLE_EQ(data.FLayers[0][1][0], 2.5);
  EXPECT_EQ(data.FLimits[1][0], (TComplexD{0.0, 0.0}));
  EXPECT_EQ(data.FFixed[1][0], 0);
}

TEST_F(CellSetupTest, TypedTextsThatCannotBeUsedLeaveTheirFieldUnchanged) {
  struct Case {
    const char* name;
    const char* value;
    const char* min;
    const char* max;
    double expectedValue;
    TComplexD expectedLimits;
  };
  // ApplyCell called directly keeps what it can. With "*" and "7" the limits become none and are
  // then widened to the value 3, giving {0, 3}. A value of 1e9 is clamped to 100000, and the
  // limits widen to reach it.
  const Case cases[] = {
      {"value no number", "abc", "0", "9", 2.5, {0.0, 9.0}},
      {"min above max", "3", "5", "3", 3.0, {-1.0, 8.0}},
      {"limits no numbers: none, then widened", "3", "*", "7", 3.0, {0.0, 3.0}},
      {"value beyond the limits widens them", "12", "0", "9", 12.0, {0.0, 12.0}},
      {"value clamped to the value limits", "1e9", "*", "*", 100000.0, {0.0, 100000.0}},
  };
  for (const Case& c : cases) {
    // Each case starts from the same cell, because the previous ApplyCell wrote into the data.
    data.FLayers[0][1][0] = 2.5;
    data.FFixed[1][0] = 0;
    data.FLimits[1][0] = TComplexD{-1.0, 8.0};
    Open(1, 0);
    // Ticking this box makes the cell fixed, which each case checks through FFixed.
    dialog.CheckBox2->setChecked(true);
    dialog.Edit3->setText(QString::fromUtf8(c.value));
    dialog.Edit2->setText(QString::fromUtf8(c.min));
    dialog.Edit1->setText(QString::fromUtf8(c.max));
    dialog.ApplyCell();
    EXPECT_EQ(data.FFixed[1][0], 1) << c.name;
    EXPECT_DOUBLE_EQ(data.FLayers[0][1][0], c.expectedValue) << c.name;
    EXPECT_EQ(data.FLimits[1][0], c.expectedLimits) << c.name;
  }
}

// "Apply" takes what it can use or names the box that it cannot, and then
// writes nothing and stays open.
TEST_F(CellSetupTest, ApplyRefusesWhatItCannotUseNamingTheBox) {
  struct Case {
    const char* value;
    const char* min;
    const char* max;
    const char* refusal;  // nullptr: taken
    double expectedValue;
    TComplexD expectedLimits;
  };
  // Unlike ApplyCell called directly, the button refuses a bad box outright and writes nothing.
  // Spaces around numbers are accepted, and "*" in both limits means none, which is then widened
  // to the value.
  const Case cases[] = {
      {"abc", "-1", "8", "Value \"abc\" was not taken: it must be a number from -100000 to 100000.", 2.5,
       {-1.0, 8.0}},
      {"1e9", "-1", "8", "Value \"1e9\" was not taken: it must be a number from -100000 to 100000.", 2.5,
       {-1.0, 8.0}},
      {"3", "5", "3",
       "Min value \"5\" and Max value \"3\" were not taken: the minimum must not lie above the maximum.", 2.5,
       {-1.0, 8.0}},
      {"3", "*", "7",
       "Min value \"*\" was not taken: it must be a number, or \"*\" in both limits for none.", 2.5,
       {-1.0, 8.0}},
      {" 3", "0 ", "9", nullptr, 3.0, {0.0, 9.0}},
      {"3", "*", "*", nullptr, 3.0, {0.0, 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " | " + c.min + " | " + c.max);
    data.FLayers[0][1][0] = 2.5;
    data.FFixed[1][0] = 1;
    data.FLimits[1][0] = TComplexD{-1.0, 8.0};
    Open(1, 0);
    QString said;
    // Captures the message instead of showing a box, so the exact refusal text can be compared.
    dialog.ShowMessage = [&said](const QString& text) { said = text; };
    // Starting from Rejected means Accepted can only come from the click itself.
    dialog.setResult(QDialog::Rejected);
    dialog.Edit3->setText(QString::fromUtf8(c.value));
    dialog.Edit2->setText(QString::fromUtf8(c.min));
    dialog.Edit1->setText(QString::fromUtf8(c.max));
    dialog.abcPicBtn1->click();
    EXPECT_EQ(said, c.refusal ? QString::fromUtf8(c.refusal) : QString());
    EXPECT_EQ(dialog.result(), c.refusal ? QDialog::Rejected : QDialog::Accepted);
    EXPECT_DOUBLE_EQ(data.FLayers[0][1][0], c.expectedValue);
    EXPECT_EQ(data.FLimits[1][0], c.expectedLimits);
  }
}

TEST_F(CellSetupTest, TickedRowsChangeEverySelectedCell) {
  Open(0, 1);
  // On a selected cell the value row starts ticked.
  EXPECT_TRUE(dialog.CheckBox1->isChecked());
  for (QCheckBox* box : {dialog.CheckBox1, dialog.CheckBox4, dialog.CheckBox5}) {
    box->setChecked(false);
  }
  dialog.CheckBox2->setChecked(true);
  dialog.Edit3->setText(QStringLiteral("9"));
  // Only the fixed row stays ticked, so both selected cells become fixed and no values are
  // written.
  dialog.ApplyCell();
  EXPECT_EQ(data.FFixed[0][1], 1);
  EXPECT_EQ(data.FFixed[2][1], 1);
  EXPECT_EQ(data.FFixed[1][0], 0) << "an unselected cell stays";
  EXPECT_DOUBLE_EQ(data.FLayers[0][0][1], 1.0) << "the value row was not ticked";
  EXPECT_DOUBLE_EQ(data.FLayers[0][2][1], 4.0);

  // The value row writes the value into every selected cell whose own
  // value shows differently.
  Open(0, 1);
  dialog.Edit3->setText(QStringLiteral("4"));
  dialog.ApplyCell();
  EXPECT_DOUBLE_EQ(data.FLayers[0][0][1], 4.0);
  EXPECT_DOUBLE_EQ(data.FLayers[0][2][1], 4.0);
}

class BlockSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    section.resize(500, 300);
    section.InitModel(Nodes({0, 10, 20}), Nodes({0, 10, 20}), 0.0, arofcomplexM{});
    RenderSection(section);
    // The settings are stored after the first render and before any test changes, so the Default
    // button restores these values: alter percent 10 and grid colour 0x808080.
    section.FDefaultSettings = section.SettingsToString();
  }

  TTModelSection2d section;
  TSetupfrm dialog;
};

TEST_F(BlockSetupTest, ApplyWritesEveryControlAndTellsTheOwner) {
  dialog.LoadFromSection(&section);
  // The button named MCminColor holds FMaxColor, and MCMaxColor writes FMinColor, as the checks
  // below show.
  EXPECT_EQ(dialog.MCminColor->Color(), section.FMaxColor) << "the 'Max color' button";
  dialog.PSLeftval->setValue(33);
  dialog.PSBottomval->setValue(44);
  dialog.SpinEdit5->setValue(150);
  dialog.SpinEdit6->setValue(25);
  dialog.SpinEdit7->setValue(7);
  dialog.CheckBox1->setChecked(true);
  dialog.MCminColor->SetColor(0x0000FF);
  dialog.MCMaxColor->SetColor(0x00FF00);
  dialog.dfsColorButton3->SetColor(0x123456);
  dialog.dfsColorButton2->SetColor(0x000080);
  int told = 0;
  section.FOnSetupApplied = [&] { ++told; };
  // Apply writes every control into the section and calls FOnSetupApplied exactly once.
  dialog.abcPicBtn3->click();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(section.MarginLeft, 33);
  EXPECT_EQ(section.MarginBottom, 44);
  EXPECT_EQ(section.FObjectDiffPercent, 150);
  EXPECT_EQ(section.FWandPercent, 25);
  EXPECT_EQ(section.FAlterPercent, 7);
  EXPECT_TRUE(section.FTransparentHalfSpace);
  EXPECT_EQ(section.FMaxColor, 0x0000FFu);
  EXPECT_EQ(section.FMinColor, 0x00FF00u);
  EXPECT_EQ(section.FFixedColor, 0x123456u);
  EXPECT_EQ(section.FSelectionColor, 0x000080u);
  EXPECT_FALSE(section.FSelectionColorDefault);
  // The palette is rebuilt from the new colours: entry 0 is the max colour and entry FPaletteSteps
  // is the min colour.
  EXPECT_EQ(static_cast<std::uint32_t>(section.FPalette[0]), 0x0000FFu) << "palette rebuilt";
  EXPECT_EQ(static_cast<std::uint32_t>(section.FPalette[section.FPaletteSteps]), 0x00FF00u);

  // Choosing the default selection colour stores white and sets the default flag.
  dialog.dfsColorButton2->ChooseDefault();
  dialog.SaveToSection();
  EXPECT_EQ(section.FSelectionColor, 0xFFFFFFu) << "Inverted is white";
  EXPECT_TRUE(section.FSelectionColorDefault);
}

TEST_F(BlockSetupTest, DefaultThenCancelKeepsTheDefaults) {
  section.FGridColor = 0x00FFFF;
  section.FAlterPercent = 77;
  dialog.LoadFromSection(&section);
  EXPECT_EQ(dialog.SpinEdit7->value(), 77);
  dialog.abcPicBtn1->click();
  EXPECT_EQ(dialog.SpinEdit7->value(), 10) << "the controls show the defaults";
  // Even after Cancel the section holds the stored defaults, so Default has already written them
  // into the section.
  dialog.abcPicBtn4->click();
  EXPECT_EQ(section.FAlterPercent, 10);
  EXPECT_EQ(section.FGridColor, 0x808080u);
}

TEST_F(BlockSetupTest, FontButtonEditsTheColorBarFontInPlace) {
  dialog.LoadFromSection(&section);
  // Replaces the font dialog, and returning true accepts the edit. The font changes in the section
  // without any Apply click.
  dialog.FontEditor = [](QWidget*, TChartFont& font) {
    font.Name = QStringLiteral("Courier");
    font.SetSize(11);
    return true;
  };
  dialog.Button1->click();
  EXPECT_EQ(section.FColorBarFont.Name, QStringLiteral("Courier"));
  EXPECT_EQ(section.FColorBarFont.Size(), 11);
}

}  // namespace
}  // namespace halvex::test
