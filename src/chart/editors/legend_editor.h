#pragma once
// The editor of a chart's legend: shown or hidden, check boxes, font size
// and side. Changes go to the chart at once.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace halvex {

class TChart;

class TFormLegendEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TFormLegendEditor(TChart& chart, QWidget* parent = nullptr);

  void FillFromChart();

  QCheckBox* Visible = nullptr;
  QCheckBox* CheckBoxes = nullptr;
  QSpinBox* FontSize = nullptr;
  QComboBox* Alignment = nullptr;

 private:
  TChart& chart_;
  bool filling_ = false;
};

}  // namespace halvex
