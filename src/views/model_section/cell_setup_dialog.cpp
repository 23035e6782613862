/*
 * Edits the value, the fixed flag and the limits of cell (IX, IZ) of Section, or of every selected
 * cell when that cell is selected and rows are ticked. LoadCell fills the boxes and keeps their
 * texts. Apply then runs Refusals, which checks only texts that differ from the kept ones and
 * would be written, and only after that ApplyCell and accept. Shared gives one instance for all
 * callers, so Section, IX and IZ must be set before each LoadCell.
 */
#include "views/model_section/cell_setup_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/controls/typed_number.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

namespace {

// LoadCell shows values in this form, and ApplyCell compares against it, so a value text left
// unedited equals the cell's text and is not written back.
std::string Formatted(double v) { return FloatToStrAuto(1, true, v); }

// Blanks around the number are not part of it.
double NumberOf(const QLineEdit* edit) { return TypedNumber(edit->text()).value_or(NoValue); }

// Marks "no limits": LoadCell writes it when both limits are zero, and Refusals accepts it only
// when both limit boxes hold it.
QString NoLimit() { return QStringLiteral("*"); }

}  // namespace

TCellSetup::TCellSetup(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Cell setup"));
  BuildControls();
}

TCellSetup& TCellSetup::Shared() {
  // Lives until the application quits; every section reuses it.
  static TCellSetup* dialog = [] {
    auto* d = new TCellSetup();
    // The dialog has no parent, so nothing else deletes it; deleteLater on aboutToQuit frees it as
    // the application quits.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, d,
                     &QObject::deleteLater);
    return d;
  }();
  return *dialog;
}

