/*
 * Builds the contour-section set-up dialog and moves settings between its controls and one
 * TPseudoSection2d. LoadFromChart keeps the view in a weak pointer and fills the controls from it.
 * ApplyToChart writes the controls back into the view, rebuilds its mesh and levels and repaints
 * it. The Apply handler runs those two in that order, so the controls end up showing what the view
 * holds. The Font button edits the view's label font in place through FontEditor, and the User
 * limits box turns the two limit fields on or off. SharedPseudoSetupForm gives out one instance,
 * made on first use.
 */
#include "views/contour_section/pseudo_setup.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "chart/editors/limit_held_spin_box.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/controls/typed_number.h"
#include "views/controls/font_dialog.h"
#include "views/controls/color_pick_button.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {

namespace {

// The levels a user may choose; a view given more by its owner (the
// overlay of the other field mode has 50) keeps them.
constexpr int kMinLevels = 2;
constexpr int kMaxLevels = 30;

// Makes a BoundedSpinBox under Parent with an inclusive range. The object name equals the member
// it is stored in, so findChild with that name reaches the same control.
QSpinBox* NewSpin(QWidget* parent, const char* name, int min, int max) {
  auto* spin = new BoundedSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(min, max);
  return spin;
}

ColorPickButton* NewColorButton(QWidget* parent, const char* name) {
  auto* button = new ColorPickButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Appends a row below the grid's existing rows, with the caption in column 0 and the control in
// column 1. The label is created without a parent, and the grid's addWidget reparents it to the
// group box that owns the grid.
void AddRow(QGridLayout* grid, const char* label, QWidget* control) {
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
  grid->addWidget(control, row, 1);
}

QString NumberText(double value) { return QString::fromStdString(FloatToStrAuto(0, true, value)); }

}  // namespace

TPseudosetupForm::TPseudosetupForm(QWidget* parent) : QDialog(parent) {
  // The real font dialog is the default. Button1Click reads FontEditor at each click, so it can be
  // replaced at any time after construction.
  FontEditor = EditWithFontDialog;
  setWindowTitle(QStringLiteral("Contour-section setup"));
  // A tool window with only a title and a close button; setModal makes even a plain show() open it
  // as a modal window.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  resize(464, 316);

  auto* margins = new QGroupBox(QStringLiteral("Box margins (pixels)"), this);
  auto* marginGrid = new QGridLayout(margins);
  PSLeftval = NewSpin(margins, "PSLeftval", 0, 100);
  PStopval = NewSpin(margins, "PStopval", 0, 100);
  PSRightval = NewSpin(margins, "PSRightval", 0, 100);
  PSBottomval = NewSpin(margins, "PSBottomval", 0, 100);
  AddRow(marginGrid, "  Left margin", PSLeftval);
  AddRow(marginGrid, "  Top margin", PStopval);
  AddRow(marginGrid, "  Right margin", PSRightval);
  AddRow(marginGrid, "  Bottom margin", PSBottomval);

  // The doubled ampersand shows one literal '&' in the title instead of marking a shortcut key.
  auto* colors = new QGroupBox(QStringLiteral("Fill&&Line colors (Gradient) "), this);
  auto* colorGrid = new QGridLayout(colors);
  // Starts with the 2 to 30 range; LoadFromChart may raise the upper end for a view that already
  // has more levels.
  PSLevNum = NewSpin(colors, "PSLevNum", kMinLevels, kMaxLevels);
  PSMinIsoline = NewColorButton(colors, "PSMinIsoline");
  PSMaxIsoline = NewColorButton(colors, "PSMaxIsoline");
  PSLinesVisible = new QCheckBox(colors);
  PSLinesVisible->setObjectName(QStringLiteral("PSLinesVisible"));
  PSLinesVisible->setToolTip(
      QStringLiteral("This turns on or off the contour \nlines on a color contour image."));
  PSMinContour = NewColorButton(colors, "PSMinContour");
  PScontour1_3 = NewColorButton(colors, "PScontour1_3");
  PScontour2_3 = NewColorButton(colors, "PScontour2_3");
  PSMaxContour = NewColorButton(colors, "PSMaxContour");
  Button1 = new QPushButton(QStringLiteral("Font"), colors);
  Button1->setObjectName(QStringLiteral("Button1"));
  AddRow(colorGrid, "  Num levels", PSLevNum);
  AddRow(colorGrid, "  Min isoline", PSMinIsoline);
  AddRow(colorGrid, "  Max isoline", PSMaxIsoline);
  AddRow(colorGrid, "  Isolines", PSLinesVisible);
  AddRow(colorGrid, "  Min contour", PSMinContour);
  AddRow(colorGrid, "  1/3 contour", PScontour1_3);
  AddRow(colorGrid, "  2/3 contour", PScontour2_3);
  AddRow(colorGrid, "  Max contour", PSMaxContour);
  // The Font button gets a row of its own below the colours, in the control column and with no
  // caption.
  colorGrid->addWidget(Button1, colorGrid->rowCount(), 1);

  auto* limits = new QGroupBox(QStringLiteral("User data limits"), this);
  auto* limitGrid = new QGridLayout(limits);
  PSuseExternal = new QCheckBox(limits);
  PSuseExternal->setObjectName(QStringLiteral("PSuseExternal"));
  PSExtMin = new QLineEdit(limits);
  PSExtMin->setObjectName(QStringLiteral("PSExtMin"));
  PSExtMax = new QLineEdit(limits);
  PSExtMax->setObjectName(QStringLiteral("PSExtMax"));
  AddRow(limitGrid, "  User limits", PSuseExternal);
  AddRow(limitGrid, "  Minimum", PSExtMin);
  AddRow(limitGrid, "  Maximum", PSExtMax);

  abcPicBtn3 = new QPushButton(QStringLiteral("Apply"), this);
  abcPicBtn3->setObjectName(QStringLiteral("abcPicBtn3"));
  // Not auto-default, so pressing Enter in a limit field clicks neither Apply nor Cancel.
  abcPicBtn3->setAutoDefault(false);
  abcPicBtn4 = new QPushButton(QStringLiteral("Cancel"), this);
  abcPicBtn4->setObjectName(QStringLiteral("abcPicBtn4"));
  abcPicBtn4->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(margins);
  left->addWidget(limits);
  left->addStretch();
  auto* groups = new QHBoxLayout;
  groups->addLayout(left);
  groups->addWidget(colors);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(abcPicBtn3);
  buttons->addWidget(abcPicBtn4);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(buttons);

  // Each connection has the dialog as its context, so it is dropped when the dialog is destroyed.
  // The toggled connection also runs when LoadFromChart changes the box in code.
  connect(abcPicBtn3, &QPushButton::clicked, this, [this] { abcPicBtn3Click(); });
  connect(abcPicBtn4, &QPushButton::clicked, this, [this] { abcPicBtn4Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(PSuseExternal, &QCheckBox::toggled, this, [this] { PSuseExternalClick(); });
}

void TPseudosetupForm::LoadFromChart(TPseudoSection2d* Chart) {
  // Stored even when null, which makes Apply and Font do nothing; with a null view the controls
  // keep their last values. The QPointer also turns null by itself if the view is destroyed.
  chart_ = Chart;
  if (!Chart) return;
  PSLeftval->setValue(Chart->MarginLeft);
  PStopval->setValue(Chart->MarginTop);
  PSRightval->setValue(Chart->MarginRight);
  PSBottomval->setValue(Chart->MarginBottom);
  // The maximum is reset on each load before the value is set, so setValue is not clamped. For
  // example, a view with 50 levels raises the maximum to 50 and shows 50, and a later view with 12
  // levels brings it back to 30.
  PSLevNum->setMaximum(std::max(kMaxLevels, Chart->FLevelCount));
  PSLevNum->setValue(Chart->FLevelCount);
  PSLinesVisible->setChecked(Chart->FShowIsolines);
  PSMinIsoline->SetColor(Chart->FMinIsolineColor);
  PSMaxIsoline->SetColor(Chart->FMaxIsolineColor);
  PSMinContour->SetColor(Chart->FMinContourColor);
  PSMaxContour->SetColor(Chart->FMaxContourColor);
  // The first middle colour is the 1/3 stop of the gradient and the second is the 2/3 stop.
  PScontour1_3->SetColor(Chart->FMidColors[0]);
  PScontour2_3->SetColor(Chart->FMidColors[1]);
  PSuseExternal->setChecked(Chart->FUseUserLimits);
  PSExtMin->setText(NumberText(Chart->FUserMin));
  PSExtMax->setText(NumberText(Chart->FUserMax));
  // setChecked emits toggled only when the state changes, so this call is still needed to set the
  // fields' enabled state when the box already held the view's value.
  PSuseExternalClick();
}

void TPseudosetupForm::ApplyToChart() {
  TPseudoSection2d* view = chart_;
  if (!view) return;
  // The spin boxes hold pixels, so the view's margin unit is set to pixels along with the four
  // values.
  view->MarginUnits = TMarginUnits::Pixels;
  view->MarginLeft = PSLeftval->value();
  view->MarginTop = PStopval->value();
  view->MarginRight = PSRightval->value();
  view->MarginBottom = PSBottomval->value();
  view->FLevelCount = PSLevNum->value();
  view->FShowIsolines = PSLinesVisible->isChecked();
  view->FMinIsolineColor = PSMinIsoline->Color();
  view->FMaxIsolineColor = PSMaxIsoline->Color();
  view->FMinContourColor = PSMinContour->Color();
  view->FMaxContourColor = PSMaxContour->Color();
  view->FMidColors[0] = PScontour1_3->Color();
  view->FMidColors[1] = PScontour2_3->Color();
  view->FUseUserLimits = PSuseExternal->isChecked();
  // Blanks around a number are not part of it: "8 " is the limit 8, not
  // a text that gives way to the data range.
  view->FUserMin = TypedNumber(PSExtMin->text()).value_or(NoValue);
  view->FUserMax = TypedNumber(PSExtMax->text()).value_or(NoValue);
  // The mesh is rebuilt first, then the levels, then Redraw runs; update() only schedules the
  // widget's repaint.
  view->PrepareMesh(false);
  view->ComputeLevels();
  view->Redraw();
  view->update();
}

void TPseudosetupForm::abcPicBtn3Click() {
  ApplyToChart();
  // Reading the view back also resets the level maximum and the enabled state of the limit fields.
  LoadFromChart(chart_);
}

// reject() hides the dialog; the form and its view pointer remain for the next time it is shown.
void TPseudosetupForm::abcPicBtn4Click() { reject(); }

void TPseudosetupForm::Button1Click() {
  // The font is edited in place on the view. When the editor returns true, only a repaint is
  // scheduled, with no rebuild of mesh or levels.
  if (chart_ && FontEditor && FontEditor(this, chart_->FLabelFont)) chart_->update();
}

void TPseudosetupForm::PSuseExternalClick() {
  const bool on = PSuseExternal->isChecked();
  PSExtMin->setEnabled(on);
  PSExtMax->setEnabled(on);
}

TPseudosetupForm& SharedPseudoSetupForm() {
  // Kept for the whole run, like the application's other set-up dialogs;
  // the weak pointer notices if something closes it for good.
  static QPointer<TPseudosetupForm> form;
  // Created without a parent. If it is ever deleted, the QPointer becomes null and the next call
  // makes a new form.
  if (!form) form = new TPseudosetupForm;
  return *form;
}

}  // namespace halvex
