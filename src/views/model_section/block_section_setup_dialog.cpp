/*
 * Builds the block-section setup dialog with an options page and a colours page, and moves
 * settings between its controls and the section that LoadFromSection last handed it. Apply,
 * Default and Font return early while no section is held, so LoadFromSection must run first.
 * SaveToSection writes every control back, forces pixel margins and calls the section's applied
 * callback. The single instance made by Shared is reused by every section until the application
 * quits.
 */
#include "views/model_section/block_section_setup_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chart/editors/limit_held_spin_box.h"
#include "views/controls/font_dialog.h"
#include "views/controls/color_button.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

// Every spin box starts at 0; the caller's max caps it: 100 for margins and 200 for percentages.
QSpinBox* SpinEdit(int max) {
  auto* spin = new BoundedSpinBox;
  spin->setRange(0, max);
  return spin;
}

// Adds a labelled colour button row and returns the button so the caller can keep it in a field.
ColorButton* AddColorRow(QFormLayout* form, const char* label) {
  auto* button = new ColorButton;
  form->addRow(QString::fromUtf8(label), button);
  return button;
}

}  // namespace

// FontEditor starts as the font dialog and can be replaced before Font is pressed.
TSetupfrm::TSetupfrm(QWidget* parent) : QDialog(parent), FontEditor(EditWithFontDialog) {
  setWindowTitle(QStringLiteral("Block-section setup"));
  auto* pages = new QTabWidget;
  pages->addTab(BuildOptionsPage(), QStringLiteral("Options"));
  pages->addTab(BuildColorsPage(), QStringLiteral("Colors"));

  abcPicBtn3 = new QPushButton(QStringLiteral("Apply"));
  abcPicBtn1 = new QPushButton(QStringLiteral("Default"));
  abcPicBtn4 = new QPushButton(QStringLiteral("Cancel"));
  // Apply and Default act without closing the dialog; only Cancel closes it, through reject.
  connect(abcPicBtn3, &QPushButton::clicked, this, [this] { Apply(); });
  connect(abcPicBtn1, &QPushButton::clicked, this, [this] { Default(); });
  connect(abcPicBtn4, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Auto-default is off so that Enter in a spin box does not click one of these buttons.
  for (QPushButton* b : {abcPicBtn3, abcPicBtn1, abcPicBtn4}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);
}

TSetupfrm& TSetupfrm::Shared() {
  // Lives until the application quits; every section reuses it.
  static TSetupfrm* dialog = [] {
    auto* d = new TSetupfrm();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, d,
                     &QObject::deleteLater);
    return d;
  }();
  return *dialog;
}

QWidget* TSetupfrm::BuildOptionsPage() {
  auto* page = new QWidget;
  auto* margins = new QGroupBox(QStringLiteral("Box margins (pixels)"));
  auto* marginForm = new QFormLayout(margins);
  PSLeftval = SpinEdit(100);
  PStopval = SpinEdit(100);
  PSRightval = SpinEdit(100);
  PSBottomval = SpinEdit(100);
  marginForm->addRow(QStringLiteral("  Left margin"), PSLeftval);
  marginForm->addRow(QStringLiteral("  Top margin"), PStopval);
  marginForm->addRow(QStringLiteral("  Right margin"), PSRightval);
  marginForm->addRow(QStringLiteral("  Bottom margin"), PSBottomval);

  auto* percentForm = new QFormLayout;
  SpinEdit5 = SpinEdit(200);
  SpinEdit6 = SpinEdit(200);
  SpinEdit7 = SpinEdit(200);
  percentForm->addRow(QStringLiteral("  Object difference, %"), SpinEdit5);
  percentForm->addRow(QStringLiteral("  Selection admissibility, %"), SpinEdit6);
  percentForm->addRow(QStringLiteral("  Parameter alteration, %"), SpinEdit7);

  Button1 = new QPushButton(QStringLiteral("Font"));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { EditFont(); });
  CheckBox1 = new QCheckBox(QStringLiteral("Transparency halfspace"));

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(margins);
  layout->addLayout(percentForm);
  auto* row = new QHBoxLayout;
  row->addWidget(Button1);
  row->addWidget(CheckBox1);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget* TSetupfrm::BuildColorsPage() {
  auto* page = new QWidget;
  auto* bar = new QGroupBox(QStringLiteral(" Color bar (Gradient)"));
  auto* barForm = new QFormLayout(bar);
  // Labels and field names are swapped: MCminColor carries the section's max colour and MCMaxColor
  // its min colour, and LoadFromSection and SaveToSection copy them the same way. "2/3 color" maps
  // to FMidColors[0].
  MCminColor = AddColorRow(barForm, "  Max color");
  MCcol1_3 = AddColorRow(barForm, "  2/3 color");
  MCcol2_3 = AddColorRow(barForm, "  1/3 color");
  MCMaxColor = AddColorRow(barForm, "  Min color");
  auto* other = new QGroupBox(QStringLiteral(" Other"));
  auto* otherForm = new QFormLayout(other);
  PSMaxContour = AddColorRow(otherForm, "  Grid");
  dfsColorButton1 = AddColorRow(otherForm, "  Body border");
  dfsColorButton2 = AddColorRow(otherForm, "  Selection");
  dfsColorButton3 = AddColorRow(otherForm, "  Fixed");
  // White marks the selection by inverting what lies under it.
  dfsColorButton2->SetDefaultChoice(QStringLiteral("Inverted"), 0xFFFFFF);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(bar);
  layout->addWidget(other);
  return page;
}

