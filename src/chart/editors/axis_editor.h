#pragma once
// The editor of one axis: scale (limits, increment, logarithmic, the
// "LinLog options" group and "Rounded limits"), labels, label format,
// ticks, title and position. Controls are filled from the axis when the
// editor opens and every change goes to the axis at once, so the chart
// behind the editor shows it.

#include <QDialog>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace halvex {

class TChartAxis;

class TFormTeeAxis : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTeeAxis(TChartAxis& axis, QWidget* parent = nullptr);

  TChartAxis& Axis() const { return axis_; }
  QTabWidget* Pages() const { return pages_; }
  // Shows or hides the "Format" page (hidden while the format follows the
  // logarithmic switch).
  void SetFormatPageVisible(bool visible);
  bool FormatPageVisible() const;

  // The shown limits: the value plus DisplayOffset in the label format.
  QString MinimumText() const;
  QString MaximumText() const;
  // Sets a limit from the value the user typed (shown with DisplayOffset);
  // blanks around it do not count; text that is not a number changes
  // nothing and returns false.
  bool ChangeMinimum(const QString& text);
  bool ChangeMaximum(const QString& text);
  // A limit entered in its dialog: set, or refused with a message that
  // names the text and the value the limit keeps.
  void EnterLimit(bool minimum, const QString& text);
  // Shows the message of a refused entry (a warning box unless a test or
  // the owner puts another in).
  std::function<void(const QString&)> ReportRefusal;

  // Fills every control from the axis.
  void FillFromAxis();

  // The "LinLog options" handlers.
  void CheckBox1Click();
  void SpinEdit1Change();
  void Edit3Change();
  void CheckBox2Click();

  QCheckBox* Logarithmic = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* Automatic = nullptr;
  QCheckBox* AutomaticMinimum = nullptr;
  QCheckBox* AutomaticMaximum = nullptr;
  QCheckBox* Inverted = nullptr;
  QLineEdit* Increment = nullptr;
  QLineEdit* LogarithmicBase = nullptr;
  QLabel* MinimumLabel = nullptr;
  QLabel* MaximumLabel = nullptr;
  QLineEdit* ValuesFormat = nullptr;
  QCheckBox* LabelsExponent = nullptr;
  QCheckBox* LabelsVisible = nullptr;
  QSpinBox* LabelsAngle = nullptr;
  QSpinBox* LabelsFontSize = nullptr;
  QSpinBox* TickLength = nullptr;
  QSpinBox* MinorTickCount = nullptr;
  QCheckBox* GridVisible = nullptr;
  QLineEdit* TitleCaption = nullptr;
  QSpinBox* TitleAngle = nullptr;
  QCheckBox* TitleVisible = nullptr;
  QDoubleSpinBox* StartPosition = nullptr;
  QDoubleSpinBox* EndPosition = nullptr;
  QDoubleSpinBox* PositionPercent = nullptr;

 private:
  QWidget* BuildScalePage();
  QWidget* BuildLabelsPage();
  QWidget* BuildFormatPage();
  QWidget* BuildTicksPage();
  QWidget* BuildTitlePage();
  QWidget* BuildPositionPage();
  void Connect();
  void Changed();  // recalculates the axis and repaints the chart
  void AutomaticChanged();
  void AskLimit(bool minimum);

  TChartAxis& axis_;
  QTabWidget* pages_ = nullptr;
  QWidget* formatPage_ = nullptr;
  bool filling_ = false;
};

}  // namespace halvex
