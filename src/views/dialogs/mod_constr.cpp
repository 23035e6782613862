#include "views/dialogs/mod_constr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/editors/limit_held_spin_box.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/controls/typed_number.h"
#include "views/dialogs/mesh_construction.h"

namespace halvex {

namespace {

QString Shown(int digits, double value) {
  return QString::fromStdString(FloatToStrAuto(digits, true, value));
}

// The number in Edit within Min .. Max, or NoValue; blanks around it are
// not part of it.
double Number(const QLineEdit* edit, double min, double max) {
  return TypedNumberIn(edit->text(), min, max).value_or(NoValue);
}

double Number(const QLineEdit* edit) { return TypedNumber(edit->text()).value_or(NoValue); }

// The uniform ends a mesh can be spread between.
bool AreEnds(double minimum, double maximum) {
  return !IsNoValue(minimum) && !IsNoValue(maximum) && minimum < maximum && std::isfinite(maximum - minimum);
}

// The only warning the dialog gives: the text of a field turns red.
void SetWarning(QWidget* field, bool warn) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, warn ? QColor(Qt::red) : QColor(Qt::black));
  field->setPalette(palette);
}

QLabel* Caption(const char* text, const QString& hint) {
  auto* label = new QLabel(QString::fromLatin1(text));
  label->setToolTip(hint);
  return label;
}

template <class Field>
Field* Hinted(Field* field, const QString& hint) {
  field->setToolTip(hint);
  return field;
}

// Every length of the dialog is in metres, as the profile and the depths
// are; the unit stands beside its box.
QLabel* Metres() { return new QLabel(QStringLiteral("m")); }

QSpinBox* SpinEdit(int min, int max) {
  auto* spin = new BoundedSpinBox;
  spin->setRange(min, max);
  spin->setAlignment(Qt::AlignRight);
  return spin;
}

}  // namespace

TModConstr::TModConstr(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mesh constructor"));
  // Only a close box: no minimise, maximise or context help.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  BuildControls();
  ConnectHandlers();
}

