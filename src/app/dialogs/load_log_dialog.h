#pragma once
// "Load 1d log": one dialog for everything the loading needs to know: how
// the cells' limits are set, the range of columns the logs fill and
// whether they replace the cells or are averaged into them. Cancel loads
// nothing.

#include <QDialog>
#include <QString>

#include <functional>

#include "engine/base/arrays.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace halvex {

// How the loaded cells' limits are set: from the range of the log values
// met in the layer (User), the new value plus and minus a percent of it
// (Auto), or not at all (Keep).
enum class LogLimits { User, Auto, Keep };

struct LoadLogChoice {
  LogLimits limits = LogLimits::User;
  double percent = 10.0;
  int firstColumn = 0;
  int lastColumn = -1;
  // The logs replace the cells (the first log, when there are several;
  // the others are averaged in), instead of being averaged into them.
  bool newData = false;
};

// The typed texts of the dialog.
struct LoadLogTexts {
  LogLimits limits = LogLimits::User;
  QString percent;
  QString startX;
  QString endX;
  bool newData = false;
};

// The choice the texts make on a model with column boundaries XNodes, or
// why they make none (Problem, naming the box). A start at or left of the
// model's left edge starts at its first column; the end must lie in a
// column (a boundary takes the column on its right, the right edge the
// last column).
LoadLogChoice ReadLoadLogTexts(const LoadLogTexts& texts, const arofdoubleM& xNodes, QString& problem);

// The largest percent of "Auto" limits.
inline constexpr double kMaxLimitPercent = 1000.0;

class LoadLogDialog : public QDialog {
  Q_OBJECT

 public:
  // FileCount says how many logs are loaded (the dialog says how several
  // are combined).
  LoadLogDialog(QWidget* parent, arofdoubleM xNodes, int fileCount);

  QRadioButton* UserLimits = nullptr;
  QRadioButton* AutoLimits = nullptr;
  QRadioButton* KeepLimits = nullptr;
  QLineEdit* PercentEdit = nullptr;
  QLineEdit* StartEdit = nullptr;
  QLineEdit* EndEdit = nullptr;
  QCheckBox* NewDataBox = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // Where a refused value is explained; by default a message box.
  std::function<void(const QString& text)> ShowMessage;

  LoadLogTexts Texts() const;
  // Closes the dialog with the choice, or says what is wrong and stays open.
  void OkClick();
  // The choice of the last accepted OK.
  const LoadLogChoice& Choice() const { return choice_; }

 private:
  arofdoubleM xNodes_;
  LoadLogChoice choice_;
};

}  // namespace halvex
