/*
 * Builds a tabbed dialog that edits one TChartAxis in place. The constructor creates six pages of
 * controls, fills them from the axis, and only then connects their signals. Each handler writes
 * one axis field, and most then call Changed, which recalculates the limits and scale, repaints
 * the owning chart and refreshes the two limit labels. The filling_ flag is shared by all of them:
 * while FillFromAxis pushes axis values into the controls, the guarded handlers ignore the signals
 * this causes. Limits are shown with DisplayOffset added and have it subtracted again before they
 * are stored.
 */
#include "chart/editors/axis_editor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "chart/chart.h"
#include "chart/chart_axis.h"
#include "chart/scale/format_float.h"
#include "chart/editors/limit_held_spin_box.h"
#include "chart/scale/text_to_float_dot.h"
#include "engine/base/no_value.h"

namespace halvex {

namespace {

// The 'g' format with 15 significant digits gives the shortest plain form, such as "0.1" or "25".
// Very large or very small values switch to exponent form, such as "1e+20".
QString Shortest(double value) { return QString::number(value, 'g', 15); }

// Typed numbers outside low..high are held at the nearest limit instead of being refused keystroke
// by keystroke.
QSpinBox* Spin(int low, int high) {
  auto* spin = new BoundedSpinBox;
  spin->setRange(low, high);
  return spin;
}

// Whole-number percentages from -1000 to 1000; zero decimals means values are shown and stepped as
// integers.
QDoubleSpinBox* Percent() {
  auto* spin = new BoundedDoubleSpinBox;
  spin->setRange(-1000, 1000);
  spin->setDecimals(0);
  return spin;
}

}  // namespace

TFormTeeAxis::TFormTeeAxis(TChartAxis& axis, QWidget* parent) : QDialog(parent), axis_(axis) {
  setWindowTitle(tr("Axis edit"));
  pages_ = new QTabWidget(this);
  pages_->addTab(BuildScalePage(), tr("Scale"));
  pages_->addTab(BuildLabelsPage(), tr("Labels"));
  // The page is kept so its tab can be found by widget later, whatever its index.
  formatPage_ = BuildFormatPage();
  pages_->addTab(formatPage_, tr("Format"));
  pages_->addTab(BuildTicksPage(), tr("Ticks"));
  pages_->addTab(BuildTitlePage(), tr("Title"));
  pages_->addTab(BuildPositionPage(), tr("Position"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close is the only button and emits rejected; mapping it to accept ends the dialog as accepted,
  // because every change is already on the axis.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  // Filling before Connect means the first round of setValue and setChecked signals reaches no
  // handler, so nothing is written back to the axis.
  FillFromAxis();
  Connect();
}

QWidget* TFormTeeAxis::BuildScalePage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  Automatic = new QCheckBox(tr("Automatic"));
  AutomaticMinimum = new QCheckBox(tr("Auto minimum"));
  AutomaticMaximum = new QCheckBox(tr("Auto maximum"));
  form->addRow(Automatic);
  MinimumLabel = new QLabel;
  MaximumLabel = new QLabel;
  auto* changeMin = new QPushButton(tr("Change..."));
  auto* changeMax = new QPushButton(tr("Change..."));
  connect(changeMin, &QPushButton::clicked, this, [this] { AskLimit(true); });
  connect(changeMax, &QPushButton::clicked, this, [this] { AskLimit(false); });
  // One row holds the auto box, then the shown value stretched over the spare width, then the
  // button.
  auto limitRow = [](QCheckBox* box, QLabel* label, QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(label, 1);
    row->addWidget(button);
    return row;
  };
  form->addRow(tr("Minimum"), limitRow(AutomaticMinimum, MinimumLabel, changeMin));
  form->addRow(tr("Maximum"), limitRow(AutomaticMaximum, MaximumLabel, changeMax));
  Increment = new QLineEdit;
  form->addRow(tr("Increment"), Increment);
  Logarithmic = new QCheckBox(tr("Logarithmic"));
  LogarithmicBase = new QLineEdit;
  form->addRow(Logarithmic, LogarithmicBase);
  Inverted = new QCheckBox(tr("Inverted"));
  form->addRow(Inverted);
  // This group is enabled only while Logarithmic is checked; see FillFromAxis and the Logarithmic
  // handler.
  GroupBox1 = new QGroupBox(tr("LinLog options"));
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* group = new QFormLayout(GroupBox1);
  // The range 1..15 matches the clamp in SpinEdit1Change.
  SpinEdit1 = Spin(1, 15);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  group->addRow(tr("Dec shift"), SpinEdit1);
  CheckBox1 = new QCheckBox(tr("Min dec"));
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Edit3 = new QLineEdit;
  Edit3->setObjectName(QStringLiteral("Edit3"));
  group->addRow(CheckBox1, Edit3);
  form->addRow(GroupBox1);
  CheckBox2 = new QCheckBox(tr("Rounded limits"));
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  form->addRow(CheckBox2);
  return page;
}

QWidget* TFormTeeAxis::BuildLabelsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  LabelsVisible = new QCheckBox(tr("Visible"));
  LabelsAngle = Spin(0, 359);
  LabelsFontSize = Spin(1, 72);
  form->addRow(LabelsVisible);
  form->addRow(tr("Angle"), LabelsAngle);
  form->addRow(tr("Font size"), LabelsFontSize);
  return page;
}

QWidget* TFormTeeAxis::BuildFormatPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  ValuesFormat = new QLineEdit;
  LabelsExponent = new QCheckBox(tr("Exponent"));
  form->addRow(tr("Values format"), ValuesFormat);
  form->addRow(LabelsExponent);
  return page;
}

