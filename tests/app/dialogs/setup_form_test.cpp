// The program set-up dialog against a project and a section of 3 x 4 cells.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "app/dialogs/setup_form.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

class SetupFormTest : public ::testing::Test {
 protected:
  SetupFormTest() {
    view_.resize(500, 300);
    view_.InitModel(arofdoubleM{0, 10, 20, 30}, arofdoubleM{0, 5, 10, 15, 20}, 0.0, {});
    project_.HasObserved = true;
    project_.GeometryChanged = false;
    SetupFormHost host;
    host.ShowInversionBlocks = [this] { ++previews_; };
    host.RefreshModelView = [this] { ++refreshes_; };
    host.SetSectionMouseHandlers = [this] { routedStyles_.push_back(StyleNumber(project_.InversionStyle)); };
    host.InputBox = [this] {
      return InputQuery([this](QWidget*, const QString& caption, const QString&, QString& value) {
        captions_ << caption;
        if (answers_.isEmpty()) return false;
        value = answers_.takeFirst();
        return true;
      });
    };
    host.Message = [this](const QString& text) { messages_ << text; };
    form_ = std::make_unique<TSetupForm>(project_, view_, std::move(host));
    form_->LoadFromMain();
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const TIntPair& g : project_.RowGroups) ids.push_back(g.B);
    return ids;
  }

  Project project_;
  TTModelSection2d view_;
  std::unique_ptr<TSetupForm> form_;
  int previews_ = 0;
  int refreshes_ = 0;
  std::vector<int> routedStyles_;
  QStringList captions_;
  QStringList answers_;
  QStringList messages_;
};

TEST_F(SetupFormTest, ApplyTakesNumbersInRangeAndShowsWhatWasKept) {
  project_.Alfa = 0.3;
  form_->LoadFromMain();
  form_->Edit1->setText(QStringLiteral("2"));            // threshold of the magnetic mode
  form_->ComboBox1->setEditText(QStringLiteral("0.05"));
  form_->ComboBox4->setEditText(QStringLiteral(" 2 "));  // blanks around a number
  form_->SpinEdit1->setValue(42);
  form_->abcPicBtn1Click();

  EXPECT_DOUBLE_EQ(project_.Alfa, 0.3);
  EXPECT_EQ(form_->Edit2->text().toDouble(), 0.3);
  EXPECT_DOUBLE_EQ(project_.Ex[0], 2.0);
  EXPECT_DOUBLE_EQ(project_.Ex[1], 0.1);
  EXPECT_DOUBLE_EQ(project_.DampingFac, 0.05);
  EXPECT_DOUBLE_EQ(project_.FlatnessRatio, 2.0);
  EXPECT_DOUBLE_EQ(project_.MinRMS, 0.1);
  EXPECT_EQ(project_.IterNumb, 42);
  EXPECT_TRUE(project_.GeometryChanged);
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(form_->result(), QDialog::Accepted);
}

// A typed number outside its box's range, or a text that is no number, is
// refused with a message that names the box, the text and the range; the
// dialog stays open with the texts as typed and nothing is applied.
TEST_F(SetupFormTest, TypedValuesOutOfRangeAreRefusedNamingTheBoxAndItsRange) {
  struct Case {
    std::function<void(TSetupForm&, const QString&)> type;
    const char* text;
    const char* box;
    const char* range;
  } cases[] = {
      {[](TSetupForm& f, const QString& t) { f.ComboBox5->setEditText(t); }, "5",
       "Min susceptibility", "-20000 to 0"},
      {[](TSetupForm& f, const QString& t) { f.ComboBox6->setEditText(t); }, "-5",
       "Max susceptibility", "0 to 20000"},
      {[](TSetupForm& f, const QString& t) { f.ComboBox4->setEditText(t); }, "0", "Smoothness ratio",
       "0.1 to 10"},
      {[](TSetupForm& f, const QString& t) { f.ComboBox7->setEditText(t); }, "abc", "Min density",
       "-100 to 0"},
      {[](TSetupForm& f, const QString& t) { f.ComboBox8->setEditText(t); }, "1e9", "Max density",
       "0 to 100"},
      {[](TSetupForm& f, const QString& t) {
         f.Edit6->setText(t);
         emit f.Edit6->textEdited(t);  // the section follows typed coefficients in range only
       },
       "-3", "Topo coefficient",
       "0 to 5"},
      {[](TSetupForm& f, const QString& t) { f.Edit2->setText(t); }, "1.5", "Sharpness", "0 to 1"},
      {[](TSetupForm& f, const QString& t) { f.Edit1->setText(t); }, "0", "Threshold",
       "1e-10 to 5000"},
      {[](TSetupForm& f, const QString& t) { f.ComboBox1->setEditText(t); }, "900",
       "Smoothing factor", "0.0001 to 500"},
  };
  for (const Case& c : cases) {
    Project fresh;
    fresh.HasObserved = true;
    project_ = fresh;
    messages_.clear();
    form_->setResult(QDialog::Rejected);
    form_->LoadFromMain();
    form_->SpinEdit1->setValue(42);  // a good change beside the bad one
    c.type(*form_, QString::fromLatin1(c.text));
    form_->abcPicBtn1Click();

    EXPECT_NE(form_->result(), QDialog::Accepted) << c.box;
    EXPECT_EQ(project_.IterNumb, 10) << c.box << ": nothing applied";
    EXPECT_EQ(project_.MinRes, fresh.MinRes) << c.box;
    EXPECT_EQ(project_.EMaxRes, fresh.EMaxRes) << c.box;
    EXPECT_EQ(project_.FlatnessRatio, fresh.FlatnessRatio) << c.box;
    EXPECT_EQ(project_.ReliefStretch, fresh.ReliefStretch) << c.box;
    ASSERT_EQ(messages_.size(), 1) << c.box;
    const QString& message = messages_[0];
    for (const char* part : {c.box, c.text, c.range}) {
      EXPECT_TRUE(message.contains(QLatin1String(part))) << part << " in " << message.toStdString();
    }
  }
}