void TCellSetup::BuildControls() {
  auto* group = new QGroupBox(QStringLiteral("Selected cell parameters"));
  auto* grid = new QGridLayout(group);
  Edit3 = new QLineEdit;
  CheckBox2 = new QCheckBox;
  Edit2 = new QLineEdit;
  Edit1 = new QLineEdit;
  CheckBox1 = new QCheckBox;
  CheckBox3 = new QCheckBox;
  CheckBox4 = new QCheckBox;
  CheckBox5 = new QCheckBox;
  struct Row {
    QCheckBox* selection;
    const char* label;
    QWidget* edit;
  };
  // Each row puts its selection box in column 0, its label in column 1 and its editor in column 2,
  // in this order from top to bottom.
  const Row rows[] = {{CheckBox1, " Value", Edit3},
                      {CheckBox3, " Fixed", CheckBox2},
                      {CheckBox4, " Min value", Edit2},
                      {CheckBox5, " Max value", Edit1}};
  int r = 0;
  for (const Row& row : rows) {
    row.selection->setToolTip(QStringLiteral("Apply to every selected cell"));
    grid->addWidget(row.selection, r, 0);
    grid->addWidget(new QLabel(QString::fromUtf8(row.label)), r, 1);
    grid->addWidget(row.edit, r, 2);
    ++r;
  }
  // The min and max boxes stay enabled only while Fixed is ticked.
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { FixedClicked(); });

  abcPicBtn1 = new QPushButton(QStringLiteral("Apply"));
  abcPicBtn2 = new QPushButton(QStringLiteral("Cancel"));
  abcPicBtn1->setDefault(true);
  connect(abcPicBtn1, &QPushButton::clicked, this, [this] { abcPicBtn1Click(); });
  // Set after construction, so a caller can replace it before Apply is pressed.
  ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  connect(abcPicBtn2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(abcPicBtn1);
  buttons->addWidget(abcPicBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

void TCellSetup::FixedClicked() {
  Edit2->setEnabled(CheckBox2->isChecked());
  Edit1->setEnabled(CheckBox2->isChecked());
}

void TCellSetup::LoadCell() {
  if (Section == nullptr) return;
  ModelSectionData& s = *Section;
  Edit3->setText(QString::fromStdString(Formatted(s.CellValue(IX, IZ))));
  // The limits hold the minimum in re and the maximum in im.
  CheckBox2->setChecked(s.FFixed[IX][IZ] != 0);
  FixedClicked();
  const TComplexD limits = s.FLimits[IX][IZ];
  // A pair of {0, 0} counts as no limits and shows "*" in both boxes; {0, 5} shows both numbers.
  if (limits.re == 0.0 && limits.im == 0.0) {
    Edit2->setText(QStringLiteral("*"));
    Edit1->setText(QStringLiteral("*"));
  } else {
    Edit2->setText(QString::fromStdString(Formatted(limits.re)));
    Edit1->setText(QString::fromStdString(Formatted(limits.im)));
  }
  const bool selected = s.FSelected[IX][IZ] != 0;
  // An unselected cell leaves all four boxes unticked and disabled, so ApplyCell then writes only
  // cell (IX, IZ).
  for (QCheckBox* box : {CheckBox1, CheckBox3, CheckBox4, CheckBox5}) {
    box->setChecked(selected);
    box->setEnabled(selected);
  }
  // Kept so that Refusals never refuses a text the user did not touch, such as a value already
  // outside the value limits.
  loadedValue_ = Edit3->text();
  loadedMin_ = Edit2->text();
  loadedMax_ = Edit1->text();
}

QString TCellSetup::Refusals() const {
  const bool rows = CheckBox1->isChecked() || CheckBox3->isChecked() || CheckBox4->isChecked() ||
                    CheckBox5->isChecked();
  QStringList refusals;
  // With no row ticked, the single cell receives every field, so the value counts as written.
  const bool valueWritten = !rows || CheckBox1->isChecked();
  // The section would hold the value at its limits, another number than
  // the one typed.
  if (valueWritten && Edit3->text() != loadedValue_ &&
      !TypedNumberIn(Edit3->text(), ModelSectionData::kMinValue, ModelSectionData::kMaxValue)) {
    refusals << NotTaken(QStringLiteral("Value"), Edit3->text(),
                         NumberFrom(ModelSectionData::kMinValue, ModelSectionData::kMaxValue));
  }
  const bool limitsWritten = !rows || CheckBox4->isChecked() || CheckBox5->isChecked();
  // Limits that are not written, or whose two texts are both unchanged, need no check.
  if (!limitsWritten || (Edit2->text() == loadedMin_ && Edit1->text() == loadedMax_)) {
    return refusals.join(QLatin1Char('\n'));
  }
  // "*" in both means no limits; a text that is neither would clear both
  // limits, and a minimum above the maximum would leave them, unsaid.
  const bool noLimits = Edit2->text().trimmed() == NoLimit() && Edit1->text().trimmed() == NoLimit();
  const std::optional<double> lo = TypedNumber(Edit2->text());
  const std::optional<double> hi = TypedNumber(Edit1->text());
  const QString limitWanted = QStringLiteral("a number, or \"*\" in both limits for none");
  if (!noLimits && !lo) refusals << NotTaken(QStringLiteral("Min value"), Edit2->text(), limitWanted);
  if (!noLimits && !hi) refusals << NotTaken(QStringLiteral("Max value"), Edit1->text(), limitWanted);
  // For example, min "5" and max "2" are refused. ApplyCell would skip such limits without saying
  // so.
  if (lo && hi && *lo > *hi) {
    refusals << QStringLiteral("Min value \"%1\" and Max value \"%2\" were not taken: the minimum "
                               "must not lie above the maximum.")
                    .arg(Edit2->text().trimmed(), Edit1->text().trimmed());
  }
  return refusals.join(QLatin1Char('\n'));
}

void TCellSetup::abcPicBtn1Click() {
  if (const QString refused = Refusals(); !refused.isEmpty()) {
    if (ShowMessage) ShowMessage(refused);
    return;
  }
  ApplyCell();
  accept();
}

void TCellSetup::ApplyCell() {
  if (Section == nullptr) return;
  ModelSectionData& s = *Section;
  const double v = NumberOf(Edit3);
  double lo = NumberOf(Edit2);
  double hi = NumberOf(Edit1);
  // Either text not being a number makes both limits zero, which means no limits. For example, "*"
  // and "*" give {0, 0}.
  if (lo == NoValue || hi == NoValue) lo = hi = 0.0;
  // A minimum above the maximum leaves the stored limits as they are.
  const bool writeLimits = lo <= hi;
  const std::string valueText = Edit3->text().toStdString();
  const bool fixed = CheckBox2->isChecked();

  // The value is written only when its text was edited, so the rounding of
  // the shown text never changes a cell; a text that is no number changes
  // nothing instead of putting a stray value into the model.
  auto writeValue = [&](int i, int j) {
    // An unparsable text, or one equal to the cell's own shown text, leaves that cell's value
    // alone.
    if (v == NoValue || valueText == Formatted(s.CellValue(i, j))) return;
    double value = v;
    s.SetCellValue(i, j, value);
  };

  const bool rows = CheckBox1->isChecked() || CheckBox3->isChecked() || CheckBox4->isChecked() ||
                    CheckBox5->isChecked();
  if (!rows) {
    // For a single cell, the fixed flag is always written, whatever its row box shows.
    s.FFixed[IX][IZ] = fixed;
    if (writeLimits) s.FLimits[IX][IZ] = TComplexD{lo, hi};
    writeValue(IX, IZ);
    return;
  }
  // Every selected cell of the mesh is visited. Each ticked row writes only its own field, so min
  // and max can be set apart.
  for (int i = 0; i <= s.FColHigh; ++i) {
    for (int j = 0; j <= s.FRowHigh; ++j) {
      if (s.FSelected[i][j] == 0) continue;
      if (CheckBox3->isChecked()) s.FFixed[i][j] = fixed;
      if (writeLimits && CheckBox4->isChecked()) s.FLimits[i][j].re = lo;
      if (writeLimits && CheckBox5->isChecked()) s.FLimits[i][j].im = hi;
      if (CheckBox1->isChecked()) writeValue(i, j);
    }
  }
}

}  // namespace halvex