QWidget* TFormTeeAxis::BuildTicksPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  TickLength = Spin(0, 100);
  MinorTickCount = Spin(0, 100);
  GridVisible = new QCheckBox(tr("Grid"));
  form->addRow(tr("Tick length"), TickLength);
  form->addRow(tr("Minor ticks"), MinorTickCount);
  form->addRow(GridVisible);
  return page;
}

QWidget* TFormTeeAxis::BuildTitlePage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  TitleCaption = new QLineEdit;
  TitleAngle = Spin(0, 359);
  TitleVisible = new QCheckBox(tr("Visible"));
  form->addRow(tr("Title"), TitleCaption);
  form->addRow(tr("Angle"), TitleAngle);
  form->addRow(TitleVisible);
  return page;
}

QWidget* TFormTeeAxis::BuildPositionPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  StartPosition = Percent();
  EndPosition = Percent();
  PositionPercent = Percent();
  form->addRow(tr("Start %"), StartPosition);
  form->addRow(tr("End %"), EndPosition);
  form->addRow(tr("Position %"), PositionPercent);
  return page;
}

// The tab is hidden, not removed, so its widgets keep working and indexOf still finds it.
void TFormTeeAxis::SetFormatPageVisible(bool visible) { pages_->setTabVisible(pages_->indexOf(formatPage_), visible); }

bool TFormTeeAxis::FormatPageVisible() const { return pages_->isTabVisible(pages_->indexOf(formatPage_)); }

// Minimum 5 with DisplayOffset 100 shows as 105 in the axis's label format; ChangeMinimum
// subtracts the offset again.
QString TFormTeeAxis::MinimumText() const { return FormatFloat(axis_.AxisValuesFormat, axis_.Minimum + axis_.DisplayOffset); }

QString TFormTeeAxis::MaximumText() const { return FormatFloat(axis_.AxisValuesFormat, axis_.Maximum + axis_.DisplayOffset); }