// What the project holds is shown and, untouched, kept by Apply, even where
// a configuration file put it outside what the box offers.
TEST_F(SetupFormTest, UntouchedValuesOutsideTheBoxRangeAreKept) {
  project_.FlatnessRatio = 0.05;
  project_.MinRMS = 20;
  project_.UseRMS = true;
  project_.MinRes = 10;
  form_->LoadFromMain();
  form_->abcPicBtn1Click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(project_.FlatnessRatio, 0.05);
  EXPECT_EQ(project_.MinRMS, 20);
  EXPECT_EQ(project_.MinRes, 10);
}

// A configuration file may ask for more iterations than the box offers to
// type; the box shows them and an Apply keeps them, while a typed count
// stays within 1 .. 150.
TEST_F(SetupFormTest, IterationCountReadAboveTheTypedRangeIsShownAndKept) {
  project_.IterNumb = 400;
  form_->LoadFromMain();
  EXPECT_EQ(form_->SpinEdit1->value(), 400);
  form_->abcPicBtn1Click();
  EXPECT_EQ(form_->result(), QDialog::Accepted);
  EXPECT_EQ(project_.IterNumb, 400);

  project_.IterNumb = 10;
  form_->LoadFromMain();
  form_->SpinEdit1->setValue(400);
  form_->abcPicBtn1Click();
  EXPECT_EQ(project_.IterNumb, 10);  // refused: a typed count stays within 1 .. 150
  // The arrows stay within the counts a run may take.
  form_->SpinEdit1->setValue(150);
  form_->SpinEdit1->stepBy(3);
  EXPECT_EQ(form_->SpinEdit1->value(), 150);
  form_->SpinEdit1->setValue(1);
  form_->SpinEdit1->stepBy(-3);
  EXPECT_EQ(form_->SpinEdit1->value(), 1);
}

// A typed iteration count outside 1 .. 150 stays in the box as typed and is
// refused in the one message of the refused boxes; nothing is applied.
TEST_F(SetupFormTest, TypedIterationCountOutOfRangeIsRefusedWithTheOtherBoxes) {
  const struct {
    const char* typed;
    int taken;  // 0: refused
  } cases[] = {{"1000", 0}, {"2000", 0}, {"0", 0}, {"-3", 0}, {"150", 150}, {"1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    project_.IterNumb = 10;
    project_.Alfa = 0.3;
    messages_.clear();
    form_->setResult(QDialog::Rejected);
    form_->LoadFromMain();
    auto* edit = form_->SpinEdit1->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromLatin1(c.typed));  // as typed, then the box is left
    form_->SpinEdit1->interpretText();
    if (c.taken == 0) form_->Edit2->setText(QStringLiteral("1.5"));  // a sharpness out of range beside it
    form_->abcPicBtn1Click();
    if (c.taken != 0) {
      EXPECT_EQ(project_.IterNumb, c.taken);
      EXPECT_EQ(form_->result(), QDialog::Accepted);
      EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
      continue;
    }
    EXPECT_EQ(project_.IterNumb, 10);
    EXPECT_EQ(project_.Alfa, 0.3);
    EXPECT_NE(form_->result(), QDialog::Accepted);
    EXPECT_EQ(form_->SpinEdit1->text(), QString::fromLatin1(c.typed));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("Sharpness \"1.5\"")));
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("Iterations \"%1\" was not taken: it must be a whole "
                                                     "number from 1 to 150.")
                                          .arg(QString::fromLatin1(c.typed))))
        << messages_[0].toStdString();
  }
}

