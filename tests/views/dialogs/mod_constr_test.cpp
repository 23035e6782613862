/*
 * Tests for the mesh-constructor dialog TModConstr. LoadControls copies the F fields into the
 * boxes and shows the derived depth and node count. Edits made afterwards write back to the fields
 * only when the text is in range, and limit breaches are shown in red. Closing the dialog builds
 * FXNodes and FZNodes, and only the Apply button sets FApplied and accepts. Apply refusals go
 * through ShowMessage, and the dialog stays open. Every test except the two with their own forms
 * starts from the fixture's three stations and three layers.
 */
#include "views/dialogs/mod_constr.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstdlib>
#include <functional>

namespace halvex {
namespace {

// The text of the label in the column right of Box in its grid, if any.
QString UnitBeside(const QWidget& dialog, QWidget* box) {
  // The first grid that holds Box decides the result. The cell read is the one just past Box's
  // span, at column + columns, so a box spanning two columns looks two columns on. The result is
  // empty when Box is in no grid or that cell holds no label.
  for (QGridLayout* grid : dialog.findChildren<QGridLayout*>()) {
    const int at = grid->indexOf(box);
    if (at < 0) continue;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    const QLayoutItem* item = grid->itemAtPosition(row, column + columns);
    const auto* label = item != nullptr ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label != nullptr ? label->text() : QString();
  }
  return {};
}

// This compares the palette's text colour with pure red only, so any other shade reads as not red.
bool IsRed(const QWidget* field) { return field->palette().color(QPalette::Text) == QColor(Qt::red); }

class ModConstrTest : public ::testing::Test {
 protected:
  // With these values the layers are 10, 11 and 12.1 thick, so the maximal depth shows 33.1. Three
  // stations with one intermediate node between each pair give 3 + 2 = 5 nodes.
  void SetUp() override {
    dialog.FStations = arofdoubleM{0.0, 100.0, 200.0};
    dialog.FFirstThickness = 10.0;
    dialog.FFactor = 1.1;
    dialog.FLayerCount = 3;
    dialog.FMaxDepth = 1000.0;
    dialog.FIntermediate = 1;
  }

  TModConstr dialog;
};

TEST_F(ModConstrTest, ControlsShowTheFieldsAndTheDerivedValues) {
  dialog.LoadControls();
  EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("1.10"));
  EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("10"));
  EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("33.1"));
  EXPECT_EQ(dialog.SpinEdit3->value(), 3);
  // Station mode: three stations and one node between each pair.
  EXPECT_EQ(dialog.SpinEdit5->value(), 5);
  // In station mode the uniform minimum and the node count are fixed, and only the intermediate
  // count is editable.
  EXPECT_FALSE(dialog.Edit6->isEnabled());
  EXPECT_FALSE(dialog.SpinEdit5->isEnabled());
  EXPECT_TRUE(dialog.SpinEdit6->isEnabled());
  EXPECT_EQ(dialog.Edit9->text(), QStringLiteral("200"));
}

// The maximal depth of 30 is below the derived 33.1, so the depth box is red. FMaxLayers of 3
// leaves the default three layers unmarked.
TEST_F(ModConstrTest, TooDeepOrTooManyLayersTurnRed) {
  dialog.FMaxDepth = 30.0;
  dialog.FMaxLayers = 3;
  dialog.LoadControls();
  EXPECT_TRUE(IsRed(dialog.Edit4));
  EXPECT_FALSE(IsRed(dialog.SpinEdit3));
  // A fourth layer exceeds FMaxLayers of 3.
  dialog.SpinEdit3->setValue(4);
  EXPECT_TRUE(IsRed(dialog.SpinEdit3));
  dialog.Edit3->setText(QStringLiteral("5"));
  EXPECT_EQ(dialog.FFirstThickness, 5.0);
  EXPECT_FALSE(IsRed(dialog.Edit4));  // 5 + 5.5 + 6.05 + 6.655 = 23.2
  EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("23.2"));
}