void TFormTeeAxis::FillFromAxis() {
  // While this is true, the guarded handlers ignore the signals sent by the setters below. Without
  // it, setting AutomaticMinimum alone would run AutomaticChanged, which would read the other
  // boxes before they are filled and write that mix back to the axis.
  filling_ = true;
  Automatic->setChecked(axis_.Automatic);
  AutomaticMinimum->setChecked(axis_.AutomaticMinimum);
  AutomaticMaximum->setChecked(axis_.AutomaticMaximum);
  MinimumLabel->setText(MinimumText());
  MaximumLabel->setText(MaximumText());
  Increment->setText(Shortest(axis_.Increment));
  Logarithmic->setChecked(axis_.Logarithmic);
  LogarithmicBase->setText(Shortest(axis_.LogarithmicBase));
  Inverted->setChecked(axis_.Inverted);
  SpinEdit1->setValue(axis_.DecShift);
  Edit3->setText(Shortest(axis_.MinDec));
  CheckBox1->setChecked(axis_.MinDecEnabled);
  CheckBox2->setChecked(axis_.RoundedLimits);
  // The enabled states are set here because CheckBox1Click, which normally sets them, is
  // suppressed during filling. Edit3 (Min dec) and SpinEdit1 (Dec shift) are alternatives: only
  // one of them is enabled at a time.
  Edit3->setEnabled(CheckBox1->isChecked());
  GroupBox1->setEnabled(Logarithmic->isChecked());
  SpinEdit1->setEnabled(!CheckBox1->isChecked());
  ValuesFormat->setText(axis_.AxisValuesFormat);
  LabelsExponent->setChecked(axis_.LabelsExponent);
  LabelsVisible->setChecked(axis_.Labels);
  LabelsAngle->setValue(axis_.LabelsAngle);
  LabelsFontSize->setValue(axis_.LabelsFont.Size());
  TickLength->setValue(axis_.TickLength);
  MinorTickCount->setValue(axis_.MinorTickCount);
  GridVisible->setChecked(axis_.Grid.Visible);
  TitleCaption->setText(axis_.Title.Caption);
  TitleAngle->setValue(axis_.Title.Angle);
  TitleVisible->setChecked(axis_.Title.Visible);
  StartPosition->setValue(axis_.StartPosition);
  EndPosition->setValue(axis_.EndPosition);
  PositionPercent->setValue(axis_.PositionPercent);
  filling_ = false;
}

void TFormTeeAxis::Changed() {
  // The limits are adjusted first and the scale recalculated after, and the labels are refreshed
  // last so they show the limits these calls leave.
  axis_.AdjustMaxMin();
  axis_.RecalcScale();
  if (axis_.ParentChart()) axis_.ParentChart()->update();
  MinimumLabel->setText(MinimumText());
  MaximumLabel->setText(MaximumText());
}

// This handler does not call Changed: it only recomputes the LinLog data, and only for a
// logarithmic axis.
void TFormTeeAxis::CheckBox1Click() {
  Edit3->setEnabled(CheckBox1->isChecked());
  axis_.MinDecEnabled = CheckBox1->isChecked();
  SpinEdit1->setEnabled(!CheckBox1->isChecked());
  if (axis_.Logarithmic) axis_.RecalcLinLog();
}

void TFormTeeAxis::SpinEdit1Change() {
  // A cleared box, as while retyping, sets nothing. A value outside 1..15 is clamped as well.
  if (SpinEdit1->text().isEmpty()) return;
  axis_.DecShift = qBound(1, SpinEdit1->value(), 15);
  if (axis_.Logarithmic) axis_.RecalcLinLog();
}

void TFormTeeAxis::Edit3Change() {
  // Only typing reacts here; text set from code while the box has no focus is ignored.
  if (!Edit3->hasFocus()) return;
  const double value = TextToFloatDot(Edit3->text(), true, 0, 0);
  // Text that is no number is marked and changes nothing.
  Edit3->setStyleSheet(IsNoValue(value) ? QStringLiteral("color: red") : QString());
  if (IsNoValue(value)) return;
  // MinDec must lie strictly between 0 and the larger absolute limit. With limits -50..20 the
  // bound is 50, so 10 is taken, while 0, 50 or 60 are dropped without the red mark.
  const double largest = std::max(std::fabs(axis_.Maximum), std::fabs(axis_.Minimum));
  if (!(value > 0 && value < largest)) return;
  axis_.MinDec = value;
  if (axis_.Logarithmic) axis_.RecalcLinLog();
}