// The misfit is a mean of squares: the stop at a gravity noise of 0.005
// mGal needs 0.000025. A target outside 1e-8 .. 10 is not applied: the
// dialog says why and stays open with the text as typed.
TEST_F(SetupFormTest, RmsTargetTakesSquaredNoiseOrSaysWhyNot) {
  const struct {
    const char* text;
    double taken;  // 0: refused
  } cases[] = {{"0.000025", 2.5e-5}, {"1e-8", 1e-8}, {"10", 10.0}, {"0.001", 0.001}, {"0.001 ", 0.001},
               {"0.000000009", 0}, {"11", 0}, {"abc", 0}};
  for (const auto& c : cases) {
    project_.MinRMS = 0.5;
    project_.IterNumb = 10;
    messages_.clear();
    form_->setResult(QDialog::Rejected);
    form_->LoadFromMain();
    form_->ComboBox2->setEditText(QString::fromLatin1(c.text));
    form_->SpinEdit1->setValue(42);
    form_->abcPicBtn1Click();
    if (c.taken != 0) {
      EXPECT_EQ(project_.MinRMS, c.taken) << c.text;
      EXPECT_EQ(form_->ComboBox2->currentText().toDouble(), c.taken) << "shown as held";
      EXPECT_EQ(form_->result(), QDialog::Accepted) << c.text;
      EXPECT_TRUE(messages_.isEmpty()) << c.text;
    } else {
      EXPECT_EQ(project_.MinRMS, 0.5) << c.text;
      EXPECT_EQ(project_.IterNumb, 10) << c.text << ": nothing applied";
      EXPECT_EQ(form_->ComboBox2->currentText(), QString::fromLatin1(c.text));
      EXPECT_NE(form_->result(), QDialog::Accepted) << c.text;
      ASSERT_EQ(messages_.size(), 1) << c.text;
      EXPECT_TRUE(messages_[0].contains(QLatin1String(c.text)));
      EXPECT_TRUE(messages_[0].contains(QStringLiteral("1e-8 to 10"))) << messages_[0].toStdString();
    }
  }
  // A target read from a file is shown with the decimals it needs, so an
  // Apply without a change keeps it.
  project_.MinRMS = 3.7e-5;
  form_->LoadFromMain();
  EXPECT_EQ(form_->ComboBox2->currentText(), QStringLiteral("0.000037"));
  form_->abcPicBtn1Click();
  EXPECT_EQ(project_.MinRMS, 3.7e-5);
}

// Every number box shows the value it holds with the decimals it needs:
// Apply reads the boxes back, so one shown rounded would change a setting
// read from a configuration file that the user never touched.
TEST_F(SetupFormTest, AnApplyWithoutAChangeKeepsEveryNumberAsHeld) {
  project_.DampingFac = 0.0025;
  project_.Ex[0] = 0.00015;
  project_.Alfa = 0.0125;
  project_.ReliefStretch = 0.0015;
  project_.MinRes = -0.00025;
  project_.MaxRes = 1234.5678;
  project_.FlatnessRatio = 0.125;
  project_.EMinRes = -0.0035;
  project_.EMaxRes = 0.0045;
  const Project held = project_;
  form_->LoadFromMain();
  form_->abcPicBtn1Click();
  const struct {
    const char* name;
    double now, before;
  } fields[] = {{"smoothing factor", project_.DampingFac, held.DampingFac},
                {"focusing threshold", project_.Ex[0], held.Ex[0]},
                {"focusing sharpness", project_.Alfa, held.Alfa},
                {"relief stretch", project_.ReliefStretch, held.ReliefStretch},
                {"least susceptibility", project_.MinRes, held.MinRes},
                {"largest susceptibility", project_.MaxRes, held.MaxRes},
                {"flatness ratio", project_.FlatnessRatio, held.FlatnessRatio},
                {"least density", project_.EMinRes, held.EMinRes},
                {"largest density", project_.EMaxRes, held.EMaxRes}};
  for (const auto& f : fields) EXPECT_EQ(f.now, f.before) << f.name;
}

