#pragma once
// "Cells summarization": a preview of the main model turned into blocks or
// smoothed, recomputed whenever an option changes; the tool button writes
// the preview into the main model. Created once and reused: every opening
// starts with Setup, so the preview starts from the current main model.

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace halvex {

class TTModelSection2d;

class Tredeskrform : public QDialog {
  Q_OBJECT

 public:
  // Entries of the operation list.
  static constexpr int kBlocks = 0;
  static constexpr int kSmooth = 1;

  explicit Tredeskrform(QWidget* parent = nullptr);
  ~Tredeskrform() override;

  // Prepares the preview from Source's model and look and computes it once.
  void Setup(TTModelSection2d* Source);
  // Recomputes the preview with the current options; Factor is the number
  // of smoothing passes or of value classes.
  void ApplyOperation(int Factor);

  void FormCreate();
  void FormShow();
  void ComboBox1Change();
  void SpinEdit1Change();
  void SpinEdit2Change();
  void SpeedButton1Click();

  TTModelSection2d* TModelSection2d1 = nullptr;
  TTModelSection2d* FSource = nullptr;
  double FValueMin = 0.0;
  double FValueMax = 0.0;
  int FValueMode = 0;

  QToolBar* ToolBar1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* FactorCaption = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QLabel* LayerCaption = nullptr;
  QSpinBox* SpinEdit2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CopyLook(const TTModelSection2d& source);
  int RowCount() const;
};

}  // namespace halvex