void TFormTeeAxis::CheckBox2Click() {
  axis_.RoundedLimits = CheckBox2->isChecked();
  Changed();
}

bool TFormTeeAxis::ChangeMinimum(const QString& text) {
  // Surrounding blanks are trimmed, so " 12 " counts as 12.
  const double value = TextToFloatDot(text.trimmed(), true, 0, 0);
  if (IsNoValue(value)) return false;
  // Both automatic switches are turned off so the typed limit is not replaced by an automatic one.
  // Typing 105 with DisplayOffset 100 stores 5.
  axis_.AutomaticMinimum = false;
  axis_.Automatic = false;
  axis_.Minimum = value - axis_.DisplayOffset;
  // Refilling updates the automatic check boxes under filling_, so AutomaticChanged does not run.
  FillFromAxis();
  Changed();
  return true;
}

bool TFormTeeAxis::ChangeMaximum(const QString& text) {
  const double value = TextToFloatDot(text.trimmed(), true, 0, 0);
  if (IsNoValue(value)) return false;
  axis_.AutomaticMaximum = false;
  axis_.Automatic = false;
  // Mirrors ChangeMinimum: the automatic switches go off and the offset is subtracted before
  // storing.
  axis_.Maximum = value - axis_.DisplayOffset;
  FillFromAxis();
  Changed();
  return true;
}

void TFormTeeAxis::AskLimit(bool minimum) {
  bool ok = false;
  // The input is prefilled with the value now shown. Cancel leaves ok false and changes nothing.
  const QString text = QInputDialog::getText(this, minimum ? tr("Minimum") : tr("Maximum"), tr("Value"),
                                             QLineEdit::Normal, minimum ? MinimumText() : MaximumText(), &ok);
  if (!ok) return;
  EnterLimit(minimum, text);
}

void TFormTeeAxis::EnterLimit(bool minimum, const QString& text) {
  // This text is read before the change attempt, so the message names the value the limit keeps.
  // For example, typing "abc" for a minimum shown as 105 gives: "abc" is not a number: the minimum
  // stays 105.
  const QString kept = minimum ? MinimumText() : MaximumText();
  if (minimum ? ChangeMinimum(text) : ChangeMaximum(text)) return;
  const QString message = QStringLiteral("\"%1\" is not a number: the %2 stays %3.")
                              .arg(text, minimum ? QStringLiteral("minimum") : QStringLiteral("maximum"), kept);
  // A ReportRefusal callback, when set, replaces the modal warning box.
  if (ReportRefusal) {
    ReportRefusal(message);
  } else {
    QMessageBox::warning(this, windowTitle(), message);
  }
}

void TFormTeeAxis::AutomaticChanged() {
  if (filling_) return;
  axis_.Automatic = Automatic->isChecked();
  // Automatic forces both limits automatic whatever their own boxes show. With Automatic on and
  // Auto minimum unchecked, AutomaticMinimum is still true.
  axis_.AutomaticMinimum = AutomaticMinimum->isChecked() || axis_.Automatic;
  axis_.AutomaticMaximum = AutomaticMaximum->isChecked() || axis_.Automatic;
  Changed();
}