// "abc" is not a number, and 20000 lies above the start height's 10000 m limit, so both leave 10
// in place. A comma is read as the decimal point, so "1,5" becomes 1.5.
TEST_F(ModConstrTest, BadTextIsIgnoredAndABadFactorPutsTheOldOneBack) {
  dialog.LoadControls();
  dialog.Edit3->setText(QStringLiteral("abc"));
  EXPECT_EQ(dialog.FFirstThickness, 10.0);
  dialog.Edit3->setText(QStringLiteral("20000"));
  EXPECT_EQ(dialog.FFirstThickness, 10.0);
  dialog.Edit5->setText(QStringLiteral("1,5"));
  EXPECT_EQ(dialog.FFactor, 1.5);
}

// Types Text into Edit key by key, as a user does after selecting the field.
void TypeInto(QLineEdit* edit, const QString& text) {
  // Selecting everything first makes the first typed character replace the old text.
  edit->selectAll();
  for (const QChar c : text) {
    // The key code is 0, so only the event's text is inserted.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit, &press);
  }
}

void PressEnter(QLineEdit* edit) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &press);
}

// Each prefix is shown as typed, even "0", which lies below the factor's 0.5 minimum. The field
// takes only values inside 0.5..10.
TEST_F(ModConstrTest, FactorIsTypedLikeAnyNumberAndABadFinalOneShowsTheOldOne) {
  dialog.LoadControls();
  TypeInto(dialog.Edit5, QStringLiteral("0.75"));
  EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("0.75"));
  EXPECT_EQ(dialog.FFactor, 0.75);

  // "0.3" stays in the box, but the field and the depth keep 0.75. Enter then puts the last
  // accepted text back.
  TypeInto(dialog.Edit5, QStringLiteral("0.3"));
  EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("0.3"));
  EXPECT_EQ(dialog.FFactor, 0.75);
  EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("23.1"));  // 10 + 7.5 + 5.625: depth unchanged
  PressEnter(dialog.Edit5);
  EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("0.75"));
  EXPECT_EQ(dialog.FFactor, 0.75);
}

// A factor of 20 set directly on the field is shown and kept, not reset to a value in range.
TEST_F(ModConstrTest, AFactorSetOutOfRangeByTheOwnerShowsWithoutLooping) {
  dialog.FFactor = 20.0;
  dialog.LoadControls();
  EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("20"));
  EXPECT_EQ(dialog.FFactor, 20.0);
}

// Loaded again with the same values, the boxes keep their texts: the
// fields must still become what the boxes show, as at the first loading,
// or the mesh is built from numbers nobody sees.
TEST_F(ModConstrTest, EveryLoadingLeavesTheFieldsAsTheBoxesShowThem) {
  // Set writes a field before loading, and Field reads it back. Shown is the value the box can
  // display: start height rounded to 6.5, factor to two decimals, layers capped at 100,
  // intermediate nodes at 10.
  struct Case {
    const char* name;
    std::function<void(TModConstr&)> set;
    std::function<double(const TModConstr&)> field;
    double shown;
  };
  const Case cases[] = {
      {"start height", [](TModConstr& d) { d.FFirstThickness = 6.490543; },
       [](const TModConstr& d) { return d.FFirstThickness; }, 6.5},
      {"factor", [](TModConstr& d) { d.FFactor = 1.2345; }, [](const TModConstr& d) { return d.FFactor; }, 1.23},
      {"layers", [](TModConstr& d) { d.FLayerCount = 150; },
       [](const TModConstr& d) { return double(d.FLayerCount); }, 100},
      {"intermediate nodes", [](TModConstr& d) { d.FIntermediate = 12; },
       [](const TModConstr& d) { return double(d.FIntermediate); }, 10},
  };
  for (const Case& c : cases) {
    // A fresh form per case, so the first loading of each case starts from the dialog's own
    // defaults.
    TModConstr form;
    form.FStations = arofdoubleM{0.0, 100.0, 200.0};
    // The second loading, with the same values and unchanged box texts, must still bring the field
    // to the shown value.
    for (int loading = 1; loading <= 2; ++loading) {
      c.set(form);
      form.LoadControls();
      EXPECT_EQ(c.field(form), c.shown) << c.name << ", loading " << loading;
    }
    // Rejecting still builds the nodes. There is one depth node per layer plus the top, and the
    // second node equals the shown start height.
    form.done(QDialog::Rejected);
    EXPECT_EQ(form.FZNodes.Length(), form.SpinEdit3->value() + 1) << c.name;
    EXPECT_DOUBLE_EQ(form.FZNodes[1], form.Edit3->text().toDouble()) << c.name;
  }
}