TEST_F(SetupFormTest, RmsTargetIsInTheSquareOfTheFieldsUnit) {
  EXPECT_EQ(form_->RmsUnitLabel->text(), QStringLiteral("nT\u00B2"));
  project_.FieldMode = kGravityMode;
  form_->LoadFromMain();
  EXPECT_EQ(form_->RmsUnitLabel->text(), QStringLiteral("mGal\u00B2"));
  EXPECT_TRUE(form_->ComboBox2->toolTip().contains(QStringLiteral("square of the field's unit")));
}

// The method, the topo coefficient and the row groups act on the section
// while the dialog is open; Cancel, the close box and Escape put back every
// setting as it was when the dialog opened.
TEST_F(SetupFormTest, CancelLeavesEverySettingAsItWas) {
  project_.RowGroups = {{1, 0}, {2, 1}, {2, 1}, {1, 2}};
  const Project before = project_;
  for (const bool byEscape : {false, true}) {
    project_ = before;
    routedStyles_.clear();
    refreshes_ = 0;
    form_->LoadFromMain();
    form_->FormShow();
    form_->ComboBox1->setEditText(QStringLiteral("0.2"));
    form_->ComboBox10->setCurrentIndex(4);
    // The method reaches the section's mouse at once, before any Apply.
    EXPECT_EQ(routedStyles_, std::vector<int>{4});
    EXPECT_TRUE(form_->GroupBox1->isEnabled());
    EXPECT_EQ(form_->ComboBox10->toolTip(), QStringLiteral("(J^J+@FR)m = J^d-@FRm"));

    form_->Edit6->setText(QStringLiteral("2.5"));
    emit form_->Edit6->textEdited(form_->Edit6->text());
    EXPECT_DOUBLE_EQ(project_.ReliefStretch, 2.5);
    EXPECT_EQ(refreshes_, 1);
    form_->AdvStringGrid1CellValidate(3, 2, 2);  // layer 4 joins the group of layers 2 and 3
    form_->AdvStringGrid1CellValidate(0, 1, 7);
    ASSERT_NE(project_.RowGroups, before.RowGroups);

    if (byEscape) {
      form_->reject();
    } else {
      form_->abcPicBtn2Click();
    }
    form_->FormClose();
    EXPECT_EQ(form_->result(), QDialog::Rejected);
    EXPECT_EQ(project_.InversionStyle, before.InversionStyle);
    EXPECT_EQ(project_.ReliefStretch, before.ReliefStretch);
    EXPECT_EQ(project_.RowGroups, before.RowGroups);
    EXPECT_EQ(project_.DampingFac, before.DampingFac);
    EXPECT_EQ(project_.GeometryChanged, before.GeometryChanged);
    EXPECT_EQ(routedStyles_.back(), StyleNumber(before.InversionStyle)) << "the mouse follows back";
    EXPECT_EQ(refreshes_, 2) << "the section is drawn with the old coefficient again";

    form_->LoadFromMain();
    EXPECT_EQ(form_->ComboBox10->currentIndex(), StyleNumber(before.InversionStyle));
    EXPECT_EQ(form_->Edit6->text().toDouble(), before.ReliefStretch);
  }
}

// Without observations the grid is off, but the row groups a configuration
// file brought stay for the next inversion, whether the dialog is applied
// or cancelled.
TEST_F(SetupFormTest, WithoutObservationsTheRowGroupsOfAFileAreKept) {
  project_.HasObserved = false;
  const Points groups{{1, 0}, {3, 1}, {3, 1}, {1, 2}};
  project_.RowGroups = groups;
  for (const bool apply : {false, true}) {
    form_->LoadFromMain();
    form_->FormShow();
    EXPECT_FALSE(form_->AdvStringGrid1->isEnabled());
    if (apply) {
      form_->abcPicBtn1Click();
    } else {
      form_->abcPicBtn2Click();
    }
    form_->FormClose();
    EXPECT_EQ(project_.RowGroups, groups) << (apply ? "Apply" : "Cancel");
  }
}

