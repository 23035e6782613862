#pragma once
// The editor of one series: title, colour, line pen and, for line and
// point series, the symbol. Changes go to the series at once.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace halvex {

class TChartSeries;
class TCustomSeries;

class TFormSeriesEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSeriesEditor(TChartSeries& series, QWidget* parent = nullptr);

  void FillFromSeries();
  // The colour chosen with the colour button.
  void SetSeriesColor(const QColor& color);

  QLineEdit* TitleEdit = nullptr;
  QPushButton* ColorButton = nullptr;
  QCheckBox* LineVisible = nullptr;
  QSpinBox* LineWidth = nullptr;
  QComboBox* LineStyle = nullptr;
  QCheckBox* PointerVisible = nullptr;
  QComboBox* PointerStyle = nullptr;
  QSpinBox* PointerSize = nullptr;

 private:
  void Connect();
  void Changed();
  void ShowColor();

  TChartSeries& series_;
  TCustomSeries* custom_;  // null for kinds without a line and symbol
  bool filling_ = false;
};

}  // namespace halvex