// The pointer is kept even when null, which makes Apply, Default and Font do nothing until a
// section is loaded.
void TSetupfrm::LoadFromSection(TTModelSection2d* Section) {
  section_ = Section;
  if (section_ == nullptr) return;
  const TTModelSection2d& s = *section_;
  CheckBox1->setChecked(s.FTransparentHalfSpace);
  PSLeftval->setValue(s.MarginLeft);
  PStopval->setValue(s.MarginTop);
  PSRightval->setValue(s.MarginRight);
  PSBottomval->setValue(s.MarginBottom);
  MCminColor->SetColor(s.FMaxColor);
  // Mid colours are kept as int32 on the section and cast to the colour type for the buttons;
  // SaveToSection casts them back.
  MCcol1_3->SetColor(static_cast<ModelSectionData::Color>(s.FMidColors[0]));
  MCcol2_3->SetColor(static_cast<ModelSectionData::Color>(s.FMidColors[1]));
  MCMaxColor->SetColor(s.FMinColor);
  PSMaxContour->SetColor(s.FGridColor);
  dfsColorButton1->SetColor(s.FBorderColor);
  // A section using the default selection colour shows the button's default choice instead of a
  // stored colour.
  if (s.FSelectionColorDefault) {
    dfsColorButton2->ChooseDefault();
  } else {
    dfsColorButton2->SetColor(s.FSelectionColor);
  }
  dfsColorButton3->SetColor(s.FFixedColor);
  SpinEdit5->setValue(s.FObjectDiffPercent);
  SpinEdit6->setValue(s.FWandPercent);
  SpinEdit7->setValue(s.FAlterPercent);
}

void TSetupfrm::SaveToSection() {
  if (section_ == nullptr) return;
  TTModelSection2d& s = *section_;
  s.FTransparentHalfSpace = CheckBox1->isChecked();
  // Margins are always saved as pixels, the unit of the spin boxes, whatever unit the section had
  // before.
  s.MarginUnits = TMarginUnits::Pixels;
  s.MarginLeft = PSLeftval->value();
  s.MarginTop = PStopval->value();
  s.MarginRight = PSRightval->value();
  s.MarginBottom = PSBottomval->value();
  s.FMaxColor = MCminColor->Color();
  s.FMidColors[0] = static_cast<std::int32_t>(MCcol1_3->Color());
  s.FMidColors[1] = static_cast<std::int32_t>(MCcol2_3->Color());
  s.FMinColor = MCMaxColor->Color();
  s.FGridColor = PSMaxContour->Color();
  s.FBorderColor = dfsColorButton1->Color();
  s.FSelectionColor = dfsColorButton2->Color();
  // The default flag comes from comparing colours, so a colour picked by hand that equals the
  // button's default colour also sets it.
  s.FSelectionColorDefault = dfsColorButton2->Color() == dfsColorButton2->DefaultColor();
  s.FFixedColor = dfsColorButton3->Color();
  s.FObjectDiffPercent = SpinEdit5->value();
  s.FWandPercent = SpinEdit6->value();
  s.FAlterPercent = SpinEdit7->value();
  // The owner is told only after every field is written, so it sees the complete set.
  if (s.FOnSetupApplied) s.FOnSetupApplied();
}

void TSetupfrm::Apply() {
  if (section_ == nullptr) return;
  // Saving comes first so the palette and layout are rebuilt from the new values.
  SaveToSection();
  section_->RebuildPalette();
  section_->SectionResize();
}

void TSetupfrm::Default() {
  if (section_ == nullptr) return;
  section_->SettingsFromString(section_->FDefaultSettings);
  // The controls are reloaded after the section parses its default settings line, so they show
  // what it now holds.
  LoadFromSection(section_);
}

void TSetupfrm::EditFont() {
  // Edits the section's colour-bar font in place; the result of FontEditor is ignored here and no
  // redraw follows.
  if (section_ != nullptr && FontEditor) FontEditor(this, section_->FColorBarFont);
}

}  // namespace halvex