void TFormTeeAxis::Connect() {
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { if (!filling_) CheckBox1Click(); });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { if (!filling_) SpinEdit1Change(); });
  connect(Edit3, &QLineEdit::textChanged, this, [this] { if (!filling_) Edit3Change(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { if (!filling_) CheckBox2Click(); });
  connect(Automatic, &QCheckBox::toggled, this, [this] {
    if (filling_) return;
    // Each setChecked that changes a box runs AutomaticChanged through that box's handler, and it
    // runs once more below. Each run reads all three boxes, so the last one stores the final
    // state.
    AutomaticMinimum->setChecked(Automatic->isChecked());
    AutomaticMaximum->setChecked(Automatic->isChecked());
    AutomaticChanged();
  });
  connect(AutomaticMinimum, &QCheckBox::toggled, this, [this] { AutomaticChanged(); });
  connect(AutomaticMaximum, &QCheckBox::toggled, this, [this] { AutomaticChanged(); });
  connect(Logarithmic, &QCheckBox::toggled, this, [this](bool on) {
    // The group is enabled before the filling_ check so it follows the box during FillFromAxis
    // too.
    GroupBox1->setEnabled(on);
    if (filling_) return;
    axis_.SetLogarithmic(on);
    // Refilling every control shows the axis as SetLogarithmic left it.
    FillFromAxis();
    Changed();
  });
  connect(LogarithmicBase, &QLineEdit::editingFinished, this, [this] {
    const double base = TextToFloatDot(LogarithmicBase->text(), true, 0, 0);
    // Only a number above 1 is taken; "1" or "0.5" leaves the stored base unchanged while the
    // field keeps the typed text. Changed runs either way.
    if (!IsNoValue(base) && base > 1) axis_.LogarithmicBase = base;
    Changed();
  });
  connect(Increment, &QLineEdit::editingFinished, this, [this] {
    const double step = TextToFloatDot(Increment->text(), true, 0, 0);
    // Zero is accepted and negative steps are ignored.
    if (!IsNoValue(step) && step >= 0) axis_.Increment = step;
    Changed();
  });
  connect(Inverted, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { axis_.Inverted = on; Changed(); } });
  // Any text is stored without checking. Changed then redraws the limit labels, which use this
  // format.
  connect(ValuesFormat, &QLineEdit::editingFinished, this, [this] { axis_.AxisValuesFormat = ValuesFormat->text(); Changed(); });
  connect(LabelsExponent, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { axis_.LabelsExponent = on; Changed(); } });
  connect(LabelsVisible, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { axis_.Labels = on; Changed(); } });
  connect(LabelsAngle, &QSpinBox::valueChanged, this, [this](int v) { if (!filling_) { axis_.LabelsAngle = v; Changed(); } });
  connect(LabelsFontSize, &QSpinBox::valueChanged, this, [this](int v) { if (!filling_) { axis_.LabelsFont.SetSize(v); Changed(); } });
  connect(TickLength, &QSpinBox::valueChanged, this, [this](int v) { if (!filling_) { axis_.TickLength = v; Changed(); } });
  connect(MinorTickCount, &QSpinBox::valueChanged, this, [this](int v) { if (!filling_) { axis_.MinorTickCount = v; Changed(); } });
  connect(GridVisible, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { axis_.Grid.Visible = on; Changed(); } });
  // The caption is written on every keystroke, unlike the fields handled on editingFinished.
  connect(TitleCaption, &QLineEdit::textChanged, this, [this](const QString& t) { if (!filling_) { axis_.Title.Caption = t; Changed(); } });
  connect(TitleAngle, &QSpinBox::valueChanged, this, [this](int v) { if (!filling_) { axis_.Title.Angle = v; Changed(); } });
  connect(TitleVisible, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { axis_.Title.Visible = on; Changed(); } });
  connect(StartPosition, &QDoubleSpinBox::valueChanged, this, [this](double v) { if (!filling_) { axis_.StartPosition = v; Changed(); } });
  connect(EndPosition, &QDoubleSpinBox::valueChanged, this, [this](double v) { if (!filling_) { axis_.EndPosition = v; Changed(); } });
  connect(PositionPercent, &QDoubleSpinBox::valueChanged, this, [this](double v) { if (!filling_) { axis_.PositionPercent = v; Changed(); } });
}

}  // namespace halvex