void TModConstr::BuildControls() {
  const QString startHint = QStringLiteral("First models layer height.");
  const QString depthHint = QStringLiteral("Bottom depths of last layer.");
  const QString layersHint = QStringLiteral("Layers number in model.");
  const QString factorHint = QStringLiteral(
      "Thickness incremental factor is defined as the ratio of the thickness \n"
      "of the lower layer to the thickness of the layer immediately above it.");
  const QString minimumHint = QStringLiteral("Horizontal position of first point.");
  const QString maximumHint = QStringLiteral("Horizontal position of last point.");
  const QString nodesHint = QStringLiteral("Horizontal nodes number.");
  const QString intermediateHint =
      QStringLiteral("This sets the minimum number of cells (blocks) between two points.");

  Edit3 = Hinted(new QLineEdit, startHint);
  Edit4 = Hinted(new QLineEdit, depthHint);
  Edit4->setReadOnly(true);
  // Display only: drawn on the window's colour so it does not invite typing.
  QPalette depthPalette = Edit4->palette();
  depthPalette.setColor(QPalette::Base, depthPalette.color(QPalette::Window));
  Edit4->setPalette(depthPalette);
  SpinEdit3 = Hinted(SpinEdit(kMinLayerCount, kMaxLayerCount), layersHint);
  Edit5 = Hinted(new QLineEdit, factorHint);
  Edit6 = Hinted(new QLineEdit, minimumHint);
  Edit9 = Hinted(new QLineEdit, maximumHint);
  SpinEdit5 = Hinted(SpinEdit(kMinNodeCount, kMaxNodeCount), nodesHint);
  CheckBox1 = new QCheckBox;
  SpinEdit6 = Hinted(SpinEdit(0, kMaxIntermediateNodes), intermediateHint);
  for (QLineEdit* edit : {Edit3, Edit4, Edit5, Edit6, Edit9}) edit->setAlignment(Qt::AlignRight);

  auto* vertical = new QGroupBox(QStringLiteral("Vertical nodes"));
  auto* verticalGrid = new QGridLayout(vertical);
  verticalGrid->addWidget(Caption("  Start height", startHint), 0, 0);
  verticalGrid->addWidget(Edit3, 0, 1);
  verticalGrid->addWidget(Metres(), 0, 2);
  verticalGrid->addWidget(Caption(" Maximal depth", depthHint), 1, 0);
  verticalGrid->addWidget(Edit4, 1, 1);
  verticalGrid->addWidget(Metres(), 1, 2);
  verticalGrid->addWidget(Caption(" Layers number", layersHint), 2, 0);
  verticalGrid->addWidget(SpinEdit3, 2, 1);
  verticalGrid->addWidget(Caption(" Incremental factor", factorHint), 3, 0);
  verticalGrid->addWidget(Edit5, 3, 1);

  auto* nodesCaption = new QHBoxLayout;
  nodesCaption->setSpacing(0);
  nodesCaption->addWidget(CheckBox1);
  nodesCaption->addWidget(Caption("        Nodes number", nodesHint), 1);

  auto* horizontal = new QGroupBox(QStringLiteral("Horizontal nodes"));
  auto* horizontalGrid = new QGridLayout(horizontal);
  horizontalGrid->addWidget(Caption(" Minimum", minimumHint), 0, 0);
  horizontalGrid->addWidget(Edit6, 0, 1);
  horizontalGrid->addWidget(Metres(), 0, 2);
  horizontalGrid->addWidget(Caption(" Maximum", maximumHint), 1, 0);
  horizontalGrid->addWidget(Edit9, 1, 1);
  horizontalGrid->addWidget(Metres(), 1, 2);
  horizontalGrid->addLayout(nodesCaption, 2, 0);
  horizontalGrid->addWidget(SpinEdit5, 2, 1);
  horizontalGrid->addWidget(Caption(" Intermediate nodes", intermediateHint), 3, 0);
  horizontalGrid->addWidget(SpinEdit6, 3, 1);

  auto* meshNodes = new QGroupBox(QStringLiteral("Mesh nodes"));
  auto* groups = new QHBoxLayout(meshNodes);
  groups->addWidget(vertical);
  groups->addWidget(horizontal);

  abcPicBtn3 = new QPushButton(QStringLiteral("Apply"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(abcPicBtn3);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(meshNodes);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TModConstr::ConnectHandlers() {
  // textChanged and valueChanged fire for values set by the program as
  // well as for typed ones, so a field always holds what its control shows.
  connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
  connect(Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
  // A text is final once the user leaves the field or presses Enter; only
  // then does a bad factor give way to the current one, so the keys typed
  // on the way to a valid factor ("0", "0.", "0.7") are kept.
  connect(Edit5, &QLineEdit::editingFinished, this, [this] { Edit5Finished(); });
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this](int value) {
    FLayerCount = value;
    UpdateDerived();
  });
  connect(SpinEdit6, &QSpinBox::valueChanged, this, [this](int value) {
    FIntermediate = value;
    UpdateDerived();
  });
  connect(SpinEdit5, &QSpinBox::valueChanged, this, [this](int value) {
    if (isVisible()) FNodeCount = value;
  });
  connect(Edit6, &QLineEdit::textChanged, this, [this] { RangeEditChange(Edit6); });
  connect(Edit9, &QLineEdit::textChanged, this, [this] { RangeEditChange(Edit9); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(abcPicBtn3, &QPushButton::clicked, this, [this] { abcPicBtn3Click(); });
  ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

bool TModConstr::UniformMode() const { return CheckBox1->isChecked(); }

arofdoubleM TModConstr::StationModeStations() const {
  arofdoubleM stations = StationSource ? StationSource() : arofdoubleM{};
  return stations.empty() ? FStations : stations;
}

int TModConstr::ShownNodeCount() const {
  if (UniformMode()) return FNodeCount;
  return std::min(StationNodeCount(StationModeStations().Length(), FIntermediate), kMaxNodeCount);
}

void TModConstr::ShowLayerColor() { SetWarning(SpinEdit3, FLayerCount > FMaxLayers); }

void TModConstr::ShowTotalDepth() {
  const double depth = MeshTotalDepth(FFirstThickness, FFactor, FLayerCount);
  Edit4->setText(Shown(0, depth));
  SetWarning(Edit4, depth > FMaxDepth);
}

void TModConstr::LoadControls() {
  const bool wasLoading = loading_;
  loading_ = true;
  Edit5->setText(Shown(1, FFactor));
  Edit3->setText(Shown(0, FFirstThickness));
  SpinEdit3->setValue(FLayerCount);
  SpinEdit6->setValue(FIntermediate);
  // A box given the text or value it already shows signals no change, so
  // its handler would not run and the field would keep a number the box
  // shows rounded or clamped: each field takes what its box shows here.
  Edit5Change();
  Edit3Change();
  FLayerCount = SpinEdit3->value();
  FIntermediate = SpinEdit6->value();
  ShowLayerColor();
  if (!FStations.empty()) {
    Edit6->setText(Shown(0, FStations.front()));
    Edit9->setText(Shown(0, FStations.back()));
    ShowTotalDepth();
    SpinEdit5->setValue(ShownNodeCount());
    CheckBox1Click();
  }
  loading_ = wasLoading;
}

void TModConstr::UpdateDerived() {
  ShowLayerColor();
  ShowTotalDepth();
  if (!FStations.empty()) SpinEdit5->setValue(ShownNodeCount());
}

void TModConstr::CheckBox1Click() {
  const bool uniform = UniformMode();
  SpinEdit5->setEnabled(uniform);
  Edit6->setEnabled(uniform);
  Edit9->setEnabled(uniform);
  SpinEdit6->setEnabled(!uniform);
  // Each mode shows the ends its mesh will have: the uniform mode its own
  // (typed) ends, the station mode the first and last station.
  const arofdoubleM stations = uniform ? FStations : StationModeStations();
  if (stations.empty()) return;
  Edit6->setText(Shown(0, stations.front()));
  Edit9->setText(Shown(0, stations.back()));
}

void TModConstr::Edit3Change() {
  const double value = Number(Edit3, kMinFirstThickness, kMaxFirstThickness);
  if (IsNoValue(value)) return;
  FFirstThickness = value;
  UpdateDerived();
}

void TModConstr::Edit5Change() {
  const double value = Number(Edit5, kMinThicknessFactor, kMaxThicknessFactor);
  if (IsNoValue(value)) return;
  FFactor = value;
  UpdateDerived();
}

void TModConstr::Edit5Finished() {
  if (!IsNoValue(Number(Edit5, kMinThicknessFactor, kMaxThicknessFactor))) return;
  // A factor set out of range by the owner shows as it is instead of
  // bouncing between the two.
  if (loading_) return;
  LoadControls();
}

void TModConstr::RangeEditChange(QLineEdit* edit) {
  if (!edit->isEnabled() || FStations.empty()) return;
  const double minimum = Number(Edit6);
  const double maximum = Number(Edit9);
  if (!AreEnds(minimum, maximum)) return;
  if (edit == Edit6) {
    FStations.front() = minimum;
  } else {
    FStations.back() = maximum;
  }
}

void TModConstr::FormClose() {
  if (UniformMode()) {
    FXNodes = FStations.empty()
                  ? arofdoubleM{}
                  : UniformXNodes(FStations.front(), FStations.back(), SpinEdit5->value());
  } else {
    FStations = StationModeStations();
    FXNodes = BoundedStationXNodes(FStations, FIntermediate);
  }
  FZNodes = BuildZNodes(FFirstThickness, FFactor, FLayerCount);
}

QString TModConstr::Refusals() const {
  QStringList refusals;
  if (Edit3->text() != Shown(0, FFirstThickness) &&
      IsNoValue(Number(Edit3, kMinFirstThickness, kMaxFirstThickness))) {
    refusals << NotTaken(QStringLiteral("Start height"), Edit3->text(),
                         NumberFrom(kMinFirstThickness, kMaxFirstThickness) + QStringLiteral(" m"));
  }
  if (Edit5->text() != Shown(1, FFactor) && IsNoValue(Number(Edit5, kMinThicknessFactor, kMaxThicknessFactor))) {
    refusals << NotTaken(QStringLiteral("Incremental factor"), Edit5->text(),
                         NumberFrom(kMinThicknessFactor, kMaxThicknessFactor));
  }
  if (UniformMode() && !FStations.empty() && !AreEnds(Number(Edit6), Number(Edit9))) {
    refusals << QStringLiteral("Minimum \"%1\" and Maximum \"%2\" were not taken: they must be numbers, "
                               "the minimum below the maximum.")
                    .arg(Edit6->text().trimmed(), Edit9->text().trimmed());
  }
  return refusals.join(QLatin1Char('\n'));
}

void TModConstr::abcPicBtn3Click() {
  // A refused text would leave the mesh built from another number than
  // the one shown, without a word.
  if (const QString refused = Refusals(); !refused.isEmpty()) {
    if (ShowMessage) ShowMessage(refused);
    return;
  }
  // Each end edit sets only its own end, and only while the pair is in
  // order: the mesh spans the two ends shown.
  if (UniformMode() && !FStations.empty()) {
    FStations.front() = Number(Edit6);
    FStations.back() = Number(Edit9);
  }
  FApplied = true;
  accept();
}

void TModConstr::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace halvex
