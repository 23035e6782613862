#pragma once
// "Cell setup": the value, the fixed flag and the inversion limits of one
// cell of a model section, or of every selected cell, row by row, when the
// cell belongs to the selection. One dialog serves every section; its
// owner gives it the section and the cell before LoadCell.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace halvex {

class ModelSectionData;

class TCellSetup : public QDialog {
  Q_OBJECT

 public:
  explicit TCellSetup(QWidget* parent = nullptr);

  // The dialog of the whole program, made on first use.
  static TCellSetup& Shared();

  ModelSectionData* Section = nullptr;
  std::int32_t IX = 0;
  std::int32_t IZ = 0;

  // Fills the controls from cell (IX, IZ) of Section.
  void LoadCell();
  // Writes the controls back: the cell, or the rows ticked on the left into
  // every selected cell. A value text that is no number leaves the values
  // as they are; limits are written only when the minimum is not above the
  // maximum, and texts that are no numbers mean no limits.
  void ApplyCell();
  // Empty when Apply can take every text it would write, else one sentence
  // per box that it cannot: a value that is no number in the value limits,
  // a limit that is neither a number nor "*" in both, a minimum above the
  // maximum. A text left as LoadCell put it is never refused.
  QString Refusals() const;
  // "Apply": ApplyCell and close, or say the refusals and stay open with
  // nothing written.
  void abcPicBtn1Click();
  // Where a refusal is said; by default a message box.
  std::function<void(const QString&)> ShowMessage;

  // Value, fixed flag, minimum and maximum, with their selection boxes.
  QLineEdit* Edit3 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  QPushButton* abcPicBtn1 = nullptr;  // "Apply"
  QPushButton* abcPicBtn2 = nullptr;  // "Cancel"

 private:
  void BuildControls();
  void FixedClicked();
  // The texts as LoadCell put them.
  QString loadedValue_;
  QString loadedMin_;
  QString loadedMax_;
};

}  // namespace halvex
