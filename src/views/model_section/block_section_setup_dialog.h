#pragma once
// "Block-section setup": the look of a model section (margins, colour-bar
// palette, mesh, border, selection and fixed colours, colour-bar font,
// transparent half-space) and the percentages of its editing tools. One
// dialog serves every section; LoadFromSection hands it the section to edit.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace halvex {

class ColorButton;
class TChartFont;
class TTModelSection2d;

class TSetupfrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetupfrm(QWidget* parent = nullptr);

  // The dialog of the whole program, made on first use.
  static TSetupfrm& Shared();

  // Remembers Section and fills the controls from it.
  void LoadFromSection(TTModelSection2d* Section);
  // Writes the controls into the section and tells its owner.
  void SaveToSection();
  // "Apply": saves, rebuilds the palette and lays the section out again,
  // which redraws it. The dialog stays open.
  void Apply();
  // "Default": the section takes its default settings line; the controls
  // show them. Nothing is redrawn until the next apply or redraw.
  void Default();

  // Edits a font in place; true when the user chose one. Tests replace it.
  std::function<bool(QWidget* parent, TChartFont& font)> FontEditor;

  TTModelSection2d* Section() const { return section_; }

  // Page "Options".
  QSpinBox* PSLeftval = nullptr;
  QSpinBox* PStopval = nullptr;
  QSpinBox* PSRightval = nullptr;
  QSpinBox* PSBottomval = nullptr;
  QSpinBox* SpinEdit5 = nullptr;  // object difference, %
  QSpinBox* SpinEdit6 = nullptr;  // selection admissibility, %
  QSpinBox* SpinEdit7 = nullptr;  // parameter alteration, %
  QPushButton* Button1 = nullptr;  // "Font"
  QCheckBox* CheckBox1 = nullptr;  // "Transparency halfspace"
  // Page "Colors". The palette's ends: "  Max color" is MCminColor and
  // "  Min color" is MCMaxColor, as the labels beside them say.
  ColorButton* MCminColor = nullptr;
  ColorButton* MCcol1_3 = nullptr;
  ColorButton* MCcol2_3 = nullptr;
  ColorButton* MCMaxColor = nullptr;
  ColorButton* PSMaxContour = nullptr;     // grid
  ColorButton* dfsColorButton1 = nullptr;  // body border
  ColorButton* dfsColorButton2 = nullptr;  // selection
  ColorButton* dfsColorButton3 = nullptr;  // fixed
  QPushButton* abcPicBtn3 = nullptr;  // "Apply"
  QPushButton* abcPicBtn1 = nullptr;  // "Default"
  QPushButton* abcPicBtn4 = nullptr;  // "Cancel"

 private:
  QWidget* BuildOptionsPage();
  QWidget* BuildColorsPage();
  void EditFont();

  TTModelSection2d* section_ = nullptr;
};

}  // namespace halvex