// A style outside the list never reaches the project: the readers refuse it.
TEST_F(SetupFormTest, ValueBoundsSayTheirUnitsBesideTheBoxesAndInTheHints) {
  struct Case {
    QComboBox* box;
    QString unit;
  };
  const QString susceptibility = QStringLiteral("10\u207B\u2074 CGS units");
  const QString density = QStringLiteral("g/cm\u00B3");
  const Case cases[] = {{form_->ComboBox5, susceptibility}, {form_->ComboBox6, susceptibility},
                        {form_->ComboBox7, density}, {form_->ComboBox8, density}};
  for (const Case& c : cases) {
    QString beside;
    for (const QHBoxLayout* row : form_->findChildren<QHBoxLayout*>()) {
      const int at = row->indexOf(c.box);
      const QLayoutItem* next = at >= 0 ? row->itemAt(at + 1) : nullptr;
      if (const auto* label = next != nullptr ? qobject_cast<const QLabel*>(next->widget()) : nullptr) {
        beside = label->text();
      }
    }
    EXPECT_EQ(beside, c.unit) << c.box->currentText().toStdString();
    EXPECT_TRUE(c.box->toolTip().contains(c.unit)) << c.box->toolTip().toStdString();
  }
}

TEST_F(SetupFormTest, FilterFromAFileOutsideTheListSelectsNothing) {
  project_.FilterKind = -3;
  form_->LoadFromMain();
  EXPECT_EQ(form_->ComboBox9->currentIndex(), -1);
  form_->abcPicBtn1Click();
  EXPECT_EQ(project_.FilterKind, -3);
}

TEST_F(SetupFormTest, ExtendedEdgesChangeTheGeometryOnlyWhenChanged) {
  form_->abcPicBtn1Click();
  project_.GeometryChanged = false;
  form_->LoadFromMain();
  form_->ApplyToMain();
  EXPECT_FALSE(project_.GeometryChanged);
  form_->CheckBox3->setChecked(true);
  form_->ApplyToMain();
  EXPECT_TRUE(project_.ExtEdge);
  EXPECT_TRUE(project_.GeometryChanged);
}

TEST_F(SetupFormTest, SmoothnessRatioReshapesTheEllipse) {
  form_->ComboBox4->setEditText(QStringLiteral("2"));
  EXPECT_EQ(form_->Shape1->EllipseSize(), QSize(20, 10));
  form_->ComboBox4->setEditText(QStringLiteral("0,5"));
  EXPECT_EQ(form_->Shape1->EllipseSize(), QSize(10, 20));
  form_->ComboBox4->setEditText(QStringLiteral("x"));
  EXPECT_EQ(form_->Shape1->EllipseSize(), QSize(10, 20));
}

TEST_F(SetupFormTest, CellSummarizationFillsTheGridAndPreviewsTheBlocks) {
  form_->FormShow();
  EXPECT_FALSE(form_->AdvStringGrid1->isEnabled());
  form_->CheckBox15->setChecked(true);
  form_->CheckBox15Click();
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(form_->AdvStringGrid1->rowCount(), 4);
  EXPECT_EQ(form_->AdvStringGrid1->item(2, 2)->text(), QStringLiteral("3"));  // ids from 1
  EXPECT_FALSE(view_.FShowMesh);
  EXPECT_GT(previews_, 0);

  form_->AdvStringGrid1CellValidate(2, 2, 4);  // entry 2 to id 3
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 2}));
  form_->AdvStringGrid1CellValidate(1, 2, 4);  // refused: the next row holds a smaller id
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 2}));
  form_->AdvStringGrid1CellValidate(3, 1, 6);
  EXPECT_EQ(form_->AdvStringGrid1->item(2, 1)->text(), QStringLiteral("6"));

  form_->FormClose();
  EXPECT_TRUE(view_.FShowMesh);
}

// Groups read from a configuration file are shown as read, however far
// their ids lie from the grid's own, and a row the grid moves back to a
// lower id stays a group of its own.
TEST_F(SetupFormTest, GridShowsGroupsReadFromAFileAsTheyAre) {
  project_.RowGroups = {{1, 0}, {1, 1}, {1, 0}, {4, 2147483647}};
  form_->LoadFromMain();
  form_->FormShow();
  QTableWidget& grid = *form_->AdvStringGrid1;
  EXPECT_EQ(grid.item(2, 2)->text(), QStringLiteral("1"));
  EXPECT_EQ(grid.item(3, 2)->text(), QStringLiteral("2147483648"));
  EXPECT_EQ(grid.item(3, 1)->text(), QStringLiteral("4"));
  EXPECT_EQ(form_->AdvStringGrid1SpinClick(3, 2, 6), INT_MAX)
      << "refused (no such id); the editor comes as near the stored id as it can";
  form_->AdvStringGrid1CellValidate(3, 2, 2);  // the last row joins the id of row 1
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 0, 1}));
  form_->FormClose();
}

