#pragma once
// "Contour-section setup": margins, number of levels, isolines, the six
// gradient colours, the colour-bar label font and the user limits of a
// contour section. Apply writes the controls into the view, redraws it and
// reloads the controls from it; Cancel closes without undoing what was
// applied. The dialog keeps no settings of its own.

#include <QDialog>
#include <QPointer>

#include <functional>

#include "chart/look/chart_font.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace halvex {

class ColorPickButton;
class TPseudoSection2d;

class TPseudosetupForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPseudosetupForm(QWidget* parent = nullptr);

  void LoadFromChart(TPseudoSection2d* Chart);
  void ApplyToChart();

  // Button handlers: "Apply", "Cancel", "Font" and the "User limits" box.
  void abcPicBtn3Click();
  void abcPicBtn4Click();
  void Button1Click();
  void PSuseExternalClick();

  // The font editor of the "Font" button; false when cancelled. Tests
  // replace it.
  std::function<bool(QWidget* parent, TChartFont& font)> FontEditor;

  QSpinBox* PSLeftval = nullptr;
  QSpinBox* PStopval = nullptr;
  QSpinBox* PSRightval = nullptr;
  QSpinBox* PSBottomval = nullptr;
  QSpinBox* PSLevNum = nullptr;
  ColorPickButton* PSMinIsoline = nullptr;
  ColorPickButton* PSMaxIsoline = nullptr;
  QCheckBox* PSLinesVisible = nullptr;
  ColorPickButton* PSMinContour = nullptr;
  ColorPickButton* PScontour1_3 = nullptr;
  ColorPickButton* PScontour2_3 = nullptr;
  ColorPickButton* PSMaxContour = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* PSuseExternal = nullptr;
  QLineEdit* PSExtMin = nullptr;
  QLineEdit* PSExtMax = nullptr;
  QPushButton* abcPicBtn3 = nullptr;
  QPushButton* abcPicBtn4 = nullptr;

  TPseudoSection2d* Chart() const { return chart_; }

 private:
  QPointer<TPseudoSection2d> chart_;
};

// The one set-up dialog of the program's contour views, created on first
// use and kept until the application ends.
TPseudosetupForm& SharedPseudoSetupForm();

}  // namespace halvex
