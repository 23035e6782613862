/*
 * Builds a small dialog whose four controls edit the chart's Legend directly; each change writes
 * one field and repaints the chart. FillFromChart copies the legend into the controls under
 * filling_. It runs before the handlers are connected, and the flag keeps any later refill from
 * writing back.
 */
#include "chart/editors/legend_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chart/chart.h"
#include "chart/editors/limit_held_spin_box.h"

namespace halvex {

TFormLegendEditor::TFormLegendEditor(TChart& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setWindowTitle(tr("Legend options"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Visible = new QCheckBox(tr("Visible"));
  CheckBoxes = new QCheckBox(tr("Check boxes"));
  FontSize = new BoundedSpinBox;
  FontSize->setRange(1, 72);
  Alignment = new QComboBox;
  // The item order must follow TLegendAlignment's numbering, because the index is cast straight to
  // that enum here and back in FillFromChart.
  Alignment->addItems({tr("Left"), tr("Right"), tr("Top"), tr("Bottom")});
  form->addRow(Visible);
  form->addRow(CheckBoxes);
  form->addRow(tr("Font size"), FontSize);
  form->addRow(tr("Position"), Alignment);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close emits rejected; accepting ends the dialog normally, since changes are already applied.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);
  FillFromChart();
  connect(Visible, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { chart_.Legend.Visible = on; chart_.update(); } });
  connect(CheckBoxes, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { chart_.Legend.CheckBoxes = on; chart_.update(); } });
  connect(FontSize, &QSpinBox::valueChanged, this, [this](int v) { if (!filling_) { chart_.Legend.Font.SetSize(v); chart_.update(); } });
  connect(Alignment, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_) { chart_.Legend.Alignment = static_cast<TLegendAlignment>(i); chart_.update(); }
  });
}

void TFormLegendEditor::FillFromChart() {
  filling_ = true;
  Visible->setChecked(chart_.Legend.Visible);
  CheckBoxes->setChecked(chart_.Legend.CheckBoxes);
  FontSize->setValue(chart_.Legend.Font.Size());
  Alignment->setCurrentIndex(static_cast<int>(chart_.Legend.Alignment));
  filling_ = false;
}

}  // namespace halvex