// The uniform check box swaps which inputs are editable. A minimum of 250 at or above the maximum
// of 200 is ignored, while -50 is taken. A maximum of -60 below that minimum is ignored too.
TEST_F(ModConstrTest, UniformEndsChangeOnlyWhenTheMinimumIsBelowTheMaximum) {
  dialog.LoadControls();
  dialog.CheckBox1->setChecked(true);
  EXPECT_TRUE(dialog.Edit6->isEnabled());
  EXPECT_FALSE(dialog.SpinEdit6->isEnabled());
  dialog.Edit6->setText(QStringLiteral("250"));
  EXPECT_EQ(dialog.FStations.front(), 0.0);
  dialog.Edit6->setText(QStringLiteral("-50"));
  EXPECT_EQ(dialog.FStations.front(), -50.0);
  dialog.Edit9->setText(QStringLiteral("-60"));
  EXPECT_EQ(dialog.FStations.back(), 200.0);
}

// There are two stations and five uniform nodes, so the step is (100 - 0) / 4 = 25. The depth
// nodes are the top plus three layers ending at 33.1.
TEST_F(ModConstrTest, ClosingBuildsTheNodesAndOnlyApplySetsApplied) {
  dialog.FStations = arofdoubleM{0.0, 100.0};
  dialog.FNodeCount = 5;
  dialog.LoadControls();
  dialog.CheckBox1->setChecked(true);
  dialog.SpinEdit5->setValue(5);
  dialog.reject();  // the close box
  EXPECT_FALSE(dialog.FApplied);
  EXPECT_EQ(dialog.FXNodes, (arofdoubleM{0.0, 25.0, 50.0, 75.0, 100.0}));
  EXPECT_EQ(dialog.FZNodes.size(), 4u);
  EXPECT_NEAR(dialog.FZNodes.back(), 33.1, 1e-12);

  dialog.CheckBox1->setChecked(false);
  // Station mode with one intermediate node per pair puts the midpoints 20 and 70 between 0, 40
  // and 100. abcPicBtn3 is the button that applies, sets FApplied and accepts.
  dialog.StationSource = [] { return arofdoubleM{0.0, 40.0, 100.0}; };
  dialog.abcPicBtn3->click();
  EXPECT_TRUE(dialog.FApplied);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FXNodes, (arofdoubleM{0.0, 20.0, 40.0, 70.0, 100.0}));
}

