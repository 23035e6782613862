#include "app/dialogs/observation_setup_form.h"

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

#include <optional>
#include <vector>

#include "chart/editors/limit_held_spin_box.h"
#include "app/project/sensor_heights.h"
#include "engine/text/number_text.h"
#include "views/controls/typed_number.h"

namespace halvex {

namespace {

constexpr double kMaxNormalField = 120000.0;
constexpr double kMaxSensorHeight = 2000.0;

QString Shown(int digits, double value) {
  return QString::fromStdString(FloatToStrAuto(digits, true, value));
}

// A number box and the numbers it takes. A height below 0 would put the
// sensor under the ground it stands on.
struct NumberBox {
  const QLineEdit* edit;
  const char* name;
  double min;
  double max;
  int digits;  // as LoadFromMain shows the field
};

constexpr double kMinSensorHeight = 0.0;

// The number Box takes: the field as it is while the box still shows it
// (a value a file gave outside the range stays while the user leaves it),
// else the typed number in range.
std::optional<double> Taken(const NumberBox& box, double field) {
  if (box.edit->text().trimmed() == Shown(box.digits, field)) return field;
  return TypedNumberIn(box.edit->text(), box.min, box.max);
}

void TakeNumber(const NumberBox& box, double& field) {
  if (const std::optional<double> value = Taken(box, field)) field = *value;
}

QSpinBox* AngleEdit(const QString& hint) {
  auto* spin = new BoundedSpinBox;
  spin->setRange(-360, 360);
  spin->setToolTip(hint);
  return spin;
}

}  // namespace

TFMsetup::TFMsetup(Project& project, QWidget* parent) : QDialog(parent), project_(project) {
  setWindowTitle(QStringLiteral("Observation settings"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  Edit1 = new QLineEdit;
  Edit1->setToolTip(QStringLiteral("Ambient magnetic field intensity, gammas."));
  SpinEdit1 = AngleEdit(QStringLiteral("Inclination,degrees,downward from horizontal."));
  SpinEdit2 = AngleEdit(QStringLiteral("Declination,degrees,clockwise from north."));
  SpinEdit3 = AngleEdit(QStringLiteral("Profile azimuth,degrees,clockwise from north."));
  CheckBox1 = new QCheckBox;
  CheckBox2 = new QCheckBox;
  Edit2 = new QLineEdit;
  Edit3 = new QLineEdit;
  for (QLineEdit* height : {Edit2, Edit3}) height->setToolTip(QStringLiteral("Height of observation plane."));
  for (QLineEdit* edit : {Edit1, Edit2, Edit3}) edit->setAlignment(Qt::AlignRight);

  auto* normal = new QGroupBox(QStringLiteral("Normal magnetic field"));
  auto* grid = new QGridLayout(normal);
  grid->addWidget(new QLabel(QStringLiteral("Magnitude, nT")), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Inclination, deg")), 1, 0);
  grid->addWidget(SpinEdit1, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Declination, deg")), 2, 0);
  grid->addWidget(SpinEdit2, 2, 1);

  auto* profile = new QGridLayout;
  profile->addWidget(new QLabel(QStringLiteral("Profile azimuth, deg")), 0, 1);
  profile->addWidget(SpinEdit3, 0, 2);
  profile->addWidget(CheckBox1, 1, 0);
  profile->addWidget(new QLabel(QStringLiteral("Magnetometer height, m")), 1, 1);
  profile->addWidget(Edit2, 1, 2);
  profile->addWidget(CheckBox2, 2, 0);
  profile->addWidget(new QLabel(QStringLiteral("Gravimeter height, m")), 2, 1);
  profile->addWidget(Edit3, 2, 2);

  abcPicBtn3 = new QPushButton(QStringLiteral("Apply"));
  abcPicBtn3->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(abcPicBtn3);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(normal);
  layout->addLayout(profile);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(abcPicBtn3, &QPushButton::clicked, this, [this] { abcPicBtn3Click(); });
  ShowMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

void TFMsetup::LoadFromMain(bool ForNewSurvey) {
  const Project& p = project_;
  Edit1->setText(Shown(0, p.NormalField));
  SpinEdit1->setValue(p.Inclination);
  SpinEdit2->setValue(p.Declination);
  SpinEdit3->setValue(p.Azimuth);
  forNewSurvey_ = ForNewSurvey;
  if (ForNewSurvey) {
    for (QWidget* control : std::initializer_list<QWidget*>{Edit2, Edit3, CheckBox1, CheckBox2}) {
      control->setEnabled(true);
    }
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    Edit2->setText(Shown(1, p.MagHeight));
    Edit3->setText(Shown(1, p.GravHeight));
    return;
  }
  CheckBox1->setEnabled(false);
  CheckBox2->setEnabled(false);
  CheckBox1->setChecked(p.HasMag);
  CheckBox2->setChecked(p.HasGrav);
  // A height is offered where it places the stations: column data carry
  // none, and a synthetic survey made them at it. The stations of a project
  // file stand at the heights the file gives each of them, observed or
  // not, and a height typed here would move none of them.
  const auto offer = [&p](bool has, const tdata& set, double height) {
    if (!has) return false;
    return p.HasObserved ? p.ColumnDataLoaded : StandAtSensorHeight(set, height);
  };
  Edit2->setEnabled(offer(p.HasMag, p.MagData, p.MagHeight));
  Edit3->setEnabled(offer(p.HasGrav, p.GravData, p.GravHeight));
  Edit2->setText(p.HasMag ? Shown(1, p.MagHeight) : QStringLiteral("*"));
  Edit3->setText(p.HasGrav ? Shown(1, p.GravHeight) : QStringLiteral("*"));
}

QString TFMsetup::Refusals() const {
  const Project& p = project_;
  struct Checked {
    NumberBox box;
    double field;
  };
  std::vector<Checked> boxes{{{Edit1, "Magnitude, nT", -kMaxNormalField, kMaxNormalField, 0}, p.NormalField}};
  // Only a height that is offered is read.
  if (Edit2->isEnabled()) {
    boxes.push_back({{Edit2, "Magnetometer height, m", kMinSensorHeight, kMaxSensorHeight, 1}, p.MagHeight});
  }
  if (Edit3->isEnabled()) {
    boxes.push_back({{Edit3, "Gravimeter height, m", kMinSensorHeight, kMaxSensorHeight, 1}, p.GravHeight});
  }
  QStringList refusals;
  for (const Checked& checked : boxes) {
    if (Taken(checked.box, checked.field)) continue;
    refusals << NotTaken(QString::fromLatin1(checked.box.name), checked.box.edit->text(),
                         NumberFrom(checked.box.min, checked.box.max));
  }
  return refusals.join(QLatin1Char('\n'));
}

void TFMsetup::ApplyToMain() {
  Project& p = project_;
  TakeNumber({Edit1, "", -kMaxNormalField, kMaxNormalField, 0}, p.NormalField);
  // A height is taken only where it was offered; the stations it placed
  // move with it (a new survey places its stations itself).
  if (Edit2->isEnabled()) {
    TakeNumber({Edit2, "", kMinSensorHeight, kMaxSensorHeight, 1}, p.MagHeight);
    if (!forNewSurvey_ && p.HasMag) PutAtSensorHeight(p.MagData, p.MagHeight);
  }
  if (Edit3->isEnabled()) {
    TakeNumber({Edit3, "", kMinSensorHeight, kMaxSensorHeight, 1}, p.GravHeight);
    if (!forNewSurvey_ && p.HasGrav) PutAtSensorHeight(p.GravData, p.GravHeight);
  }
  p.Inclination = SpinEdit1->value();
  p.Declination = SpinEdit2->value();
  p.Azimuth = SpinEdit3->value();
  if (CheckBox1->isEnabled()) p.HasMag = CheckBox1->isChecked();
  if (CheckBox2->isEnabled()) p.HasGrav = CheckBox2->isChecked();
}

void TFMsetup::abcPicBtn3Click() {
  // A refused number would be lost without a word: the dialog stays open
  // with the texts as typed.
  if (const QString refused = Refusals(); !refused.isEmpty()) {
    if (ShowMessage) ShowMessage(refused);
    return;
  }
  ApplyToMain();
  accept();
}

}  // namespace halvex