// An editor confirmed without typing gives the cell the value it shows:
// nothing changes, also where a file gave the rows of a group other widths
// or repeats an id further down.
TEST_F(SetupFormTest, ConfirmingACellEditorWithoutTypingChangesNothing) {
  const Points groups{{3, 0}, {2, 0}, {1, 1}, {5, 0}};
  project_.RowGroups = groups;
  form_->LoadFromMain();
  form_->FormShow();
  QTableWidget& grid = *form_->AdvStringGrid1;
  for (int row = 0; row < grid.rowCount(); ++row) {
    for (int column : {1, 2}) {
      form_->AdvStringGrid1CellValidate(row, column, grid.item(row, column)->text().toInt());
      EXPECT_EQ(project_.RowGroups, groups) << "row " << row << " column " << column;
    }
  }
  form_->FormClose();
}

TEST_F(SetupFormTest, GridBoxesAskAgainUntilAnIntegerInRange) {
  form_->CheckBox15->setChecked(true);
  form_->CheckBox15Click();
  answers_ = {QStringLiteral("two"), QStringLiteral("12"), QStringLiteral("2")};
  form_->AdvStringGrid1MouseDown(1, 2);
  EXPECT_EQ(captions_, QStringList(3, QStringLiteral("Set heights")));
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 1, 2}));

  answers_ = {QStringLiteral("3.5"), QStringLiteral("3")};
  form_->AdvStringGrid1MouseDown(2, 1);
  EXPECT_EQ(project_.RowGroups[1].A, 3);  // the clicked row's group
  EXPECT_EQ(project_.RowGroups[3].A, 3);
  EXPECT_EQ(project_.RowGroups[0].A, 1);

  answers_.clear();  // Cancel changes nothing
  form_->AdvStringGrid1MouseDown(0, 1);
  EXPECT_EQ(project_.RowGroups[0].A, 1);
}

// A click on the arrows of a grid cell's spin editor acts at once: the
// group changes, the grid shows it and the editor stays open for the next
// click.
TEST_F(SetupFormTest, SpinArrowsOfAGridCellActAtOnce) {
  form_->FormShow();
  form_->CheckBox15->setChecked(true);
  form_->CheckBox15Click();
  QTableWidget& grid = *form_->AdvStringGrid1;
  grid.resize(300, 200);
  const int previewsBefore = previews_;
  grid.setCurrentCell(2, 1);
  grid.editItem(grid.item(2, 1));
  QSpinBox* editor = grid.viewport()->findChild<QSpinBox*>();
  ASSERT_NE(editor, nullptr);
  editor->stepBy(1);
  EXPECT_EQ(project_.RowGroups[2].A, 2) << "no commit needed";
  EXPECT_EQ(grid.item(2, 1)->text(), QStringLiteral("2"));
  EXPECT_GT(previews_, previewsBefore) << "the blocks follow";
  ASSERT_EQ(grid.viewport()->findChild<QSpinBox*>(), editor) << "the editor stays open";
  editor->stepBy(1);
  EXPECT_EQ(project_.RowGroups[2].A, 3);

  grid.setCurrentCell(3, 2);
  grid.editItem(grid.item(3, 2));
  QSpinBox* idEditor = nullptr;
  for (QSpinBox* box : grid.viewport()->findChildren<QSpinBox*>()) {
    if (box->isVisible() || box != editor) idEditor = box;
  }
  ASSERT_NE(idEditor, nullptr);
  idEditor->stepBy(-1);  // row 3 joins the group of row 2
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(project_.RowGroups[3].A, project_.RowGroups[2].A) << "one width per group";

  // The first row's id is fixed: the arrow is refused and the editor shows
  // the id the row keeps.
  grid.setCurrentCell(0, 2);
  grid.editItem(grid.item(0, 2));
  QSpinBox* firstId = nullptr;
  for (QSpinBox* box : grid.viewport()->findChildren<QSpinBox*>()) {
    if (box != editor && box != idEditor) firstId = box;
  }
  ASSERT_NE(firstId, nullptr);
  firstId->stepBy(1);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(firstId->value(), 1);
  form_->FormClose();
}

TEST_F(SetupFormTest, CellSummarizationNeedsObservations) {
  project_.HasObserved = false;
  form_->CheckBox15->setChecked(true);
  form_->CheckBox15Click();
  EXPECT_FALSE(form_->CheckBox15->isChecked());
  EXPECT_TRUE(project_.RowGroups.empty());
}

}  // namespace
}  // namespace halvex