// "Apply" builds the mesh the boxes show, or names the box it cannot take
// and stays open.
TEST_F(ModConstrTest, ApplyTakesWhatTheBoxesShowOrNamesTheBox) {
  // Box points to the line edit that is typed into. A null refusal means the text must be taken.
  struct Case {
    const char* what;
    QLineEdit* TModConstr::*box;
    const char* text;
    bool uniform;
    const char* refusal;  // nullptr: taken
  };
  const Case cases[] = {
      {"start height above its range", &TModConstr::Edit3, "20000", false,
       "Start height \"20000\" was not taken: it must be a number from 0.000001 to 10000 m."},
      {"start height no number", &TModConstr::Edit3, "abc", false,
       "Start height \"abc\" was not taken: it must be a number from 0.000001 to 10000 m."},
      {"factor below its range", &TModConstr::Edit5, "0.3", false,
       "Incremental factor \"0.3\" was not taken: it must be a number from 0.5 to 10."},
      {"uniform minimum above the maximum", &TModConstr::Edit6, "250", true,
       "Minimum \"250\" and Maximum \"200\" were not taken: they must be numbers, the minimum below the "
       "maximum."},
      {"start height with a trailing blank", &TModConstr::Edit3, "50 ", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TModConstr form;
    form.FStations = arofdoubleM{0.0, 100.0, 200.0};
    form.FFirstThickness = 10.0;
    form.FLayerCount = 3;
    form.LoadControls();
    form.CheckBox1->setChecked(c.uniform);
    QString said;
    // The message is captured instead of being shown, so the test can compare its exact text.
    form.ShowMessage = [&said](const QString& text) { said = text; };
    (form.*c.box)->setText(QString::fromLatin1(c.text));
    form.abcPicBtn3->click();
    EXPECT_EQ(said, c.refusal ? QString::fromLatin1(c.refusal) : QString());
    EXPECT_EQ(form.FApplied, c.refusal == nullptr);
    // A refused Apply leaves the result at 0, since the dialog was never accepted.
    EXPECT_EQ(form.result(), c.refusal ? 0 : int(QDialog::Accepted));
    if (c.refusal == nullptr) {
      // The trailing blank is tolerated. Layers of 50, 55 and 60.5 each grow by a factor of 1.1.
      EXPECT_EQ(form.FZNodes, (arofdoubleM{0.0, 50.0, 105.0, 165.5}));
    }
  }
}

// With three uniform nodes from 300 to 400, the step is (400 - 300) / 2 = 50.
TEST_F(ModConstrTest, ApplyInTheUniformModeSpansTheEndsShown) {
  dialog.LoadControls();
  dialog.CheckBox1->setChecked(true);
  dialog.SpinEdit5->setValue(3);
  // The minimum is out of order when typed, so only the maximum's edit
  // moved an end; the mesh spans both ends shown all the same.
  dialog.Edit6->setText(QStringLiteral("300"));
  dialog.Edit9->setText(QStringLiteral("400 "));
  dialog.abcPicBtn3->click();
  EXPECT_TRUE(dialog.FApplied);
  EXPECT_EQ(dialog.FXNodes, (arofdoubleM{300.0, 350.0, 400.0}));
}

// Captions are matched with their leading blanks exactly as the dialog sets them.
TEST_F(ModConstrTest, ShowsEveryCaptionAndHint) {
  dialog.LoadControls();
  QStringList captions;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) captions << label->text();
  for (const char* caption : {"  Start height", " Maximal depth", " Layers number",
                              " Incremental factor", " Minimum", " Maximum",
                              "        Nodes number", " Intermediate nodes"}) {
    EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
  }
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mesh constructor"));
  EXPECT_EQ(dialog.Edit3->toolTip(), QStringLiteral("First models layer height."));
  EXPECT_TRUE(dialog.Edit5->toolTip().contains(QLatin1Char('\n')));
  EXPECT_EQ(dialog.SpinEdit6->maximum(), 10);
  EXPECT_EQ(dialog.SpinEdit5->maximum(), 5000);
  EXPECT_EQ(dialog.SpinEdit3->minimum(), 3);
  // Every length box must have the "m" unit label in the grid cell to its right.
  for (QWidget* length : {dialog.Edit3, dialog.Edit4, dialog.Edit6, dialog.Edit9}) {
    EXPECT_EQ(UnitBeside(dialog, length), QStringLiteral("m")) << length->toolTip().toStdString();
  }

  const QPixmap picture = dialog.grab();
  EXPECT_FALSE(picture.isNull());
  // The picture is saved only when HALVEX_SHOT_DIR is set; otherwise grabbing just checks that it
  // renders.
  if (const char* dir = std::getenv("HALVEX_SHOT_DIR")) {
    picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("mesh_constructor.png")));
  }
}

}  // namespace
}  // namespace halvex
