#pragma once
// "Observation settings": the normal magnetic field, the field direction,
// the profile azimuth, the sensor heights and which fields are measured.
// One dialog lives for the whole run; LoadFromMain fills it before each
// showing and "Apply" writes it back. Closing it otherwise changes nothing.

#include <QDialog>
#include <QString>

#include <functional>

#include "app/project/project.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace halvex {

class TFMsetup : public QDialog {
  Q_OBJECT

 public:
  explicit TFMsetup(Project& project, QWidget* parent = nullptr);

  // ForNewSurvey: the two field boxes choose the fields of a synthetic
  // survey about to be made. Otherwise they only show the fields the
  // project has: a field ticked here would have no stations, which breaks
  // its mode and the files saved with it.
  void LoadFromMain(bool ForNewSurvey = false);
  // A field box or a height is taken only where it was enabled; outside a
  // new survey the stations placed by a height move with it. A number
  // outside its box's range leaves its field as it was.
  void ApplyToMain();
  // "Apply": the fields take the controls and the dialog closes with OK;
  // a box whose text is not a number in its range is named in a message
  // and the dialog stays open with nothing applied.
  void abcPicBtn3Click();
  // Empty when every box's text can be taken, else one sentence per box
  // that cannot.
  QString Refusals() const;

  QLineEdit* Edit1 = nullptr;     // magnitude, nT
  QSpinBox* SpinEdit1 = nullptr;  // inclination
  QSpinBox* SpinEdit2 = nullptr;  // declination
  QSpinBox* SpinEdit3 = nullptr;  // profile azimuth
  QCheckBox* CheckBox1 = nullptr; // magnetic field measured
  QLineEdit* Edit2 = nullptr;     // magnetometer height
  QCheckBox* CheckBox2 = nullptr; // gravity field measured
  QLineEdit* Edit3 = nullptr;     // gravimeter height
  QPushButton* abcPicBtn3 = nullptr;
  // Where a refusal is said; by default a message box.
  std::function<void(const QString&)> ShowMessage;

 private:
  Project& project_;
  bool forNewSurvey_ = false;
};

}  // namespace halvex
